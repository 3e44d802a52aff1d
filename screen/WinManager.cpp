#include "screen/WinManager.h"

#include "screen/DispFuncKeyManager.h"
#include "printing/engine/PrintEngine.h"
#include "screen/ScreenPalette.h"
#include "common/messages/MessageBox.h"
#include "platform/Services.h"
#include "screen/KeyCodes.h"
#include "screen/WindowMessages.h"
#include "common/system/BusyCursor.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

using sorvi::screen::CellSpan;
using sorvi::screen::PixelPoint;
using sorvi::screen::PixelRect;
using sorvi::screen::PopupRect;
using sorvi::screen::Rgb;

std::atomic<int> ScreenCount{0};

namespace {

// Longest run of blanks BlankField writes.
constexpr int MaxBlankField = 190;
// The prompt is built in a buffer of 104 bytes (103 and the terminator).
constexpr std::size_t PromptBufferSize = 104;

// An index outside the palette draws as colour 0.
Rgb PaletteColour(int index)
{
    return index >= 0 && index < static_cast<int>(ScreenPalette.size()) ? ScreenPalette[static_cast<std::size_t>(index)]
                                                                        : ScreenPalette[0];
}

// True when pattern occurs in text at a character boundary (a byte search
// could match the trail byte of one character and the lead of the next).
bool ContainsSjis(std::string_view text, std::string_view pattern)
{
    for (std::size_t i = 0; i + pattern.size() <= text.size(); i += sorvi::sjis::CharLength(text, i)) {
        if (text.compare(i, pattern.size(), pattern) == 0)
            return true;
    }
    return false;
}

// text padded with blanks to |width| bytes into out: on the left for a
// positive width, on the right for a negative one ("%*s").
void PadField(std::string_view text, int width, std::string& out)
{
    const std::size_t w =
        width < 0 ? static_cast<std::size_t>(-static_cast<long long>(width)) : static_cast<std::size_t>(width);
    if (text.size() >= w) {
        out.assign(text);
    } else if (width < 0) {
        out.assign(text);
        out.append(w - text.size(), ' ');
    } else {
        out.assign(w - text.size(), ' ');
        out.append(text);
    }
}

// Blanks for BlankField and ClearToEnd, written without making a string.
constexpr auto BlankCells = [] {
    std::array<char, 256> blanks{};
    blanks.fill(' ');
    return blanks;
}();
static_assert(MaxBlankField <= static_cast<int>(BlankCells.size()), "BlankField writes from BlankCells");

} // namespace

// ---- Construction ---------------------------------------------------------

WinManager::WinManager(TAppForm* form, sorvi::screen::ScreenSurface& surface, sorvi::screen::ScreenHost& host,
                       int columns, int rows, int fontSize, int lineSpace)
    : Surface(&surface), Form(form), Host(&host)
{
    LineSpace = lineSpace;
    FontSize = fontSize;
    StringSlots.Init(4, 101);

    ScreenNumber = ScreenCount.fetch_add(1) + 1;

    const sorvi::screen::FontMetrics metrics = surface.CreateScreenFont(2 * fontSize);
    CharWidth = metrics.averageCharWidth;
    LineHeight = metrics.height + lineSpace;
    LineHeight2 = LineHeight;
    TextXLength = std::max(columns, 0);
    TextYLength = std::max(rows, 0);
    MapWidth = TextXLength;
    LineCount = TextYLength;
    FuncKeyRow = TextYLength;
    MessageLine = TextYLength - 1;
    PixelWidth = TextXLength * CharWidth;
    PixelHeight = TextYLength * LineHeight;
    TextOffset = (lineSpace + 1) / 2;
    surface.CreateBackBuffer(PixelWidth, PixelHeight);

    const std::size_t cells = static_cast<std::size_t>(TextXLength) * static_cast<std::size_t>(TextYLength);
    CellChars.assign(cells, ' ');
    CellAttrs.assign(cells * static_cast<std::size_t>(AttrWidth), 0);
    CellPaint.assign(cells, 0);
    BackMap.assign(cells, static_cast<unsigned char>(ScreenColor));
    ForeColor = 0;
    BackColor = 7;

    char name[32];
    std::snprintf(name, sizeof name, "%s%03d", "TammerMutex", ScreenNumber);
    MutexName = name;
    std::snprintf(name, sizeof name, "%s%03d", "TammerSemaphore", ScreenNumber);
    SemaphoreName = name;

    PrintEngine = sorvi::screen::CurrentPrinterManager();
}

