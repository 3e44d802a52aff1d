// The line editor of the character-cell screen and the key reading built on
// it. Runs on the document thread; it is the only reader of KeyRing.
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "screen/WindowMessages.h"
#include "common/text/NumberParse.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "platform/Services.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using sorvi::screen::EditMode;
using sorvi::screen::GetKeyKind;
using sorvi::screen::IsNumberMode;
using sorvi::screen::LineBuffer;
namespace Key = ScreenKeyCode;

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

// A key that, typed over a number, hands the field to the calculator.
bool IsCalculatorKey(int key)
{
    return key == '+' || key == '-' || key == '*' || key == '/';
}

bool IsLead(char c)
{
    return sorvi::sjis::IsLeadByte(c);
}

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

// One call of WinManager::EditLine after its entry: the field, its text
// and the records of the current read. Each round shows the field, waits
// for input when none is queued, takes a read of records and acts on it,
// until a key the editor does not handle itself ends the call.
class LineEditCall {
public:
    LineEditCall(WinManager& screen, LineBuffer& buffer, int column, int row, int width, EditMode mode, char* text,
                 const char* extraSet)
        : s(screen), line(buffer), x(column), y(row), w(width), m(mode), t(text), extra(extraSet),
          number(IsNumberMode(mode)), shown(buffer.Length()), shownRevision(buffer.Revision())
    {
    }

    int Run()
    {
        for (;;) {
            ShowField();
            WaitForInput();
            TakeRecords();
            if (const std::optional<int> key = ActOnRead())
                return Finish(*key);
        }
    }

private:
    // Shows the text when it changed (step of every round, and before a
    // return so that the screen and TextChanged match what the caller gets).
    void Display()
    {
        if (w > 0)
            s.Caret = line.Caret();
        if (x == 0 || w <= 0 || line.Revision() == shownRevision)
            return;
        line.BlankHalfCharacter();
        if (!number) {
            s.PutField(x, y, -w, t);
        } else if (shown > w) {
            // The older, longer text is covered whole.
            const int k = shown - w;
            s.PutField(x - k, y, w + k, t);
        } else {
            s.PutField(x, y, w, t);
        }
        s.Flush();
        shown = line.Length();
        shownRevision = line.Revision();
        s.TextChanged = 1;
    }

    // Ends the call with the key. The records behind the one that gave it
    // stay, in order, for the next read.
    int Finish(int key)
    {
        for (int r = static_cast<int>(batch.size()) - 1; r > acting; --r)
            s.TypedAhead.push_front(batch[static_cast<std::size_t>(r)]);
        Display();
        return key;
    }

    // Draws the text once at the full edit width of a field shown narrower.
    void DrawWide()
    {
        if (s.WideEdit != 0 && s.WideDrawn == 0 && x != 0) {
            s.PutField(x, y, -w, t);
            s.WideDrawn = 1;
        }
    }

    // The start of a round: the text, the blank field, the cursor and the
    // function keys.
    void ShowField()
    {
        Display();
        if (s.WideEdit == 0 && x != 0 && w > 0 && line.Length() == 0)
            s.BlankField(x, y, w);
        if (x != 0)
            s.MoveCursor(w <= 0 ? x : number ? x + w - 1 : x + s.Caret, y);
        if (s.FuncKeyDirty != 0)
            s.DrawFuncKeys();
    }

    // Waits when nothing is queued; a lead byte put back alone waits for its
    // trail byte the same way. The window learns where the input method's
    // composition goes, and the document's mutex is lent out meanwhile.
    void WaitForInput()
    {
        const bool onlyHalf = leadPutBack && s.TypedAhead.size() == 1;
        if ((s.TypedAhead.empty() || onlyHalf) && s.KeyRing.Empty()) {
            s.PostToForm(UM_IME,
                         static_cast<std::uintptr_t>(s.CursorX * s.CharWidth) << 16 |
                             static_cast<std::uint16_t>(s.CursorY * s.LineHeight + s.TextOffset),
                         1);
            if (x != 0)
                s.ShowCursor(1);
            s.Ready.store(1);
            if (s.BeforeInputWait)
                s.BeforeInputWait(s);
            if (s.LentDocumentMutex != nullptr)
                s.LentDocumentMutex->unlock();
            s.InputWaits.Arrive();
            s.ScreenSemaphore.acquire();
            if (s.LentDocumentMutex != nullptr)
                s.LentDocumentMutex->lock();
            if (s.AfterInputWait)
                s.AfterInputWait(s);
            if (x != 0)
                s.ShowCursor(0);
        }
        leadPutBack = false;
    }

