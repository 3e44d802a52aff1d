#pragma once
// The window's pixels, rebuilt from the drawing calls a recording surface
// took, as the Qt surface paints them: a filled rectangle covers
// [left, right) x [top, bottom); a text run fills its cells' text band (the
// font's height from the text position) with the text background and leaves
// its glyphs' ink out, but remembers, cell by cell, the byte drawn and
// which text colour stood over which background; a polyline is one pixel wide and takes both ends of
// each segment.
#include "screen/RecordingSurface.h"
#include "screen/WinManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace sorvi::screen::test {

class PaintedPixels {
public:
    // The byte a text cell was last drawn with, and its colours.
    struct TextCell {
        char byte = ' ';
        Rgb fore{};
        Rgb back{};
    };

    PaintedPixels(const RecordingSurface& surface, const WinManager& screen)
        : width_(screen.PixelWidth), height_(screen.PixelHeight), columns_(screen.TextXLength),
          pixels_(static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0))),
          cells_(static_cast<std::size_t>(std::max(screen.TextXLength, 0)) *
                 static_cast<std::size_t>(std::max(screen.TextYLength, 0)))
    {
        const int cw = screen.CharWidth;
        const int lh = screen.LineHeight;
        const int band = lh - screen.LineSpace;
        Rgb fore{};
        Rgb back{};
        for (const SurfaceCall& call : surface.Calls()) {
            switch (call.kind) {
            case SurfaceCall::Kind::BackBuffer: Fill(0, 0, call.right, call.bottom, call.colour); break;
            case SurfaceCall::Kind::TextColour: fore = call.colour; break;
            case SurfaceCall::Kind::TextBackground: back = call.colour; break;
            case SurfaceCall::Kind::FillRectangle:
                Fill(call.x, call.y, call.right, call.bottom, call.colour);
                WipeText(call, screen);
                break;
            case SurfaceCall::Kind::Polyline:
                for (std::size_t i = 0; i + 1 < call.points.size(); ++i)
                    Line(call.points[i], call.points[i + 1], call.colour);
                if (call.points.size() == 1)
                    Set(call.points[0].x, call.points[0].y, call.colour);
                break;
            case SurfaceCall::Kind::Text: {
                const int length = static_cast<int>(call.bytes.size());
                Fill(call.x, call.y, call.x + length * cw, call.y + band, back);
                const int row = (call.y - screen.TextOffset) / lh;
                for (int i = 0; i < length; ++i) {
                    const int column = call.x / cw + i;
                    if (row >= 0 && row < screen.TextYLength && column >= 0 && column < columns_)
                        cells_[static_cast<std::size_t>(row * columns_ + column)] = {
                            call.bytes[static_cast<std::size_t>(i)], fore, back};
                }
                break;
            }
            default: break;
            }
        }
    }

    Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

    // The 1-based cell's last text colours.
    TextCell Cell(int column, int line) const
    {
        return cells_[static_cast<std::size_t>((line - 1) * columns_ + column - 1)];
    }

    // The pixels [left, right) of the row y that are the colour.
    int CountOf(int left, int right, int y, Rgb colour) const
    {
        int count = 0;
        for (int x = left; x < right; ++x)
            count += At(x, y) == colour ? 1 : 0;
        return count;
    }

private:
    // A filled rectangle wipes the text of every cell whose text band it
    // touches.
    void WipeText(const SurfaceCall& call, const WinManager& screen)
    {
        const int cw = screen.CharWidth;
        const int lh = screen.LineHeight;
        const int band = lh - screen.LineSpace;
        for (int row = 0; row < screen.TextYLength; ++row) {
            const int bandTop = row * lh + screen.TextOffset;
            if (std::min(call.y, call.bottom) >= bandTop + band || std::max(call.y, call.bottom) <= bandTop)
                continue;
            for (int column = 0; column < columns_; ++column)
                if (std::min(call.x, call.right) < (column + 1) * cw && std::max(call.x, call.right) > column * cw)
                    cells_[static_cast<std::size_t>(row * columns_ + column)].byte = ' ';
        }
    }

    void Set(int x, int y, Rgb colour)
    {
        if (x >= 0 && x < width_ && y >= 0 && y < height_)
            pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
    }

    void Fill(int left, int top, int right, int bottom, Rgb colour)
    {
        for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width_); ++x)
                pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
    }

    // Bresenham, both ends included.
    void Line(PixelPoint from, PixelPoint to, Rgb colour)
    {
        int x = from.x;
        int y = from.y;
        const int dx = std::abs(to.x - x);
        const int dy = -std::abs(to.y - y);
        const int sx = x < to.x ? 1 : -1;
        const int sy = y < to.y ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            Set(x, y, colour);
            if (x == to.x && y == to.y)
                break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    int width_;
    int height_;
    int columns_;
    std::vector<Rgb> pixels_;
    std::vector<TextCell> cells_;
};

} // namespace sorvi::screen::test