WinManager::~WinManager() = default;

// ---- Text output ------------------------------------------------------------

CellSpan WinManager::WholeCharacters(int row0, CellSpan span) const
{
    // A byte that cannot lead a character ends one: a character starts
    // right after it. The bytes between it and a column that could all lead
    // pair up as lead and trail, so the column starts a character when their
    // number is even. Only the run before each end of the span is read, not
    // the row from its start.
    const char* cells = &CellChars[CellIndex(0, row0)];
    const auto startsCharacter = [cells](int column) {
        int leads = 0;
        for (int k = column - 1; k >= 0 && sorvi::sjis::IsLeadByte(cells[k]); --k)
            ++leads;
        return leads % 2 == 0;
    };
    CellSpan whole = span;
    if (span.begin > 0 && span.begin < TextXLength && !startsCharacter(span.begin))
        whole.begin = span.begin - 1;
    // A lead byte in the last column stands alone: nothing lies beyond it.
    if (span.end > 0 && span.end < TextXLength && !startsCharacter(span.end))
        whole.end = span.end + 1;
    return whole;
}

void WinManager::WriteCells(int column, int row, std::string_view text)
{
    if (text.empty() || row < 1 || row > TextYLength || column < 1 || column > TextXLength)
        return;
    const std::size_t room = static_cast<std::size_t>(TextXLength - column + 1);
    const std::size_t length = std::min(text.size(), room);
    // A double-byte character of which the text covers one half loses the
    // other half too: left alone, it would read as a character nobody wrote.
    const CellSpan written{column - 1, column - 1 + static_cast<int>(length)};
    const CellSpan run = WholeCharacters(row - 1, written);
    // A cut that splits a double-byte character (or a text that ends in a lone
    // lead byte) leaves a blank where the lead byte would stand.
    const std::size_t whole = sorvi::sjis::SafeCutLength(text, length);
    const auto fore = static_cast<unsigned char>(ForeColor);
    const auto back = static_cast<unsigned char>(BackColor);
    std::size_t cell = CellIndex(run.begin, row - 1);
    bool changed = false;
    const auto put = [&](char byte) {
        unsigned char* attr = &CellAttrs[cell * 2];
        // A cell whose pixels were painted over is drawn again even when
        // its text and colours stay the same.
        changed = changed || CellChars[cell] != byte || attr[0] != fore || attr[1] != back || CellPaint[cell] != 0;
        CellChars[cell] = byte;
        attr[0] = fore;
        attr[1] = back;
        ++cell;
    };
    // The other half of a cut character, the text, then the other half at
    // the far end.
    for (int c = run.begin; c < written.begin; ++c)
        put(' ');
    for (std::size_t i = 0; i < length; ++i)
        put(i < whole ? text[i] : ' ');
    for (int c = written.end; c < run.end; ++c)
        put(' ');
    if (!changed)
        return;
    // Cleared cells still show what they held, above and below the band the
    // text covers too.
    BlankClearedRun(row - 1, run.begin, run.end);
    std::fill_n(CellPaint.begin() + static_cast<std::ptrdiff_t>(CellIndex(run.begin, row - 1)), run.end - run.begin, 0);
    DropCoveredRuns(row - 1, run);
    if (TextRuns.Count >= TextRuns.Size)
        Flush();
    TextRuns.Put({static_cast<std::int16_t>(run.begin), static_cast<std::int16_t>(row - 1),
                  static_cast<std::int16_t>(run.end - run.begin)});
    LinesStale = 1;
    ScreenChanged = 1;
}

