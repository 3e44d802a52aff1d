#pragma once
// The drawing surface of a character-cell screen on Qt: a QImage back buffer
// that the document thread paints under a mutex, and a notice to the window
// to repaint the rectangle that changed.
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
#include <QRect>

#include <mutex>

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

    // User-interface thread: paints the back buffer's part within rect.
    void Paint(QPainter& painter, const QRect& rect) const;
    // The rectangle changed since the last call, emptied by the call.
    QRect TakeChanged();
    // The screen font and the pixel size of a cell.
    QFont Font() const;
    int CellWidth() const;
    int CellHeight() const;

signals:
    // Part of the window must be repainted (TakeChanged tells which). Raised
    // on the drawing thread, at most once until TakeChanged is called.
    void Changed();

private:
    // Adds the rectangle to what the window must repaint; true when the
    // window must be told (called with the mutex held).
    bool MarkChanged(const QRect& rect);
    void Notify(bool needed);

    mutable std::mutex mutex_;
    QImage image_;
    QFont font_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int ascent_ = 0;
    QColor text_{Qt::black};
    QColor background_{Qt::white};
    QRect changed_;
    bool notified_ = false;
};

} // namespace sorvi::shellqt
