#pragma once
// What the window shows of a screen's text, told from the drawing calls its
// recording surface took, to hold against what the cell buffers hold: a
// text run puts its bytes into the cells it was drawn at; a filled rectangle
// wipes the text of every cell whose text band (the font's height below the
// text offset) it touches. A cell where no text was drawn, or whose text
// was wiped, shows a blank.
#include "screen/RecordingSurface.h"
#include "screen/WinManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sorvi::screen::test {

// One string of TextXLength bytes per row of the screen, row 1 first.
inline std::vector<std::string> PaintedRows(const RecordingSurface& surface, const WinManager& screen)
{
    const int cw = screen.CharWidth;
    const int lh = screen.LineHeight;
    const int band = lh - screen.LineSpace;
    const auto columns = static_cast<std::size_t>(screen.TextXLength);
    std::vector<std::string> rows(static_cast<std::size_t>(screen.TextYLength), std::string(columns, ' '));
    for (const SurfaceCall& call : surface.Calls()) {
        if (call.kind == SurfaceCall::Kind::Text) {
            const int row = (call.y - screen.TextOffset) / lh;
            const int column = call.x / cw;
            if (row < 0 || row >= screen.TextYLength || column < 0)
                continue;
            std::string& cells = rows[static_cast<std::size_t>(row)];
            for (std::size_t i = 0; i < call.bytes.size() && column + i < columns; ++i)
                cells[static_cast<std::size_t>(column) + i] = call.bytes[i];
        } else if (call.kind == SurfaceCall::Kind::FillRectangle) {
            const int left = std::min(call.x, call.right);
            const int right = std::max(call.x, call.right);
            const int top = std::min(call.y, call.bottom);
            const int bottom = std::max(call.y, call.bottom);
            for (int row = 0; row < screen.TextYLength; ++row) {
                const int bandTop = row * lh + screen.TextOffset;
                if (top >= bandTop + band || bottom <= bandTop)
                    continue;
                for (int column = 0; column < screen.TextXLength; ++column)
                    if (left < (column + 1) * cw && right > column * cw)
                        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = ' ';
            }
        }
    }
    return rows;
}

} // namespace sorvi::screen::test