void WinManager::DropCoveredRuns(int row0, CellSpan span)
{
    // Only the runs queued last on the same row are looked at: a row's
    // fields are written one after the other.
    DISPTEXTCASH* const runs = TextRuns.Data;
    int i = TextRuns.WriteIndex;
    for (int n = 0; n < TextRuns.Count; ++n) {
        i = (i == 0 ? TextRuns.Size : i) - 1;
        DISPTEXTCASH& queued = runs[i];
        if (queued.y != row0)
            return;
        if (queued.x >= span.begin && queued.x + queued.length <= span.end)
            queued.length = 0;
    }
}

void WinManager::PutText(int column, int row, const char* text)
{
    if (text != nullptr)
        WriteCells(column, row, text);
    FlushUnlessHeld();
}

void WinManager::PutField(int column, int row, int width, const char* text)
{
    PadField(text != nullptr ? text : "", width, fieldScratch_);
    WriteCells(column, row, fieldScratch_);
    FlushUnlessHeld();
}

void WinManager::PutRightAligned(int column, int row, int width, const char* text)
{
    const int overflow = static_cast<int>(std::strlen(text)) - width;
    PutText(overflow > 0 ? column - overflow : column, row, text);
}

void WinManager::PutNumber(int column, int row, int width, int value)
{
    PutRightAligned(column, row, width, FormatInt(value, width));
}

void WinManager::PutDecimal(int column, int row, int width, int decimals, double value)
{
    PutRightAligned(column, row, width, FormatDouble(value, width, decimals));
}

void WinManager::BlankField(int column, int row, int width)
{
    const int count = std::min(width, MaxBlankField);
    if (count > 0)
        WriteCells(column, row, std::string_view(BlankCells.data(), static_cast<std::size_t>(count)));
    FlushUnlessHeld();
}

void WinManager::ClearToEnd(int column, int row)
{
    const int count = TextXLength - column + 1;
    if (count > 0 && static_cast<std::size_t>(count) <= BlankCells.size())
        WriteCells(column, row, std::string_view(BlankCells.data(), static_cast<std::size_t>(count)));
    else if (count > 0)
        WriteCells(column, row, std::string(static_cast<std::size_t>(count), ' '));
    FlushUnlessHeld();
}

int WinManager::Flush()
{
    if (TextRuns.Count == 0)
        return 0;
    bool first = true;
    Rgb lastFore{};
    Rgb lastBack{};
    DISPTEXTCASH run{};
    std::string& bytes = flushScratch_;
    const sorvi::screen::SurfaceBatch batch(*Surface);
    while (TextRuns.Get(run)) {
        if (!InScreen(run.x, run.y) || run.length <= 0)
            continue;
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(run.length), static_cast<std::size_t>(TextXLength - run.x));
        const std::size_t cell = CellIndex(run.x, run.y);
        bytes.assign(&CellChars[cell], length);
        // A lead byte whose trail lies outside the run is drawn as a blank.
        for (std::size_t i = sorvi::sjis::SafeCutLength(bytes, length); i < length; ++i)
            bytes[i] = ' ';
        // The run is drawn in pieces of one text colour and one background:
        // a cell that takes the background map's colour shows that of its
        // own place (a number right-aligned into a filled tab has its
        // leading blanks outside it).
        // Cells of the same palette indices have the same colours; others
        // are told apart by the colours the indices give.
        const auto indices = [&](std::size_t at) {
            const std::size_t c = cell + at;
            const unsigned char backByte = CellAttrs[c * 2 + 1];
            return std::pair<unsigned char, unsigned char>{CellAttrs[c * 2], backByte == 0xFF ? BackMap[c] : backByte};
        };
        std::size_t begin = 0;
        while (begin < length) {
            const auto pieceIndices = indices(begin);
            const Rgb fore = PaletteColour(pieceIndices.first);
            const Rgb back = PaletteColour(pieceIndices.second);
            std::size_t end = begin;
            while (end < length) {
                const auto next = indices(end);
                if (next != pieceIndices && (PaletteColour(next.first) != fore || PaletteColour(next.second) != back))
                    break;
                end += sorvi::sjis::IsLeadByte(bytes[end]) && end + 1 < length ? 2 : 1;
            }
            if (first || fore != lastFore)
                Surface->SetTextColour(fore);
            if (first || back != lastBack)
                Surface->SetTextBackground(back);
            first = false;
            lastFore = fore;
            lastBack = back;
            Surface->DrawText((run.x + static_cast<int>(begin)) * CharWidth, run.y * LineHeight + TextOffset,
                              std::string_view(bytes).substr(begin, end - begin), ToWindow());
            begin = end;
        }
    }
    return 1;
}

