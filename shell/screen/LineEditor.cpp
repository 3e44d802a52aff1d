// The line editor of the character-cell screen and the key reading built on
// it. Runs on the document thread; it is the only reader of KeyRing.
#include "shell/screen/KeyCodes.h"
#include "shell/screen/WinManager.h"
#include "shell/screen/WindowMessages.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using sorvi::screen::GetKeyKind;
namespace Key = ScreenKeyCode;

bool IsNumberMode(int mode) { return mode >= 3; }

bool InSet(const char* set, unsigned char b)
{
    return set != nullptr && b != 0 && std::strchr(set, static_cast<char>(b)) != nullptr;
}

bool InList(const int* keys, int key)
{
    if (keys == nullptr)
        return false;
    for (; *keys != -1; ++keys) {
        if (*keys == key)
            return true;
    }
    return false;
}

bool IsLead(char c) { return sorvi::sjis::IsLeadByte(c); }

// Whether a record joins the read that began with first: typed characters
// join characters and special keys join special keys, as long as the
// modifier state is the same, so that each key acts with the modifiers it
// was typed with. Every other kind is a read of its own.
bool JoinsRead(const GETKEY& first, const GETKEY& next)
{
    return next.kind == first.kind &&
           (first.kind == sorvi::screen::KindChar || first.kind == sorvi::screen::KindSpecial) &&
           next.Shift == first.Shift && next.Ctrl == first.Ctrl && next.Alt == first.Alt;
}

// Bytes of the character that starts at pos of the first len bytes of t.
int CharSize(const char* t, int len, int pos)
{
    return pos + 1 < len && IsLead(t[pos]) ? 2 : 1;
}

// The first character boundary at or after pos.
int BoundaryAtOrAfter(const char* t, int len, int pos)
{
    int i = 0;
    while (i < pos && i < len)
        i += CharSize(t, len, i);
    return i < pos ? pos : i;
}

// Start of the character that ends at or before pos (0 when pos is 0).
int PreviousCharStart(const char* t, int len, int pos)
{
    int i = 0;
    int last = 0;
    while (i < pos && i < len) {
        last = i;
        i += CharSize(t, len, i);
    }
    return last;
}

