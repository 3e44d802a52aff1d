/*
 * Copies a memory stream's bytes to the clipboard under one or more formats and reads them back,
 * naming formats by small indexes into a fixed table. Private formats are registered by name the
 * first time a put needs them, and the ids are cached in atomics shared across threads; while a
 * private format is unregistered, a get or a format check answers false. Each put and get opens
 * the clipboard through a scope guard and is tried twice with a pause, while ClipboardHasFormat
 * asks without opening.
 */
#include "common/clipboard/ClipboardStream.h"

#include "platform/Clipboard.h"

#include <atomic>
#include <chrono>
#include <thread>

using sorvi::platform::Clipboard;

namespace {

// Marks a private format whose id has not yet been obtained from the clipboard.
constexpr int kNotRegistered = -1;
constexpr auto kRetryPause = std::chrono::milliseconds(100);

struct FormatEntry {
    const char* name; // nullptr: a built-in format
    int initialId;
};

// Position in this table is the format index callers pass; the text entry is built in and needs no
// registration.
constexpr FormatEntry kFormats[sorvi::clip::kFormatCount] = {
    {nullptr, Clipboard::kTextFormat},
    {"SorviEstimData", kNotRegistered},
    {"SorviCalcData", kNotRegistered},
};

// Written by a put on a document thread, read by the idle handler's check on
// the user-interface thread.
std::atomic<int> formatIds[sorvi::clip::kFormatCount] = {kFormats[0].initialId, kFormats[1].initialId,
                                                         kFormats[2].initialId};

bool ValidIndex(int index)
{
    return index >= 0 && index < sorvi::clip::kFormatCount;
}

// Closes the clipboard when it goes out of scope.
class OpenClipboard {
public:
    // The open result is taken at construction, and Close is called on destruction only if Open
    // succeeded.
    explicit OpenClipboard(Clipboard& clipboard) : clipboard_(clipboard), open_(clipboard.Open()) {}
    ~OpenClipboard()
    {
        if (open_)
            clipboard_.Close();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    Clipboard& clipboard_;
    bool open_;
};

// An empty stream counts as success without touching the clipboard. Otherwise the same bytes are
// set under each listed format, registering a format the first time and caching its id.
bool PutOnce(const sorvi::io::MemoryStream& stream, std::initializer_list<int> indexes)
{
    if (stream.Size() == 0)
        return true;
    Clipboard& clipboard = sorvi::platform::CurrentClipboard();
    const OpenClipboard open(clipboard);
    if (!open.IsOpen() || !clipboard.BeginCopy())
        return false;
    for (const int index : indexes) {
        int id = formatIds[index].load();
        if (id == kNotRegistered) {
            id = clipboard.RegisterFormat(kFormats[index].name);
            if (id == Clipboard::kNoFormat)
                return false;
            formatIds[index].store(id);
        }
        if (!clipboard.SetData(id, stream.View()))
            return false;
    }
    return true;
}

// Fails without opening the clipboard while the format is unregistered. On success the stream's
// contents are replaced by the clipboard bytes.
bool GetOnce(sorvi::io::MemoryStream& stream, int index)
{
    const int id = formatIds[index].load();
    if (id == kNotRegistered)
        return false;
    Clipboard& clipboard = sorvi::platform::CurrentClipboard();
    const OpenClipboard open(clipboard);
    if (!open.IsOpen())
        return false;
    const auto bytes = clipboard.GetData(id);
    if (!bytes)
        return false;
    stream.SetSize(0);
    stream.Write(*bytes);
    return true;
}

// At most two attempts, with a 100 ms pause after each failure, so a double failure takes about
// 200 ms before returning false.
template <typename Attempt>
bool TryTwice(Attempt attempt)
{
    bool ok = attempt();
    if (!ok) {
        std::this_thread::sleep_for(kRetryPause);
        ok = attempt();
        if (!ok)
            std::this_thread::sleep_for(kRetryPause);
    }
    return ok;
}

} // namespace

namespace sorvi::clip {

const char* FormatName(int index)
{
    return ValidIndex(index) ? kFormats[index].name : nullptr;
}

// Puts every id back to its starting value, so the private formats are registered again on the
// next put.
void ResetFormatTable()
{
    for (int i = 0; i < kFormatCount; ++i)
        formatIds[i].store(kFormats[i].initialId);
}

} // namespace sorvi::clip

bool ClipboardPutStream(const sorvi::io::MemoryStream& stream, std::initializer_list<int> indexes)
{
    // Every index is checked before any attempt, so one bad index fails the call without touching
    // the clipboard.
    for (const int index : indexes)
        if (!ValidIndex(index))
            return false;
    return TryTwice([&] { return PutOnce(stream, indexes); });
}

bool ClipboardPutStream(const sorvi::io::MemoryStream& stream, int index)
{
    return ClipboardPutStream(stream, {index});
}

bool ClipboardGetStream(sorvi::io::MemoryStream& stream, int index)
{
    if (!ValidIndex(index))
        return false;
    return TryTwice([&] { return GetOnce(stream, index); });
}

bool ClipboardHasFormat(int index)
{
    if (!ValidIndex(index))
        return false;
    const int id = formatIds[index].load();
    if (id == kNotRegistered)
        return false;
    // Not opened: the check runs on every idle turn of the main window, and
    // holding the clipboard open for it made a copy or paste of a document
    // thread fail when both came at once.
    return sorvi::platform::CurrentClipboard().HasFormat(id);
}