void WinManager::ClearScreen()
{
    Flush();
    Surface->FillRectangle(0, 0, PixelWidth, PixelHeight, PaletteColour(ScreenColor), ToWindow());
    LineHistory.Count = 0;
    std::fill(CellChars.begin(), CellChars.end(), ' ');
    std::fill(CellAttrs.begin(), CellAttrs.end(), 0);
    std::fill(BackMap.begin(), BackMap.end(), static_cast<unsigned char>(ScreenColor));
    std::fill(CellPaint.begin(), CellPaint.end(), 0);
    ClearedCells = 0;
    LinesStale = 1;
}

void WinManager::ClearCells(int x1, int y1, int x2, int y2)
{
    const int c1 = std::max(x1, 1);
    const int c2 = std::min(x2, TextXLength);
    const int r1 = std::max(y1, 1);
    const int r2 = std::min(y2, TextYLength);
    if (c1 > c2)
        return;
    for (int r = r1; r <= r2; ++r) {
        // Half a double-byte character left at either edge is cleared too.
        const CellSpan cleared = WholeCharacters(r - 1, {c1 - 1, c2});
        if (cleared.end <= cleared.begin)
            continue;
        const std::size_t cell = CellIndex(cleared.begin, r - 1);
        const auto count = static_cast<std::size_t>(cleared.end - cleared.begin);
        std::memset(&CellChars[cell], ' ', count);
        std::memset(&CellAttrs[cell * 2], 0, count * 2);
        // The pixels still show what the cells held: they are blanked
        // before the next key wait unless the cells are drawn first.
        std::memset(&BackMap[cell], ScreenColor, count);
        std::memset(&CellPaint[cell], CellPaintedOver | CellCleared, count);
        ClearedCells = 1;
    }
}

void WinManager::ClearArea(int x1, int y1, int x2, int y2)
{
    Flush();
    if (x2 > TextXLength)
        std::fprintf(stderr, "x1=%d\n", x2 - 1);
    if (y2 > TextYLength)
        std::fprintf(stderr, "TextYLength=%d  y1=%d\n", TextYLength, y2 - 1);
    ClearCells(x1, y1, x2, y2);
}

void WinManager::ClearBuffers()
{
    ClearArea(1, 1, TextXLength, TextYLength);
}

char* WinManager::CellText(int column0, int row0)
{
    return InScreen(column0, row0) ? &CellChars[CellIndex(column0, row0)] : nullptr;
}

unsigned char* WinManager::CellAttr(int column0, int row0)
{
    return InScreen(column0, row0) ? &CellAttrs[CellIndex(column0, row0) * 2] : nullptr;
}

// ---- Colours ----------------------------------------------------------------

void WinManager::SetColors(int fore, int back)
{
    ForeColor = fore;
    BackColor = back;
}

int WinManager::GetForeColor() const
{
    return ForeColor;
}

void WinManager::PushColors()
{
    ColourStack.Push({ForeColor, BackColor});
}

void WinManager::PopColors()
{
    TEXTCOLORDATA saved{};
    if (ColourStack.Pop(saved)) {
        ForeColor = saved.fore;
        BackColor = saved.back;
    }
}

// ---- Message line and message boxes ---------------------------------------------

void WinManager::BusyCursor(int on)
{
    if (on != 0)
        BeginBusyCursor();
    else
        EndBusyCursor();
}

// The text in colour 1 on the background-map colour over the whole message
// line, cut without splitting a character.
void WinManager::ShowMessageLine(std::string_view text)
{
    std::string line(sorvi::sjis::SafeCut(text, static_cast<std::size_t>(std::max(TextXLength, 0))));
    line.resize(static_cast<std::size_t>(std::max(TextXLength, 0)), ' ');
    PushColors();
    SetColors(1, -1);
    WriteCells(1, MessageLine, line);
    Flush();
    PopColors();
}

