#include "screen/LineBuffer.h"

#include "common/text/Sjis.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace sorvi::screen {
namespace {

bool IsLead(char c)
{
    return sorvi::sjis::IsLeadByte(c);
}

// Bytes of the character that starts at pos of t: a lead byte with nothing
// behind it is a character of one byte.
int CharSize(std::string_view t, int pos)
{
    return pos + 1 < static_cast<int>(t.size()) && IsLead(t[static_cast<std::size_t>(pos)]) ? 2 : 1;
}

// The first character boundary at or after pos (pos itself when it lies
// beyond the text).
int BoundaryAtOrAfter(std::string_view t, int pos)
{
    const int len = static_cast<int>(t.size());
    int i = 0;
    while (i < pos && i < len)
        i += CharSize(t, i);
    return i < pos ? pos : i;
}

// Start of the character that ends at or before pos (0 when pos is 0).
int PreviousStart(std::string_view t, int pos)
{
    const int len = static_cast<int>(t.size());
    int i = 0;
    int last = 0;
    while (i < pos && i < len) {
        last = i;
        i += CharSize(t, i);
    }
    return last;
}

// A single blank or the double-byte blank.
bool IsBlank(std::string_view character)
{
    return character == " " || character == "\x81\x40";
}

} // namespace

bool EndsInHalfCharacter(std::string_view bytes)
{
    const int n = static_cast<int>(bytes.size());
    return n > 0 && IsLead(bytes.back()) && PreviousStart(bytes, n) == n - 1;
}

LineBuffer::LineBuffer(char* text, int width, EditMode mode, bool insert, const char* extra)
    : mode_(mode), insert_(insert), extra_(extra)
{
    if (text != nullptr && width > 0) {
        text_ = text;
        width_ = width;
        length_ = static_cast<int>(std::strlen(text));
    }
}

void LineBuffer::SetCaret(int caret)
{
    caret_ = std::min(BoundaryAtOrAfter(Text(), std::max(caret, 0)), length_);
}

bool LineBuffer::Left()
{
    if (caret_ == 0)
        return false;
    caret_ = PreviousStart(Text(), caret_);
    return true;
}

bool LineBuffer::Right()
{
    if (caret_ >= length_)
        return false;
    caret_ += CharSize(Text(), caret_);
    return true;
}

void LineBuffer::Delete()
{
    if (length_ == 0)
        return;
    if (IsNumberMode(mode_)) {
        SetLength(PreviousStart(Text(), length_));
    } else if (caret_ < length_) {
        const int size = CharSize(Text(), caret_);
        std::memmove(text_ + caret_, text_ + caret_ + size, static_cast<std::size_t>(length_ - caret_ - size));
        SetLength(length_ - size);
    }
}

void LineBuffer::BackSpace()
{
    if (caret_ <= 0)
        return;
    if (IsNumberMode(mode_)) {
        SetLength(0);
        return;
    }
    const int start = PreviousStart(Text(), caret_);
    std::memmove(text_ + start, text_ + caret_, static_cast<std::size_t>(length_ - caret_));
    const int removed = caret_ - start;
    caret_ = start;
    SetLength(length_ - removed);
}

void LineBuffer::CutAtCaret()
{
    if (caret_ < length_)
        SetLength(caret_);
}

void LineBuffer::DeleteBeforeCaret()
{
    if (caret_ <= 0)
        return;
    std::memmove(text_, text_ + caret_, static_cast<std::size_t>(length_ - caret_));
    const int removed = caret_;
    caret_ = 0;
    SetLength(length_ - removed);
}

void LineBuffer::Clear()
{
    if (text_ == nullptr)
        return;
    caret_ = 0;
    SetLength(0);
}

bool LineBuffer::TabTo(int column)
{
    // A column past the field stops at its width: the buffer holds no more.
    const int padTo = std::min(column, width_);
    if (text_ == nullptr || column == 0 || IsNumberMode(mode_) || (caret_ >= length_ && caret_ >= padTo))
        return false;
    if (length_ < padTo) {
        std::memset(text_ + length_, ' ', static_cast<std::size_t>(padTo - length_));
        SetLength(padTo);
    }
    caret_ = std::min(BoundaryAtOrAfter(Text(), column), length_);
    return true;
}

TypeResult LineBuffer::Type(std::string_view character)
{
    if (text_ == nullptr || character.empty())
        return TypeResult::NoCharacter;
    const auto b = static_cast<unsigned char>(character[0]);
    const int size = IsLead(character[0]) ? 2 : 1;
    if (b < 32 || static_cast<int>(character.size()) < size)
        return TypeResult::NoCharacter; // a control byte, or a lead byte without its trail byte
    character = character.substr(0, static_cast<std::size_t>(size));
    if (insert_ && length_ >= width_)
        return TypeResult::Refused;
    if (!Accepts(character))
        return TypeResult::Refused;
    // A blank at the end of the text behind the caret makes room.
    if (caret_ < length_) {
        const int lastStart = PreviousStart(Text(), length_);
        if (IsBlank(Text().substr(static_cast<std::size_t>(lastStart))))
            SetLength(lastStart);
    }
    // A character that does not fit is dropped.
    if (insert_ && length_ + size > width_)
        return TypeResult::Refused;
    if (caret_ + size - 1 >= width_)
        return TypeResult::Refused;
    const std::string kept(text_ + caret_, text_ + length_);
    int skip = 0;
    if (!insert_) {
        // Overwrite whole characters covering at least size bytes.
        while (skip < size && skip < static_cast<int>(kept.size()))
            skip += CharSize(kept, skip);
        skip = std::min(skip, static_cast<int>(kept.size()));
    }
    std::memcpy(text_ + caret_, character.data(), static_cast<std::size_t>(size));
    const std::size_t rest = kept.size() - static_cast<std::size_t>(skip);
    std::memcpy(text_ + caret_ + size, kept.data() + skip, rest);
    caret_ += size;
    SetLength(caret_ + static_cast<int>(rest));
    return TypeResult::Taken;
}

void LineBuffer::BlankHalfCharacter()
{
    if (EndsInHalfCharacter(Text()))
        text_[length_ - 1] = ' ';
}

bool LineBuffer::InExtra(unsigned char b) const
{
    return extra_ != nullptr && b != 0 && std::strchr(extra_, static_cast<char>(b)) != nullptr;
}

// Whether the field takes the character. A "-" over a lone zero and a digit
// behind a lone leading zero remove that zero first.
bool LineBuffer::Accepts(std::string_view character)
{
    if (!Filtered())
        return true;
    const auto b = static_cast<unsigned char>(character[0]);
    const std::string_view t = Text();
    if (b == '-') {
        const bool loneZero = t == "0";
        if (loneZero)
            SetLength(0);
        return t.empty() || loneZero || InExtra(b);
    }
    if (b == '.')
        return (mode_ == EditMode::Decimal && t.find('.') == std::string_view::npos) || InExtra(b);
    if (b >= '0' && b <= '9') {
        if ((t.starts_with('0') && (t.size() < 2 || t[1] != '.')) || t.starts_with("-0"))
            SetLength(PreviousStart(t, length_)); // a lone leading zero gives way
        return true;
    }
    return character.size() == 1 && InExtra(b);
}

void LineBuffer::SetLength(int length)
{
    length_ = length;
    text_[length_] = 0;
    caret_ = std::min(caret_, length_);
    ++revision_;
}

} // namespace sorvi::screen
