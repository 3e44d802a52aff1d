#pragma once
// A drawing surface that records every call instead of painting, for tests
// and headless runs. Its screen font has fixed metrics.
#include "screen/ScreenSurface.h"

#include <string>
#include <vector>

namespace sorvi::screen {

struct SurfaceCall {
    enum class Kind { Font, BackBuffer, TextColour, TextBackground, Text, Polyline, FillRectangle, CopyToWindow };
    Kind kind{};
    int x = 0; // text position, or left of a rectangle
    int y = 0; // text position, or top of a rectangle
    int right = 0;
    int bottom = 0;
    std::string bytes;              // text
    std::vector<PixelPoint> points; // polyline
    Rgb colour{};                   // text colour, background, line or fill
    bool toWindow = false;
};

class RecordingSurface : public ScreenSurface {
public:
    // A font whose average character is charWidth pixels wide and height
    // pixels high (a screen with line spacing 4 then has rows of height + 4).
    explicit RecordingSurface(int charWidth = 8, int height = 16);

    FontMetrics CreateScreenFont(int pixelHeight) override;
    void CreateBackBuffer(int width, int height) override;
    void SetTextColour(Rgb colour) override;
    void SetTextBackground(Rgb colour) override;
    void DrawText(int x, int y, std::string_view bytes, bool toWindow) override;
    void DrawPolyline(const PixelPoint* points, int count, Rgb colour, bool toWindow) override;
    void FillRectangle(int left, int top, int right, int bottom, Rgb colour, bool toWindow) override;
    void CopyToWindow(int left, int top, int right, int bottom) override;

    // Every call so far, in order.
    const std::vector<SurfaceCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<SurfaceCall> CallsOf(SurfaceCall::Kind kind) const;
    int CountOf(SurfaceCall::Kind kind) const;
    void Forget() { calls_.clear(); }

    int FontHeightAsked() const { return fontHeightAsked_; }

private:
    int charWidth_;
    int height_;
    int fontHeightAsked_ = 0;
    std::vector<SurfaceCall> calls_;
};

} // namespace sorvi::screen