void WinManager::ShowBusyMessage(const char* text)
{
    BusyCursor(1);
    ShowMessageLine(text != nullptr ? text : "");
}

void WinManager::ShowMessage(const char* text)
{
    BusyCursor(0);
    ShowMessageLine(text != nullptr ? text : "");
}

void WinManager::ShowPrompt(const char* text)
{
    BusyCursor(0);
    const std::string_view given = text != nullptr ? text : "";
    std::string prompt(given);
    if (!ContainsSjis(given, "さい"_sj))
        prompt += "してください."_sj;
    // Bounded like the 104-byte buffer it was built in, never splitting a
    // character; the message line cuts it again to its width.
    ShowMessageLine(sorvi::sjis::SafeCut(prompt, PromptBufferSize - 1));
}

void WinManager::ClearMessage()
{
    BusyCursor(0);
    ClearToEnd(1, MessageLine);
}

bool WinManager::AskYesNo(const char* text, const char* caption)
{
    BusyCursor(0);
    sorvi::platform::MessageBoxRequest request;
    request.icon = sorvi::platform::MessageIcon::Question;
    request.buttons = sorvi::platform::MessageButtons::YesNo;
    request.text = text != nullptr ? text : "";
    request.caption = caption != nullptr ? caption : "確認"_sj;
    return sorvi::platform::CurrentMessageBoxes()->Show(request) == sorvi::platform::MessageAnswer::Yes;
}

void WinManager::Warn(const char* text, const char* caption)
{
    BusyCursor(0);
    MsgWarningBox(text, caption);
}

void WinManager::ShowError(const char* text, const char* caption)
{
    BusyCursor(0);
    MsgErrorBox(text, caption);
}

// ---- Cursor and caret ---------------------------------------------------------

void WinManager::MoveCursor(int column, int row)
{
    CursorX = column - 1;
    CursorY = row - 1;
    const auto x = static_cast<std::uint16_t>((column - 1) * CharWidth);
    const auto y = static_cast<std::uint16_t>((row - 1) * LineHeight + LineHeight / 2);
    SendToForm(UM_CARET, static_cast<std::uintptr_t>(x) << 16 | y, 2);
    if (CaretOn != 0)
        SendToForm(UM_CARET, 0, 1);
}

void WinManager::ShowCursor(int on)
{
    CaretOn = on;
    SendToForm(UM_CARET, 0, on);
}

void WinManager::GetCursor(int& column, int& row) const
{
    column = CursorX + 1;
    row = CursorY + 1;
}

// ---- Requests to the window -----------------------------------------------------

void WinManager::PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    Host->PostToForm(message, wParam, lParam);
}

std::intptr_t WinManager::SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return Host->SendToForm(message, wParam, lParam);
}

PixelRect WinManager::GetClientRect()
{
    return Host->ClientRect();
}

void WinManager::CopyToWindow(int left, int top, int right, int bottom)
{
    Flush();
    Surface->CopyToWindow(left, top, right, bottom);
}

int WinManager::SetScrollBar(int a, int b, int range, int page)
{
    ScrollRequest.kind = 0;
    ScrollRequest.unused1 = a;
    ScrollRequest.unused2 = b;
    ScrollRequest.range = range;
    ScrollRequest.page = page;
    Host->SendScrollBar(ScrollRequest);
    return 1;
}

int WinManager::SetScrollPos(int position)
{
    if (Command == CMD_VSCROLL) {
        // The user is dragging the bar: it already stands where the user put it.
        Command = 0;
        return 1;
    }
    ScrollRequest.kind = 1;
    ScrollRequest.position = position;
    Host->SendScrollBar(ScrollRequest);
    return 1;
}

int WinManager::SetScrollRange(int range, int position)
{
    ScrollRequest.kind = 2;
    ScrollRequest.range = range;
    ScrollRequest.position = position;
    Host->SendScrollBar(ScrollRequest);
    return 1;
}

int WinManager::HideScrollBar()
{
    ScrollRequest.kind = 3;
    Host->SendScrollBar(ScrollRequest);
    return 1;
}
