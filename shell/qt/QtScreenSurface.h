#pragma once
// The drawing surface of a character-cell screen on Qt: a QImage back buffer
// and a notice to the window to repaint the rectangle that changed. The
// document thread's drawing calls are kept, in their order, under a mutex;
// the user-interface thread draws them on the back buffer before it takes
// the changed rectangle or paints. So the screen font's glyphs are made by
// the one font engine of that thread, which the function-key buttons use
// too, and the font file is mapped into memory once rather than once per
// thread that draws with it.
//
// The screen font is 「ＭＳ ゴシック」 through the font substitution table:
// IPAGothic, whose half-width characters are one cell
// (half the font height) wide and full-width ones exactly two. Without it a
// monospace font stands in; the cells keep their size and each character is
// drawn at its own cell, so the screen's arithmetic holds with any font. The
// byte 0x5C is drawn as the yen sign.
#include "screen/ScreenSurface.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPolygon>
#include <QRect>

#include <mutex>
#include <string>
#include <vector>

class QPainter;

namespace sorvi::shellqt {

class QtScreenSurface final : public QObject, public sorvi::screen::ScreenSurface {
    Q_OBJECT

public:
    QtScreenSurface() = default;

    sorvi::screen::FontMetrics CreateScreenFont(int pixelHeight) override;
    void CreateBackBuffer(int width, int height) override;
    void SetTextColour(sorvi::screen::Rgb colour) override;
    void SetTextBackground(sorvi::screen::Rgb colour) override;
    void DrawText(int x, int y, std::string_view bytes, bool toWindow) override;
    void DrawPolyline(const sorvi::screen::PixelPoint* points, int count, sorvi::screen::Rgb colour,
                      bool toWindow) override;
    void FillRectangle(int left, int top, int right, int bottom, sorvi::screen::Rgb colour, bool toWindow) override;
    void CopyToWindow(int left, int top, int right, int bottom) override;

    // User-interface thread: draws the drawing calls kept so far, then
    // paints the back buffer's part within rect.
    void Paint(QPainter& painter, const QRect& rect);
    // User-interface thread: draws the drawing calls kept so far; the
    // rectangle changed since the last call, emptied by the call.
    QRect TakeChanged();
    // The screen font and the pixel size of a cell.
    QFont Font() const;
    int CellWidth() const;
    int CellHeight() const;

signals:
    // Part of the window must be repainted, or many drawing calls wait to
    // be drawn (TakeChanged draws them and tells which part). Raised on the
    // drawing thread, at most once until TakeChanged is called.
    void Changed();

public:
    // Drawing calls kept before the window is told even though none of them
    // shows on the window yet, so that they never pile up.
    static constexpr std::size_t kDrawAfter = 4096;
    // Drawing calls kept at most: while the window's thread does not come
    // (it waits for something), the drawing thread draws them itself, so
    // that the memory they take stays bounded.
    static constexpr std::size_t kKeepAtMost = 16384;

    // The drawing calls kept and not yet drawn.
    std::size_t Waiting() const;

private:
    // One kept drawing call with the colours in force when it was made.
    struct Drawing {
        enum class Kind { Text, Polyline, Fill } kind = Kind::Fill;
        QRect rect;        // text: the run; fill: the rectangle
        std::string bytes; // text: the Shift-JIS bytes
        QPolygon points;   // polyline
        QColor colour;     // text: the text colour; else the line or fill colour
        QColor background; // text: the background
    };

    // Keeps the drawing call; the area it marks changed when toWindow is
    // set; tells the window when it must come.
    void Keep(Drawing&& drawing, bool toWindow);
    // Keep with the mutex held; true when the window must be told.
    bool KeepLocked(Drawing&& drawing, bool toWindow);
    // Draws the kept calls on the back buffer (mutex held).
    void DrawKept();
    void DrawTextNow(const Drawing& drawing);

    // Adds the rectangle to what the window must repaint; true when the
    // window must be told (called with the mutex held).
    bool MarkChanged(const QRect& rect);
    void Notify(bool needed);

    mutable std::mutex mutex_;
    QImage image_;
    std::vector<Drawing> kept_;
    QFont font_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int ascent_ = -1; // measured where the glyphs are drawn; -1 until then
    QColor text_{Qt::black};
    QColor background_{Qt::white};
    QRect changed_;
    bool notified_ = false;
};

} // namespace sorvi::shellqt