// Reads a number text as the locale-free decimal it holds; an empty text,
// a lone sign or a point read as 0. Leading blanks are skipped.
double ReadNumber(const char* text)
{
    while (*text == ' ')
        ++text;
    const char* end = text + std::strlen(text);
    const char* digits = *text == '+' ? text + 1 : text;
    double value = 0;
    const auto result = std::from_chars(digits, end, value);
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

int WinManager::EditLine(int column, int row, int width, int mode, char* text, const char* extra)
{
    const int x = column;
    const int y = row;
    int w = width;
    const int m = mode;
    char* t = text;

    // ---- Entry ----------------------------------------------------------
    if (x + w > TextXLength)
        w = std::max(0, TextXLength - x - 1); // a field past the last column has no room at all
    if (t == nullptr)
        w = 0;
    Flush();
    WideDrawn = 0;
    RefreshLines();
    EditFlag = 0;

    int len = 0;
    if (w > 0) {
        len = static_cast<int>(std::strlen(t));
        if (KeepCaret != 0) {
            if (len > 0 && WideEdit != 0 && Caret > 0) {
                PutField(x, y, -w, t);
                WideDrawn = 1;
            }
            Caret = BoundaryAtOrAfter(t, len, std::max(Caret, 0));
        } else {
            Caret = IsNumberMode(m) ? len : 0;
        }
        KeepCaret = 1;
    }

    const int wantIme = m == 1 ? 1 : 0;
    if (wantIme != ImeOn) {
        ImeOn = wantIme;
        // The window opens or closes the input method on its own thread.
        PostToForm(UM_IME, static_cast<std::uintptr_t>(wantIme), 0);
    }

    int shown = len;
    bool changed = false; // the text changed since it was shown
    bool leadPutBack = false;

    // The records of the current read, and for each of its bytes the record
    // it came from.
    std::vector<GETKEY> batch;
    std::vector<int> origin;
    int acting = -1; // the record whose byte is being acted on

    // Shows the text when it changed (step of every round, and before a
    // return so that the screen and TextChanged match what the caller gets).
    auto display = [&] {
        if (x == 0 || w <= 0 || (len == shown && !changed))
            return;
        // Never show half a character: a lone lead byte at the end is blanked.
        if (len > 0 && PreviousCharStart(t, len, len) == len - 1 && IsLead(t[len - 1]))
            t[len - 1] = ' ';
        t[len] = 0;
        if (!IsNumberMode(m)) {
            PutField(x, y, -w, t);
        } else if (shown > w) {
            const int k = shown - w;
            PutField(x - k, y, w + k, t);
        } else {
            PutField(x, y, w, t);
        }
        Flush();
        shown = len;
        changed = false;
        TextChanged = 1;
    };
    // Ends the call with the key. The records behind the one that gave it
    // stay, in order, for the next read.
    auto finish = [&](int key) {
        for (int r = static_cast<int>(batch.size()) - 1; r > acting; --r)
            TypedAhead.push_front(batch[static_cast<std::size_t>(r)]);
        display();
        return key;
    };
    auto setText = [&](int newLen) {
        len = newLen;
        t[len] = 0;
        Caret = std::min(Caret, len);
        changed = true;
    };

    for (;;) {
        // ---- Each round -------------------------------------------------
        display();
        if (WideEdit == 0 && x != 0 && w > 0 && len == 0)
            BlankField(x, y, w);
        if (w <= 0) {
            if (x != 0)
                MoveCursor(x, y);
        } else {
            Caret = std::min(Caret, len);
            if (x != 0)
                MoveCursor(IsNumberMode(m) ? x + w - 1 : x + Caret, y);
        }
        if (FuncKeyDirty != 0)
            DrawFuncKeys();

        // Wait when nothing is queued; a lead byte put back alone waits for
        // its trail byte the same way.
        const bool onlyHalf = leadPutBack && TypedAhead.size() == 1;
        if ((TypedAhead.empty() || onlyHalf) && KeyRing.Empty()) {
            PostToForm(UM_IME, static_cast<std::uintptr_t>(CursorX * CharWidth) << 16 |
                                   static_cast<std::uint16_t>(CursorY * LineHeight + TextOffset),
                       1);
            if (x != 0)
                ShowCursor(1);
            Ready.store(1);
            InputWaits.Arrive();
            ScreenSemaphore.acquire();
            if (x != 0)
                ShowCursor(0);
        }
        leadPutBack = false;

        // ---- Take the records -------------------------------------------
        // The records typed ahead come first; the ring is read once they
        // have all joined this read.
        batch.clear();
        bool followed = false; // a record waits behind the read
        {
            std::lock_guard lock(ScreenMutex);
            Reading = 1;
            GETKEY next{};
            auto peek = [&] {
                if (TypedAhead.empty())
                    return KeyRing.Peek(next);
                next = TypedAhead.front();
                return true;
            };
            auto take = [&] {
                if (TypedAhead.empty())
                    KeyRing.Get(next);
                else
                    TypedAhead.pop_front();
                batch.push_back(next);
            };
            if (peek())
                take();
            while (batch.size() < static_cast<std::size_t>(KeyRing.Size) && peek() && JoinsRead(batch.front(), next))
                take();
            followed = peek();
            Reading = 0;
        }
        GETKEY first{};
        first.kind = sorvi::screen::KindNone;
        if (!batch.empty())
            first = batch.front();

        std::string bytes;
        origin.clear();
        for (std::size_t r = 0; r < batch.size(); ++r) {
            if (first.kind == sorvi::screen::KindChar)
                bytes.push_back(static_cast<char>(batch[r].code));
            else if (first.kind == sorvi::screen::KindSpecial)
                sorvi::screen::AppendSpecialKeyBytes(batch[r], bytes);
            origin.resize(bytes.size(), static_cast<int>(r));
        }
        if (first.kind == sorvi::screen::KindChar) {
            const int n = static_cast<int>(bytes.size());
            if (IsLead(bytes.back()) && PreviousCharStart(bytes.data(), n, n) == n - 1) {
                // Its trail byte has not come yet: the lead byte waits for it
                // in front of what follows. Followed by a record that cannot
                // be its trail, it is no character and is dropped.
                if (!followed || batch.size() == static_cast<std::size_t>(KeyRing.Size)) {
                    TypedAhead.push_front(batch.back());
                    leadPutBack = !followed;
                }
                batch.pop_back();
                bytes.pop_back();
                origin.pop_back();
            }
        }
        if (first.kind == sorvi::screen::KindChar || first.kind == sorvi::screen::KindSpecial)
            Command = 0;
        else if (first.kind == sorvi::screen::KindCommand)
            Command = first.code;
        acting = 0; // a return before the bytes ends with the first record

        if (first.kind == sorvi::screen::KindCommand) {
            CommandX.store(first.x);
            CommandY.store(first.y);
            return finish(Key::Command);
        }
        if (first.kind == sorvi::screen::KindMapped)
            return finish(first.code);

        // Every record of a read carries the same modifier state.
        if (first.Shift != ShiftDown) {
            ShiftDown = first.Shift;
            DrawFuncKeys();
        }
        ShiftDown = first.Shift;
        CtrlDown = first.Ctrl;
        AltDown = first.Alt;

        if (IsNumberMode(m) && !bytes.empty() && bytes[0] != 0 && !(len == 1 && t[0] == '0') &&
            std::strchr("+-*/", bytes[0]) != nullptr)
            return finish(static_cast<unsigned char>(bytes[0]));

        const int s = ShiftDown != 0 ? Key::ShiftOffset : 0;
        const int modifier = ShiftDown != 0  ? Key::ShiftOffset
                             : CtrlDown != 0 ? Key::CtrlOffset
                             : AltDown != 0  ? Key::AltOffset
                                             : 0;
        const int wheelModifier = CtrlDown != 0 ? Key::CtrlOffset : AltDown != 0 ? Key::AltOffset : 0;

        if ((m == 3 || m == 5)) {
            const std::size_t comma = bytes.find(',');
            if (comma != std::string::npos) {
                bytes.replace(comma, 1, "000");
                const int record = origin[comma];
                origin.insert(origin.begin() + static_cast<std::ptrdiff_t>(comma), 2, record);
            }
        }

        const int n = static_cast<int>(bytes.size());
        for (int i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
            acting = origin[static_cast<std::size_t>(i)];
            switch (b) {
            case Key::Left:
                if (modifier != 0)
                    return finish(Key::Left + modifier);
                if (w <= 0 || IsNumberMode(m) || Caret == 0)
                    return finish(Key::Left);
                Caret = PreviousCharStart(t, len, Caret);
                continue;
            case Key::Right:
                if (modifier != 0)
                    return finish(Key::Right + modifier);
                if (w <= 0 || IsNumberMode(m))
                    return finish(Key::Right);
                if (WideEdit != 0 && WideDrawn == 0 && x != 0) {
                    PutField(x, y, -w, t);
                    WideDrawn = 1;
                }
                if (Caret >= len) {
                    Caret = len;
                    return finish(Key::Right);
                }
                Caret += CharSize(t, len, Caret);
                continue;
            case Key::Up:
            case Key::PageUp:
            case Key::PageDown:
            case Key::Down:
                return finish(b + modifier);
            case Key::WheelUp:
            case Key::WheelDown:
                return finish(b + wheelModifier);
            case Key::Enter:
                return finish(Key::Enter);
            case Key::Esc:
                // A special key comes as Esc and its code in one record; an
                // Esc typed before other keys is an Esc of its own.
                if (i + 1 < n && origin[static_cast<std::size_t>(i + 1)] == acting)
                    return finish(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i + 1)]));
                return finish(Key::Esc + s);
            case Key::Delete:
                if (w <= 0 || len == 0)
                    continue;
                if (IsNumberMode(m)) {
                    setText(PreviousCharStart(t, len, len));
                } else if (Caret < len) {
                    const int size = CharSize(t, len, Caret);
                    std::memmove(t + Caret, t + Caret + size, static_cast<std::size_t>(len - Caret - size));
                    setText(len - size);
                }
                continue;
            case Key::BackSpace:
                if (x == 0 || w <= 0 || Caret <= 0)
                    continue;
                if (IsNumberMode(m)) {
                    setText(0);
                } else {
                    const int start = PreviousCharStart(t, len, Caret);
                    std::memmove(t + start, t + Caret, static_cast<std::size_t>(len - Caret));
                    const int removed = Caret - start;
                    Caret = start;
                    setText(len - removed);
                }
                continue;
            case Key::Tab: {
                // A tab column past the field stops at its width: the
                // caller's buffer holds no more.
                const int padTo = std::min(TabColumn, w);
                if (w <= 0 || TabColumn == 0 || IsNumberMode(m) || (Caret >= len && Caret >= padTo))
                    return finish(Key::Tab + s);
                if (len < padTo) {
                    std::memset(t + len, ' ', static_cast<std::size_t>(padTo - len));
                    setText(padTo);
                }
                Caret = std::min(BoundaryAtOrAfter(t, len, TabColumn), len);
                if (WideEdit != 0 && WideDrawn == 0 && x != 0) {
                    PutField(x, y, -w, t);
                    WideDrawn = 1;
                }
                continue;
            }
            case 11: // Ctrl+K: cut at the caret
                if (w > 0 && Caret < len)
                    setText(Caret);
                continue;
            case 21: // Ctrl+U: delete before the caret
                if (w > 0 && Caret > 0) {
                    std::memmove(t, t + Caret, static_cast<std::size_t>(len - Caret));
                    const int removed = Caret;
                    Caret = 0;
                    setText(len - removed);
                }
                continue;
            case 25: // Ctrl+Y: empty the text
                if (w > 0) {
                    Caret = 0;
                    setText(0);
                }
                continue;
            default:
                break;
            }

            // ---- A character --------------------------------------------
            // A double-byte character is taken or refused whole: a refused
            // lead byte takes its trail byte with it, which is never read
            // as a key or a character of its own.
            const int size = IsLead(static_cast<char>(b)) ? 2 : 1;
            const int last = i + size - 1; // the character's last byte
            if (w <= 0 && size == 1 && InSet(extra, b))
                return finish(b);
            if (b < 32 || w <= 0 || last >= n) {
                i = last;
                continue;
            }
            if (InsertMode == 1 && len >= w) {
                i = last;
                continue;
            }
            bool accepted = true;
            if (IsNumberMode(m) || extra != nullptr) {
                if (b == '-') {
                    accepted = len == 0 || (len == 1 && t[0] == '0') || InSet(extra, b);
                    if (accepted && len == 1 && t[0] == '0')
                        setText(0);
                } else if (b == '.') {
                    accepted = (m == 4 && std::memchr(t, '.', static_cast<std::size_t>(len)) == nullptr) ||
                               InSet(extra, b);
                } else if (b >= '0' && b <= '9') {
                    if ((len >= 1 && t[0] == '0' && (len < 2 || t[1] != '.')) ||
                        (len >= 2 && t[0] == '-' && t[1] == '0'))
                        setText(PreviousCharStart(t, len, len)); // a lone leading zero gives way
                } else {
                    accepted = size == 1 && InSet(extra, b);
                }
            }
            i = last;
            if (!accepted)
                continue;
            const char character[2] = {static_cast<char>(b), bytes[static_cast<std::size_t>(last)]};
            // A blank at the end of the text behind the caret makes room.
            if (Caret < len) {
                const int lastStart = PreviousCharStart(t, len, len);
                const int lastSize = len - lastStart;
                if ((lastSize == 1 && t[lastStart] == ' ') ||
                    (lastSize == 2 && static_cast<unsigned char>(t[lastStart]) == 0x81 &&
                     static_cast<unsigned char>(t[lastStart + 1]) == 0x40))
                    setText(lastStart);
            }
            // A character that does not fit is dropped; what was typed
            // after it is still acted on.
            if (InsertMode == 1 && len + size > w)
                continue;
            if (Caret + size - 1 >= w)
                continue;
            const std::string kept(t + Caret, t + len);
            std::size_t skip = 0;
            if (InsertMode != 1) {
                // Overwrite whole characters covering at least size bytes.
                int covered = 0;
                while (covered < size && covered < static_cast<int>(kept.size()))
                    covered += CharSize(kept.data(), static_cast<int>(kept.size()), covered);
                skip = static_cast<std::size_t>(std::min<int>(covered, static_cast<int>(kept.size())));
            }
            std::memcpy(t + Caret, character, static_cast<std::size_t>(size));
            const std::size_t rest = kept.size() - skip;
            std::memcpy(t + Caret + size, kept.data() + skip, rest);
            Caret += size;
            setText(Caret + static_cast<int>(rest));
        }
    }
}

