#pragma once
// A drawing surface that records every call instead of painting, for tests
// and headless runs. Its screen font has fixed metrics.
//
// The calls are recorded as fixed-size records and their texts and points
// in one byte buffer beside them; both keep their room when the calls are
// forgotten, so that recording a call allocates nothing once they have
// grown. The calls are made whole (SurfaceCall) only when they are asked
// for.
#include "screen/ScreenSurface.h"

#include <cstdint>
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
    const std::vector<SurfaceCall>& Calls() const;
    // The calls of one kind, in order.
    std::vector<SurfaceCall> CallsOf(SurfaceCall::Kind kind) const;
    int CountOf(SurfaceCall::Kind kind) const;
    void Forget();

    int FontHeightAsked() const { return fontHeightAsked_; }

private:
    // One call as recorded: its text or points are the payload's bytes
    // [payloadAt, payloadAt + payloadSize).
    struct Record {
        SurfaceCall::Kind kind{};
        bool toWindow = false;
        Rgb colour{};
        int x = 0;
        int y = 0;
        int right = 0;
        int bottom = 0;
        std::uint32_t payloadAt = 0;
        std::uint32_t payloadSize = 0;
    };

    Record& Add(SurfaceCall::Kind kind);
    void AddPayload(Record& record, const void* data, std::size_t size);
    SurfaceCall Whole(const Record& record) const;

    int charWidth_;
    int height_;
    int fontHeightAsked_ = 0;
    std::vector<Record> records_;
    std::vector<char> payload_;
    // The first calls of records_ made whole, as Calls asked for them.
    mutable std::vector<SurfaceCall> calls_;
};

} // namespace sorvi::screen
