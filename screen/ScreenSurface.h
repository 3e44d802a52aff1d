#pragma once
// What a character-cell screen draws on: a back-buffer image of the screen's
// pixel size and the window that shows it. The document thread draws; the
// window repaints itself from the back buffer. Every drawing call draws on
// the back buffer and, when toWindow is set, shows the change on the window
// at once (a screen that defers drawing copies the buffer later). A surface
// may keep the drawing calls instead of the buffer's pixels, as long as the
// window shows what the buffer would hold.
#include "screen/ScreenPalette.h"

#include <string_view>

namespace sorvi::screen {

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Average character width and height of the screen font, in pixels.
struct FontMetrics {
    int averageCharWidth = 0;
    int height = 0;
};

class ScreenSurface {
public:
    virtual ~ScreenSurface() = default;

    // Makes the screen font with the given pixel height and measures it. The
    // font's full-width glyphs must be exactly two average widths wide.
    virtual FontMetrics CreateScreenFont(int pixelHeight) = 0;

    // Makes the back buffer of width x height pixels, filled white.
    virtual void CreateBackBuffer(int width, int height) = 0;

    // Colours of the text drawn next.
    virtual void SetTextColour(Rgb colour) = 0;
    virtual void SetTextBackground(Rgb colour) = 0;

    // Shift-JIS bytes in the screen font with an opaque background, the top
    // left corner of the first cell at (x, y).
    virtual void DrawText(int x, int y, std::string_view bytes, bool toWindow) = 0;

    // A solid line one pixel wide through the points.
    virtual void DrawPolyline(const PixelPoint* points, int count, Rgb colour, bool toWindow) = 0;

    // A filled rectangle with an outline of the same colour, covering the
    // pixels from (left, top) up to but not including (right, bottom).
    virtual void FillRectangle(int left, int top, int right, int bottom, Rgb colour, bool toWindow) = 0;

    // Copies the pixel rectangle from the back buffer to the window.
    virtual void CopyToWindow(int left, int top, int right, int bottom) = 0;

    // The calls between BeginBatch and EndBatch come one right after the
    // other from the drawing thread, which calls nothing else meanwhile: a
    // surface that the window reads on its own thread may lock itself once
    // for them all. A batch within a batch belongs to the outer one.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

// A batch of drawing calls on the surface for the scope's life.
class SurfaceBatch {
public:
    explicit SurfaceBatch(ScreenSurface& surface) : surface_(surface) { surface_.BeginBatch(); }
    ~SurfaceBatch() { surface_.EndBatch(); }
    SurfaceBatch(const SurfaceBatch&) = delete;
    SurfaceBatch& operator=(const SurfaceBatch&) = delete;

private:
    ScreenSurface& surface_;
};

} // namespace sorvi::screen