int WinManager::WaitKey(int column, int row, const int* keys, const char* message)
{
    ShowMessage(message);
    char none[1] = {0};
    for (;;) {
        const int key = EditLine(column, row, 0, 0, none, nullptr);
        if (InList(keys, key))
            return key;
    }
}

int WinManager::InputText(int column, int row, int width, const int* keys, char* text, const char* prompt, int ime,
                          const char* extra)
{
    ShowPrompt(prompt);
    TextChanged = 0;
    KeepCaret = 0;
    if (column < 1) {
        width -= 1 - column;
        column = 1;
    }
    for (;;) {
        const int key = EditLine(column, row, width, ime != 0 ? 1 : 0, text, extra);
        if (InList(keys, key)) {
            FieldChanged = TextChanged;
            return key;
        }
    }
}

int WinManager::InputNumber(int column, int row, int width, int decimals, const int* keys, double* value,
                            const char* prompt)
{
    if (column < 1) {
        width -= 1 - column;
        column = 1;
    }
    ShowPrompt(prompt);
    const std::string initial = FormatDouble(*value, 0, decimals);
    // The editor writes up to the field width (or the text's own length).
    std::vector<char> text(static_cast<std::size_t>(std::max<int>(width, static_cast<int>(initial.size()))) + 1, 0);
    std::memcpy(text.data(), initial.data(), initial.size());
    TextChanged = 0;
    KeepCaret = 0;
    const int mode = decimals == 0 ? 5 : 4;
    for (;;) {
        const int key = EditLine(column, row, width, mode, text.data(), nullptr);
        if (key == '+' || key == '-' || key == '*' || key == '/')
            return key;
        if (!InList(keys, key))
            continue;
        double v = ReadNumber(text.data());
        std::string again = FormatDouble(v, width, decimals);
        if (again.find('.') == std::string::npos)
            again += ".00";
        v = ReadNumber(again.c_str());
        *value = v;
        if (TextChanged != 0)
            PutDecimal(column, row, width, decimals, v);
        FieldChanged = TextChanged;
        return key;
    }
}

int WinManager::InputMoney(int column, int row, int width, int decimals, const int* keys, std::int64_t* amount,
                           const char* prompt)
{
    double value = static_cast<double>(*amount) / 10000.0;
    const int key = InputNumber(column, row, width, decimals, keys, &value, prompt);
    if (key == '+' || key == '-' || key == '*' || key == '/')
        return key;
    *amount = std::llround(value * 10000.0);
    return key;
}
