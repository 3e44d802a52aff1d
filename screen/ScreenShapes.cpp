// Lines, boxes and pop-up areas of the character-cell screen.
//
// Text is drawn with an opaque background and erases the lines that cross
// its cells, so the screen keeps a history of the lines and frames it drew
// and draws them again before it next waits for a key. While a pop-up area
// is saved nothing is recorded: a pop-up's own frames never join the
// history.
#include "screen/ScreenPalette.h"
#include "screen/WinManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

using sorvi::screen::PixelPoint;
using sorvi::screen::PopupRect;

namespace {

std::int16_t Pixel16(int v)
{
    return static_cast<std::int16_t>(
        std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

long long CeilDiv(long long a, long long b)
{
    return -FloorDiv(-a, b);
}

// The 0-based cells [c1, c2) x [r1, r2) of a screen of columns x rows cells
// of cw x lh pixels that the pixels [left, right) x [top, bottom) touch.
struct CellBlock {
    int c1, c2, r1, r2;
};

CellBlock TouchedCells(long long left, long long top, long long right, long long bottom, int cw, int lh, int columns,
                       int rows)
{
    return {static_cast<int>(std::max<long long>(FloorDiv(left, cw), 0)),
            static_cast<int>(std::min<long long>(CeilDiv(right, cw), columns)),
            static_cast<int>(std::max<long long>(FloorDiv(top, lh), 0)),
            static_cast<int>(std::min<long long>(CeilDiv(bottom, lh), rows))};
}

bool IsPaletteIndex(int colour)
{
    return colour >= 0 && colour < static_cast<int>(ScreenPalette.size());
}

} // namespace

// ---- Shapes in pixels ---------------------------------------------------------

int WinManager::DrawShape(int x1, int y1, int x2, int y2, int colour, int kind, int style)
{
    Flush();
    if (AreaSaved == 0) {
        LineHistory.Push({Pixel16(x1), Pixel16(y1), Pixel16(x2), Pixel16(y2), static_cast<std::uint16_t>(style),
                          static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(kind)});
    }
    // A filled box that blanks cleared cells below it marks the lines stale
    // again: the blanking covers the lines along the cells' edges.
    LinesStale = 0;
    return PaintShape(x1, y1, x2, y2, colour, kind, style);
}

int WinManager::PaintShape(int x1, int y1, int x2, int y2, int colour, int kind, int style)
{
    switch (kind) {
    case sorvi::screen::ShapeLine: {
        const PixelPoint line[2] = {{x1, y1}, {x2, y2}};
        return PaintPolyline(line, 2, colour, style);
    }
    case sorvi::screen::ShapeFrame: {
        const PixelPoint frame[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        return PaintPolyline(frame, 5, colour, style);
    }
    case sorvi::screen::ShapeFilledBox: {
        const int drawn = FillBox(x1, y1, x2, y2 + 1, colour);
        UpdateBackMap(x1, y1, x2, y2, colour);
        return drawn;
    }
    default: return 0;
    }
}

// A styled line is drawn solid in silver, whatever colour was asked.
int WinManager::PaintPolyline(const PixelPoint* points, int count, int colour, int style)
{
    if (style != 0)
        colour = 8;
    const sorvi::screen::ScreenPen& pen = ScreenPens[static_cast<std::size_t>(IsPaletteIndex(colour) ? colour : 0)];
    if (!pen.live)
        return 0; // no pens made (before start-up or after close): nothing to draw with
    Flush();
    Surface->DrawPolyline(points, count, sorvi::screen::FromColourValue(pen.colour), ToWindow());
    return 1;
}

int WinManager::FillBox(int left, int top, int right, int bottom, int colour)
{
    Flush();
    CoverCells(left, top, right, bottom);
    Surface->FillRectangle(left, top, right, bottom,
                           ScreenPalette[static_cast<std::size_t>(IsPaletteIndex(colour) ? colour : 0)], ToWindow());
    return 1;
}

void WinManager::CoverCells(int left, int top, int right, int bottom)
{
    if (CharWidth <= 0 || LineHeight <= 0)
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const CellBlock cells = TouchedCells(left, top, right, bottom, CharWidth, LineHeight, TextXLength, TextYLength);
    if (cells.c1 >= cells.c2)
        return;
    const int first = cells.c1;
    const int last = cells.c2 - 1;
    // The old pixels of cleared cells the rectangle leaves partly uncovered
    // are blanked before it is drawn: every cell of a row it covers only
    // partly in height, the end cells of the rows it covers in full when it
    // covers those only partly in width. The blankings cover cells apart in
    // one colour, so their order does not matter: the end cells are blanked
    // column by column, consecutive rows in one rectangle.
    bool blanked = false;
    int fullFrom = 0;
    int fullTo = 0; // none
    for (int r = cells.r1; r < cells.r2; ++r) {
        if (top > r * LineHeight || bottom < (r + 1) * LineHeight) {
            blanked = BlankClearedRun(r, first, last + 1) || blanked;
        } else {
            fullFrom = fullTo > fullFrom ? fullFrom : r;
            fullTo = r + 1;
        }
    }
    if (left > first * CharWidth)
        blanked = BlankClearedColumn(first, fullFrom, fullTo) || blanked;
    if (right < (last + 1) * CharWidth)
        blanked = BlankClearedColumn(last, fullFrom, fullTo) || blanked;
    for (int r = cells.r1; r < cells.r2; ++r) {
        std::fill_n(CellPaint.begin() + static_cast<std::ptrdiff_t>(CellIndex(first, r)), last - first + 1,
                    CellPaintedOver);
    }
    // The blanking took the whole height of the cells, and with it the
    // lines along their edges: they are drawn again at the next refresh.
    if (blanked)
        LinesStale = 1;
}

bool WinManager::BlankClearedRun(int row0, int begin, int end)
{
    const sorvi::screen::Rgb blank = ScreenPalette[static_cast<std::size_t>(ScreenColor)];
    bool blanked = false;
    unsigned char* paint = &CellPaint[CellIndex(0, row0)];
    // Eight cells at a time are passed while none of them is cleared.
    constexpr std::uint64_t clearedBits = 0x0101010101010101ULL * CellCleared;
    for (int c = begin; c < end;) {
        if (c + 8 <= end) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, paint + c, sizeof eight);
            if ((eight & clearedBits) == 0) {
                c += 8;
                continue;
            }
        }
        if ((paint[c] & CellCleared) == 0) {
            ++c;
            continue;
        }
        const int first = c;
        for (; c < end && (paint[c] & CellCleared) != 0; ++c)
            paint[c] = 0;
        // The whole height of the cells: text covers only the font's band.
        Surface->FillRectangle(first * CharWidth, row0 * LineHeight, c * CharWidth, (row0 + 1) * LineHeight, blank,
                               ToWindow());
        blanked = true;
    }
    return blanked;
}

bool WinManager::BlankClearedColumn(int column0, int firstRow0, int endRow0)
{
    const sorvi::screen::Rgb blank = ScreenPalette[static_cast<std::size_t>(ScreenColor)];
    bool blanked = false;
    for (int r = firstRow0; r < endRow0;) {
        if ((CellPaint[CellIndex(column0, r)] & CellCleared) == 0) {
            ++r;
            continue;
        }
        const int from = r;
        for (; r < endRow0 && (CellPaint[CellIndex(column0, r)] & CellCleared) != 0; ++r)
            CellPaint[CellIndex(column0, r)] = 0;
        Surface->FillRectangle(column0 * CharWidth, from * LineHeight, (column0 + 1) * CharWidth, r * LineHeight, blank,
                               ToWindow());
        blanked = true;
    }
    return blanked;
}

bool WinManager::BlankClearedCells()
{
    if (ClearedCells == 0)
        return false;
    ClearedCells = 0;
    bool blanked = false;
    for (int r = 0; r < TextYLength; ++r)
        blanked = BlankClearedRun(r, 0, TextXLength) || blanked;
    return blanked;
}

// The cells under a filled box take its colour as their background: the
// columns from x1 / cw up to x2 / cw rounded up, the rows from (y1 + 2) / lh
// up to (y2 - 2) / lh rounded up, both ends exclusive. Cells outside the
// screen are not touched.
void WinManager::UpdateBackMap(int x1, int y1, int x2, int y2, int colour)
{
    if (CharWidth <= 0 || LineHeight <= 0)
        return;
    long long left = x1;
    long long right = x2;
    long long top = y1;
    long long bottom = y2;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    top += 2;
    bottom -= 2;
    if (top > bottom)
        std::swap(top, bottom);
    const CellBlock cells = TouchedCells(left, top, right, bottom, CharWidth, LineHeight, TextXLength, TextYLength);
    for (int r = cells.r1; r < cells.r2; ++r) {
        for (int c = cells.c1; c < cells.c2; ++c)
            BackMap[CellIndex(c, r)] = static_cast<unsigned char>(colour);
    }
}

void WinManager::ForgetLines()
{
    LineHistory.Count = 0;
}

void WinManager::ReplayLines()
{
    const sorvi::screen::SurfaceBatch batch(*Surface);
    for (int i = 0; i < LineHistory.Count; ++i) {
        tagGHIST& record = LineHistory.Data[i];
        if (record.kind != sorvi::screen::ShapeLine && record.kind != sorvi::screen::ShapeFrame)
            continue;
        // A styled record is silver from now on.
        if (record.style != 0) {
            record.style = 0;
            record.colour = 8;
        }
        if (record.kind == sorvi::screen::ShapeLine) {
            const PixelPoint line[2] = {{record.x1, record.y1}, {record.x2, record.y2}};
            PaintPolyline(line, 2, record.colour, 0);
        } else {
            const PixelPoint frame[5] = {{record.x1, record.y1},
                                         {record.x2, record.y1},
                                         {record.x2, record.y2},
                                         {record.x1, record.y2},
                                         {record.x1, record.y1}};
            PaintPolyline(frame, 5, record.colour, 0);
        }
    }
}

void WinManager::RefreshLines()
{
    Flush();
    // While a pop-up is saved its pixels stand over the cells: the blanking
    // waits until the last one is restored.
    if (AreaSaved == 0 && (BlankClearedCells() || LinesStale != 0))
        ReplayLines();
    LinesStale = 0;
}

// ---- Shapes in cells ------------------------------------------------------------

int WinManager::DrawBox(int x1, int y1, int x2, int y2, int colour, int style, int fill)
{
    const int cw = CharWidth;
    const int lh = LineHeight;
    const int drawn = DrawShape((x1 - 1) * cw + 3, (y1 - 1) * lh - 1, (x2 - 1) * cw + 3, y2 * lh - 1, colour,
                                sorvi::screen::ShapeFrame, style);
    if (fill != 0)
        return DrawShape((x1 - 1) * cw + 4, (y1 - 1) * lh, (x2 - 1) * cw + 3, y2 * lh - 1, fill,
                         sorvi::screen::ShapeFilledBox, style);
    return drawn;
}

int WinManager::DrawHLine(int x1, int y, int x2, int colour, int style)
{
    const int py = y * LineHeight - 1;
    return DrawShape((x1 - 1) * CharWidth + 3, py, (x2 - 1) * CharWidth + 3, py, colour, sorvi::screen::ShapeLine,
                     style);
}

int WinManager::DrawVLine(int x, int y1, int y2, int colour, int style)
{
    const int px = x == 1 ? 0 : (x - 1) * CharWidth + 3;
    return DrawShape(px, (y1 - 1) * LineHeight - 1, px, y2 * LineHeight - 1, colour, sorvi::screen::ShapeLine, style);
}

int WinManager::DrawColumnRule(int x, int y1, int y2, int colour, int style)
{
    const int px = x * CharWidth + RuleOffset;
    return DrawShape(px, (y1 - 1) * LineHeight - 1, px, y2 * LineHeight - 1, colour, sorvi::screen::ShapeLine, style);
}

int WinManager::DrawBar(int x, int y, int length)
{
    return DrawShape((x - 1) * CharWidth - 1, (y - 1) * LineHeight, (x + length - 1) * CharWidth, y * LineHeight - 1, 0,
                     sorvi::screen::ShapeFilledBox, 0);
}

int WinManager::FillCells(int x, int y, int length, int colour)
{
    return DrawShape((x - 1) * CharWidth, (y - 1) * LineHeight, (x + length - 1) * CharWidth - 1, y * LineHeight - 2,
                     colour, sorvi::screen::ShapeFilledBox, 0);
}

// ---- Pop-up areas ----------------------------------------------------------------

int WinManager::SaveArea(const PopupRect& rect)
{
    Flush();
    AreaSaved = 1;
    // The rectangle plus one column to its right, clipped to the screen.
    const int x1 = std::max(rect.x1, 1);
    const int x2 = std::min(rect.x2 + 1, TextXLength);
    const int y1 = std::max(rect.y1, 1);
    const int y2 = std::min(rect.y2, TextYLength);

    HIDE_PARA area{};
    area.x1 = x1;
    area.y1 = y1;
    area.x2 = x2;
    area.y2 = y2;
    if (x1 <= x2 && y1 <= y2) {
        const std::size_t width = static_cast<std::size_t>(x2 - x1 + 1);
        const std::size_t rows = static_cast<std::size_t>(y2 - y1 + 1);
        const std::size_t size = rows * width * 4; // character, two attribute bytes, background colour
        area.cells.reset(new (std::nothrow) char[size]);
        if (area.cells != nullptr) {
            area.size = static_cast<int>(size);
            char* out = area.cells.get();
            for (int r = y1; r <= y2; ++r) {
                const std::size_t first = CellIndex(x1 - 1, r - 1);
                std::memcpy(out, &CellChars[first], width);
                out += width;
                std::memcpy(out, &CellAttrs[first * 2], width * 2);
                out += width * 2;
                std::memcpy(out, &BackMap[first], width);
                out += width;
            }
        }
        area.left = (x1 - 1) * CharWidth;
        area.top = (y1 - 1) * LineHeight;
        area.right = x2 * CharWidth - 1;
        area.bottom = y2 * LineHeight - 1;
    } else {
        // Nothing of it lies on the screen; the record keeps the pairing of
        // saves and restores.
        area.left = (rect.x1 - 1) * CharWidth;
        area.top = (rect.y1 - 1) * LineHeight;
        area.right = (rect.x2 + 1) * CharWidth - 1;
        area.bottom = rect.y2 * LineHeight - 1;
    }
    SavedAreas.push_back(std::move(area));
    return static_cast<int>(SavedAreas.size()) - 1;
}

void WinManager::RestoreArea(int all)
{
    Flush();
    while (!SavedAreas.empty()) {
        const HIDE_PARA& area = SavedAreas.back();
        if (area.cells != nullptr) {
            const std::size_t width = static_cast<std::size_t>(area.x2 - area.x1 + 1);
            const char* in = area.cells.get();
            for (int r = area.y1; r <= area.y2; ++r) {
                const std::size_t first = CellIndex(area.x1 - 1, r - 1);
                std::memcpy(&CellChars[first], in, width);
                in += width;
                std::memcpy(&CellAttrs[first * 2], in, width * 2);
                in += width * 2;
                std::memcpy(&BackMap[first], in, width);
                in += width;
                // The pop-up still shows there.
                std::fill_n(CellPaint.begin() + static_cast<std::ptrdiff_t>(first), width, CellPaintedOver);
            }
        }
        RepaintRect = {area.left - 2, area.top - 2, area.right + 2, area.bottom + 2};
        SavedAreas.pop_back();
        if (all == 0)
            break;
    }
    if (SavedAreas.empty()) {
        AreaSaved = 0;
        LinesStale = 1;
        RefreshLines();
    }
    RepaintPending = 1;
}

int WinManager::PlacePopup(int width, int height, PopupRect& rect, int margin)
{
    const int outerWidth = width + 2; // a border cell on every side
    const int outerHeight = height + 2;
    const int cx = CursorX + 1;
    const int cy = CursorY + 1;
    int x1 = cx + outerWidth + 3 <= TextXLength - 2 ? cx + 3 : cx - (margin + outerWidth);
    int y1 = cy + outerHeight + 1 < TextYLength - 2 ? cy + 1 : cy - outerHeight;
    if (x1 < 1) {
        if (outerWidth > TextXLength / 2)
            x1 = (TextXLength - outerWidth) / 2;
        if (x1 < 1)
            x1 = 1;
    }
    if (y1 < 1)
        y1 = 1;
    const int x2 = x1 + outerWidth - 1;
    const int y2 = y1 + outerHeight - 1;
    const int index = SaveArea({x1, y1, x2, y2});
    rect = {x1 + 1, y1 + 1, x2 - 1, y2 - 1};
    return index;
}

void WinManager::DrawPopupFrame(const PopupRect& rect, int inset, int colour, int kind)
{
    PaintShape((rect.x1 - 1) * CharWidth - inset, (rect.y1 - 1) * LineHeight - inset, rect.x2 * CharWidth - 1 + inset,
               rect.y2 * LineHeight - 2 + inset, colour, kind, 0);
}

void WinManager::DrawPopupShadow(const PopupRect& rect, int offset, int colour)
{
    const int right = rect.x2 * CharWidth + offset + 4;
    const int bottom = rect.y2 * LineHeight + offset + 5;
    PaintShape(rect.x2 * CharWidth, (rect.y1 - 1) * LineHeight + offset, right, bottom, colour,
               sorvi::screen::ShapeFilledBox, 0);
    PaintShape((rect.x1 - 1) * CharWidth + offset, rect.y2 * LineHeight, right, bottom, colour,
               sorvi::screen::ShapeFilledBox, 0);
}
