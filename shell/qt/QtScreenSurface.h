#pragma once
// The drawing surface of a character-cell screen on Qt. The document
// thread's drawing calls are kept, in their order, under a mutex; the
// window draws them straight onto itself in its paint events, on the
// user-interface thread. So the screen font's glyphs are made by the one
// font engine of that thread, which the function-key buttons use too, and
// the font file is mapped into memory once rather than once per thread that
// draws with it. No picture of the screen is kept beside the window's own
// (a back buffer as large as the screen): a call whose every pixel later
// calls draw over is forgotten, so the calls kept stay about one screen's
// worth, and drawn again in their order they give the window any part of
// the screen, pixel for pixel, whenever it needs it (shown again, uncovered,
// grabbed).
//
// The screen font is 「ＭＳ ゴシック」 through the font substitution table:
// IPAGothic, whose half-width characters are one cell
// (half the font height) wide and full-width ones exactly two. Without it a
// monospace font stands in; the cells keep their size and each character is
// drawn at its own cell, so the screen's arithmetic holds with any font. The
// byte 0x5C is drawn as the yen sign.
#include "screen/ScreenSurface.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
    // The calls between them take the mutex once, and the window is told
    // at the end.
    void BeginBatch() override;
    void EndBatch() override;

    // User-interface thread: paints the screen's part within the region:
    // white, then the drawing calls kept, in their order.
    void Paint(QPainter& painter, const QRegion& region);
    // User-interface thread: what the window must repaint to show the
    // rectangle changed since the last call: the parts of it drawn on since
    // they were last asked for (the rest the window shows as it is).
    // Empties the changed rectangle.
    QRegion TakeChanged();
    // The screen font and the pixel size of a cell.
    QFont Font() const;
    int CellWidth() const;
    int CellHeight() const;

signals:
    // Part of the window must be repainted. Raised on the drawing thread, at
    // most once until TakeChanged is called.
    void Changed();

public:
    // Drawing calls kept at least before the calls drawn over are looked
    // for and forgotten; after that, twice as many as were left.
    static constexpr std::size_t kForgetAfter = 1024;

    // The drawing calls kept.
    std::size_t Kept() const;

private:
    // One kept drawing call with the colours in force when it was made.
    // Its text or points lie in the surface's payload (texts_, points_).
    struct Drawing {
        enum class Kind { Text, Polyline, Fill } kind = Kind::Fill;
        QRect rect;               // text: the run; fill: the rectangle; polyline: the points' bounds
        std::uint32_t at = 0;     // text: its first byte in texts_; polyline: its first point in points_
        std::uint32_t size = 0;   // the bytes or points
        QRgb colour = 0;          // text: the text colour; else the line or fill colour
        QRgb background = 0;      // text: the background
        std::uint64_t number = 0; // counts the calls kept, in their order
    };

    std::string_view BytesOf(const Drawing& drawing) const;
    std::span<const QPoint> PointsOf(const Drawing& drawing) const;
    // Whether the two calls draw the same pixels.
    bool SameAs(const Drawing& one, const Drawing& other) const;
    std::uint64_t Hash(const Drawing& drawing) const;

    // Keeps the drawing call with its text bytes or points; the area it
    // marks changed when toWindow is set; tells the window when it must
    // come (at the end of a batch, within one).
    void Keep(Drawing& drawing, std::string_view bytes, std::span<const QPoint> points, bool toWindow);
    // Keep with the mutex held; true when the window must be told.
    bool KeepLocked(Drawing& drawing, std::string_view bytes, std::span<const QPoint> points, bool toWindow);
    // Moves the payload of the calls kept to the front of fresh buffers
    // (mutex held).
    void CompactPayload();
    // Forgets the kept calls that later ones draw over (mutex held).
    void ForgetDrawnOver();
    // For each of the kept calls given by their indices, whether it still
    // shows within area (mutex held).
    std::vector<bool> ShowingWithin(const std::vector<std::size_t>& calls, const QRect& area) const;
    // Draws the kept calls that show within area (mutex held).
    void DrawKept(QPainter& painter, const QRect& area);
    void DrawTextCall(QPainter& painter, const Drawing& drawing, const QRect& area);

    // Adds the rectangle to what the window must repaint; true when the
    // window must be told (called with the mutex held).
    bool MarkChanged(const QRect& rect);
    // Adds the rectangle to the pixels drawn on and not yet asked for
    // (mutex held).
    void MarkDrawnOn(const QRect& rect);
    // Marks the pixels the call changes as drawn on: where an earlier call
    // that draws the same pixels was drawn, only where calls after it drew
    // (mutex held).
    void MarkChangedPixels(const Drawing& drawing);
    void Notify(bool needed);

    // A drawing-thread call's hold on the mutex: none within a batch,
    // which holds it already.
    std::unique_lock<std::mutex> Lock();

    mutable std::mutex mutex_;
    QRect screen_{0, 0, 1, 1}; // the screen's pixels
    std::vector<Drawing> kept_;
    // The texts and points of the calls kept, one after the other; the
    // spares take them when the calls drawn over are forgotten. All keep
    // their room, so that keeping a call allocates nothing once they grew.
    std::vector<char> texts_;
    std::vector<QPoint> points_;
    std::vector<char> spareTexts_;
    std::vector<QPoint> sparePoints_;
    // Drawing thread only: a batch holds the mutex; the window is told
    // at its end when a call of it must tell it.
    std::unique_lock<std::mutex> batch_;
    int batchDepth_ = 0;
    bool notifyAfterBatch_ = false;
    std::size_t forgetAt_ = kForgetAfter;
    QFont font_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int ascent_ = -1; // measured where the glyphs are drawn; -1 until then
    // The screen font's advance of each character drawn, measured once.
    std::unordered_map<char16_t, int> advances_;
    // The colours of the text drawn next (drawing thread only).
    QRgb text_ = qRgb(0, 0, 0);
    QRgb background_ = qRgb(255, 255, 255);
    QRect changed_;
    bool notified_ = false;
    // The pixels drawn on since they were last asked for, a band of
    // kBandHeight pixel rows at a time: the left and right end of what was
    // drawn in the band (none while they are equal).
    static constexpr int kBandHeight = 4;
    std::vector<std::pair<int, int>> drawnOn_{{0, 0}};
    // The number of the last call kept of each call's hash.
    std::unordered_map<std::uint64_t, std::uint64_t> lastOfHash_;
    std::uint64_t nextNumber_ = 1;
};

} // namespace sorvi::shellqt
