/*
 * Keeps clipboard data in a map from format id to bytes, behind one mutex, imitating a clipboard
 * that one holder opens at a time. Open must succeed before BeginCopy, SetData or GetData does
 * anything. HasFormat and Empty work whether or not the clipboard is open.
 */
#include "platform/MemoryClipboard.h"

namespace sorvi::platform {

namespace {

// Registered format names match without regard to letter case.
std::string NameKey(std::string_view name)
{
    std::string key(name);
    // Only ASCII letters are changed; other bytes, UTF-8 included, are kept as they are.
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

} // namespace

bool MemoryClipboard::Open()
{
    const std::lock_guard lock(mutex_);
    ++openCalls_;
    // Held attempts are spent first, even while nobody has the clipboard open, and each failed
    // call is still counted.
    if (heldAttempts_ > 0) {
        --heldAttempts_;
        return false;
    }
    if (open_)
        return false;
    open_ = true;
    return true;
}

void MemoryClipboard::Close()
{
    const std::lock_guard lock(mutex_);
    open_ = false;
}

Clipboard::FormatId MemoryClipboard::RegisterFormat(std::string_view name)
{
    if (name.empty())
        return kNoFormat;
    const std::lock_guard lock(mutex_);
    // A name seen before, in any letter case, keeps its first id: "Foo" gets 0xC000, then "FOO"
    // returns 0xC000, and "Bar" gets 0xC001.
    const auto [it, added] = registered_.try_emplace(NameKey(name), nextRegistered_);
    if (added)
        ++nextRegistered_;
    return it->second;
}

bool MemoryClipboard::BeginCopy()
{
    const std::lock_guard lock(mutex_);
    if (!open_)
        return false;
    data_.clear();
    return true;
}

bool MemoryClipboard::SetData(FormatId format, std::string_view bytes)
{
    const std::lock_guard lock(mutex_);
    if (!open_ || format == kNoFormat)
        return false;
    data_[format] = std::string(bytes);
    return true;
}

std::optional<std::string> MemoryClipboard::GetData(FormatId format)
{
    const std::lock_guard lock(mutex_);
    if (!open_)
        return std::nullopt;
    const auto it = data_.find(format);
    if (it == data_.end())
        return std::nullopt;
    std::string bytes = it->second;
    // Text always comes back ending in a zero byte. Two letters come back with a zero byte added,
    // text that already ends in zero is unchanged, and an empty text becomes a lone zero byte.
    if (format == kTextFormat && (bytes.empty() || bytes.back() != '\0'))
        bytes.push_back('\0');
    return bytes;
}

bool MemoryClipboard::HasFormat(FormatId format)
{
    const std::lock_guard lock(mutex_);
    return data_.count(format) != 0;
}

void MemoryClipboard::HoldOpenByOtherProgram(int attempts)
{
    const std::lock_guard lock(mutex_);
    heldAttempts_ = attempts;
}

void MemoryClipboard::Empty()
{
    const std::lock_guard lock(mutex_);
    data_.clear();
}

int MemoryClipboard::OpenCalls() const
{
    const std::lock_guard lock(mutex_);
    return openCalls_;
}

bool MemoryClipboard::IsOpen() const
{
    const std::lock_guard lock(mutex_);
    return open_;
}

} // namespace sorvi::platform