    // Takes the records of one read into batch and their bytes into bytes
    // (origin: the record of each byte). The records typed ahead come first;
    // the ring is read once they have all joined this read.
    void TakeRecords()
    {
        batch.clear();
        bool followed = false; // a record waits behind the read
        {
            std::lock_guard lock(s.ScreenMutex);
            s.Reading = 1;
            GETKEY next{};
            auto peek = [&] {
                if (s.TypedAhead.empty())
                    return s.KeyRing.Peek(next);
                next = s.TypedAhead.front();
                return true;
            };
            auto take = [&] {
                if (s.TypedAhead.empty())
                    s.KeyRing.Get(next);
                else
                    s.TypedAhead.pop_front();
                batch.push_back(next);
            };
            if (peek())
                take();
            while (batch.size() < static_cast<std::size_t>(s.KeyRing.Size) && peek() && JoinsRead(batch.front(), next))
                take();
            followed = peek();
            s.Reading = 0;
        }
        first = GETKEY{};
        first.kind = sorvi::screen::KindNone;
        if (!batch.empty())
            first = batch.front();

        bytes.clear();
        origin.clear();
        for (std::size_t r = 0; r < batch.size(); ++r) {
            if (first.kind == sorvi::screen::KindChar)
                bytes.push_back(static_cast<char>(batch[r].code));
            else if (first.kind == sorvi::screen::KindSpecial)
                sorvi::screen::AppendSpecialKeyBytes(batch[r], bytes);
            origin.resize(bytes.size(), static_cast<int>(r));
        }
        if (first.kind == sorvi::screen::KindChar && sorvi::screen::EndsInHalfCharacter(bytes)) {
            // Its trail byte has not come yet: the lead byte waits for it in
            // front of what follows. Followed by a record that cannot be its
            // trail, it is no character and is dropped.
            if (!followed || batch.size() == static_cast<std::size_t>(s.KeyRing.Size)) {
                s.TypedAhead.push_front(batch.back());
                leadPutBack = !followed;
            }
            batch.pop_back();
            bytes.pop_back();
            origin.pop_back();
        }
    }

    // Acts on the read: a command or a mapped key ends the call at once;
    // typed characters and special keys set the modifiers and are acted on
    // byte by byte. The key that ends the call, or none to read again.
    std::optional<int> ActOnRead()
    {
        if (first.kind == sorvi::screen::KindChar || first.kind == sorvi::screen::KindSpecial)
            s.Command = 0;
        else if (first.kind == sorvi::screen::KindCommand)
            s.Command = first.code;
        acting = 0; // a return before the bytes ends with the first record

        if (first.kind == sorvi::screen::KindCommand) {
            s.CommandX.store(first.x);
            s.CommandY.store(first.y);
            return Key::Command;
        }
        if (first.kind == sorvi::screen::KindMapped)
            return first.code;

        // Every record of a read carries the same modifier state.
        if (first.Shift != s.ShiftDown) {
            s.ShiftDown = first.Shift;
            s.DrawFuncKeys();
        }
        s.ShiftDown = first.Shift;
        s.CtrlDown = first.Ctrl;
        s.AltDown = first.Alt;

        // A calculator key over a value goes to the caller.
        if (number && !bytes.empty() && bytes[0] != 0 && line.Text() != "0" && std::strchr("+-*/", bytes[0]) != nullptr)
            return static_cast<unsigned char>(bytes[0]);

        if (m == EditMode::Number || m == EditMode::Whole) {
            const std::size_t comma = bytes.find(',');
            if (comma != std::string::npos) {
                bytes.replace(comma, 1, "000");
                const int record = origin[comma];
                origin.insert(origin.begin() + static_cast<std::ptrdiff_t>(comma), 2, record);
            }
        }
        return ActOnBytes();
    }

