#include "screen/RecordingSurface.h"

#include <algorithm>

namespace sorvi::screen {

RecordingSurface::RecordingSurface(int charWidth, int height) : charWidth_(charWidth), height_(height)
{
}

FontMetrics RecordingSurface::CreateScreenFont(int pixelHeight)
{
    fontHeightAsked_ = pixelHeight;
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::Font;
    call.bottom = pixelHeight;
    calls_.push_back(call);
    return {charWidth_, height_};
}

void RecordingSurface::CreateBackBuffer(int width, int height)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::BackBuffer;
    call.right = width;
    call.bottom = height;
    call.colour = {255, 255, 255};
    calls_.push_back(call);
}

void RecordingSurface::SetTextColour(Rgb colour)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::TextColour;
    call.colour = colour;
    calls_.push_back(call);
}

void RecordingSurface::SetTextBackground(Rgb colour)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::TextBackground;
    call.colour = colour;
    calls_.push_back(call);
}

void RecordingSurface::DrawText(int x, int y, std::string_view bytes, bool toWindow)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::Text;
    call.x = x;
    call.y = y;
    call.bytes.assign(bytes);
    call.toWindow = toWindow;
    calls_.push_back(std::move(call));
}

void RecordingSurface::DrawPolyline(const PixelPoint* points, int count, Rgb colour, bool toWindow)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::Polyline;
    if (count > 0)
        call.points.assign(points, points + count);
    call.colour = colour;
    call.toWindow = toWindow;
    calls_.push_back(std::move(call));
}

void RecordingSurface::FillRectangle(int left, int top, int right, int bottom, Rgb colour, bool toWindow)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::FillRectangle;
    call.x = left;
    call.y = top;
    call.right = right;
    call.bottom = bottom;
    call.colour = colour;
    call.toWindow = toWindow;
    calls_.push_back(call);
}

void RecordingSurface::CopyToWindow(int left, int top, int right, int bottom)
{
    SurfaceCall call;
    call.kind = SurfaceCall::Kind::CopyToWindow;
    call.x = left;
    call.y = top;
    call.right = right;
    call.bottom = bottom;
    calls_.push_back(call);
}

std::vector<SurfaceCall> RecordingSurface::CallsOf(SurfaceCall::Kind kind) const
{
    std::vector<SurfaceCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [kind](const SurfaceCall& c) { return c.kind == kind; });
    return out;
}

int RecordingSurface::CountOf(SurfaceCall::Kind kind) const
{
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const SurfaceCall& c) { return c.kind == kind; }));
}

} // namespace sorvi::screen