    // The bytes of a read of characters or special keys, in order: editing
    // keys change the text, other keys end the call, characters are typed.
    std::optional<int> ActOnBytes()
    {
        const int shift = s.ShiftDown != 0 ? Key::ShiftOffset : 0;
        const int modifier = s.ShiftDown != 0  ? Key::ShiftOffset
                             : s.CtrlDown != 0 ? Key::CtrlOffset
                             : s.AltDown != 0  ? Key::AltOffset
                                               : 0;
        const int wheelModifier = s.CtrlDown != 0 ? Key::CtrlOffset : s.AltDown != 0 ? Key::AltOffset : 0;

        // A character the field refuses beeps, once for the read, so that
        // nothing typed is lost without a sign.
        bool beeped = false;
        const int n = static_cast<int>(bytes.size());
        for (int i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
            acting = origin[static_cast<std::size_t>(i)];
            switch (b) {
            case Key::Left:
                if (modifier != 0)
                    return Key::Left + modifier;
                if (w <= 0 || number || !line.Left())
                    return Key::Left;
                continue;
            case Key::Right:
                if (modifier != 0)
                    return Key::Right + modifier;
                if (w <= 0 || number)
                    return Key::Right;
                DrawWide();
                if (!line.Right())
                    return Key::Right;
                continue;
            case Key::Up:
            case Key::PageUp:
            case Key::PageDown:
            case Key::Down: return b + modifier;
            case Key::WheelUp:
            case Key::WheelDown: return b + wheelModifier;
            case Key::Enter: return Key::Enter;
            case Key::Esc:
                // A special key comes as Esc and its code in one record; an
                // Esc typed before other keys is an Esc of its own.
                if (i + 1 < n && origin[static_cast<std::size_t>(i + 1)] == acting)
                    return static_cast<unsigned char>(bytes[static_cast<std::size_t>(i + 1)]);
                return Key::Esc + shift;
            case Key::Delete: line.Delete(); continue;
            case Key::BackSpace:
                if (x != 0)
                    line.BackSpace();
                continue;
            case Key::Tab:
                if (!line.TabTo(s.TabColumn))
                    return Key::Tab + shift;
                DrawWide();
                continue;
            case 11: // Ctrl+K: cut at the caret
                line.CutAtCaret();
                continue;
            case 21: // Ctrl+U: delete before the caret
                line.DeleteBeforeCaret();
                continue;
            case 25: // Ctrl+Y: empty the text
                line.Clear();
                continue;
            default: break;
            }

            // ---- A character --------------------------------------------
            // A double-byte character is taken or refused whole: a refused
            // lead byte takes its trail byte with it, which is never read
            // as a key or a character of its own.
            const int size = IsLead(static_cast<char>(b)) ? 2 : 1;
            if (w <= 0 && size == 1 && InSet(extra, b))
                return b;
            // A character that does not fit is dropped; what was typed
            // after it is still acted on.
            const sorvi::screen::TypeResult typed =
                line.Type(std::string_view(bytes).substr(static_cast<std::size_t>(i), static_cast<std::size_t>(size)));
            if (typed == sorvi::screen::TypeResult::Refused && !beeped) {
                sorvi::platform::CurrentBeeper()->Sound(sorvi::platform::SystemSound::Standard);
                beeped = true;
            }
            i += size - 1;
        }
        return std::nullopt;
    }

    WinManager& s;
    LineBuffer& line;
    const int x;
    const int y;
    const int w;
    const EditMode m;
    char* const t;
    const char* const extra;
    const bool number;
    int shown;
    int shownRevision; // the text changed since it was shown when they differ
    bool leadPutBack = false;
    // The records of the current read, their bytes, and for each byte the
    // record it came from.
    std::vector<GETKEY> batch;
    GETKEY first{};
    std::string bytes;
    std::vector<int> origin;
    int acting = -1; // the record whose byte is being acted on
};

} // namespace

int WinManager::EditLine(int column, int row, int width, EditMode mode, char* text, const char* extra)
{
    const bool number = IsNumberMode(mode);
    int w = width;
    if (column + w > TextXLength)
        w = std::max(0, TextXLength - column - 1); // a field past the last column has no room at all
    if (text == nullptr)
        w = 0;
    Flush();
    WideDrawn = 0;
    RefreshLines();
    EditFlag = 0;

    // With no width the buffer holds nothing: the call only reads a key.
    LineBuffer line(w > 0 ? text : nullptr, w, mode, InsertMode == 1, extra);
    if (w > 0) {
        if (KeepCaret != 0) {
            if (line.Length() > 0 && WideEdit != 0 && Caret > 0) {
                PutField(column, row, -w, text);
                WideDrawn = 1;
            }
            line.SetCaret(Caret);
        } else {
            line.SetCaret(number ? line.Length() : 0);
        }
        Caret = line.Caret();
        KeepCaret = 1;
    }

    const int wantIme = mode == EditMode::TextWithIme ? 1 : 0;
    if (wantIme != ImeOn) {
        ImeOn = wantIme;
        // The window opens or closes the input method on its own thread.
        PostToForm(UM_IME, static_cast<std::uintptr_t>(wantIme), 0);
    }
    return LineEditCall(*this, line, column, row, w, mode, text, extra).Run();
}

int WinManager::WaitKey(int column, int row, const int* keys, const char* message)
{
    ShowMessage(message);
    char none[1] = {0};
    for (;;) {
        const int key = EditLine(column, row, 0, EditMode::Text, none, nullptr);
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
        const int key = EditLine(column, row, width, ime != 0 ? EditMode::TextWithIme : EditMode::Text, text, extra);
        if (InList(keys, key)) {
            FieldChanged = TextChanged;
            return key;
        }
    }
}

int WinManager::EditNumber(int& column, int row, int& width, int decimals, const int* keys, const char* prompt,
                           std::string& text)
{
    if (column < 1) {
        width -= 1 - column;
        column = 1;
    }
    ShowPrompt(prompt);
    // The editor writes up to the field width (or the text's own length).
    std::vector<char> field(static_cast<std::size_t>(std::max<int>(width, static_cast<int>(text.size()))) + 1, 0);
    std::memcpy(field.data(), text.data(), text.size());
    TextChanged = 0;
    KeepCaret = 0;
    const EditMode mode = decimals == 0 ? EditMode::Whole : EditMode::Decimal;
    for (;;) {
        const int key = EditLine(column, row, width, mode, field.data(), nullptr);
        if (IsCalculatorKey(key) || InList(keys, key)) {
            text = field.data();
            return key;
        }
    }
}

int WinManager::InputNumber(int column, int row, int width, int decimals, const int* keys, double* value,
                            const char* prompt)
{
    std::string text = FormatDouble(*value, 0, decimals);
    const int key = EditNumber(column, row, width, decimals, keys, prompt, text);
    if (IsCalculatorKey(key))
        return key;
    double v = ReadNumber(text.c_str());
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

int WinManager::InputMoney(int column, int row, int width, int decimals, const int* keys, sorvi::money::Amount* amount,
                           const char* prompt)
{
    std::string text = FormatFixed(*amount, 0, decimals);
    const int key = EditNumber(column, row, width, decimals, keys, prompt, text);
    if (IsCalculatorKey(key))
        return key;
    // The number as the field shows it back, kept to the decimals; stored
    // to the ten-thousandth. A number beyond an amount is held at its end.
    const char* shown = FormatDecimal(text, width, decimals);
    *amount = sorvi::text::ParseLeadingAmount(shown, 0, sorvi::text::Halves::AwayFromZero, sorvi::text::Exponent::No);
    if (TextChanged != 0)
        PutRightAligned(column, row, width, shown);
    FieldChanged = TextChanged;
    return key;
}
