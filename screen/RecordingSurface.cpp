/*
 * Records each drawing call as a fixed-size Record, and copies any text bytes or points into the
 * shared payload_ buffer. Add appends a record, and AddPayload puts the bytes at the buffer's end
 * and notes their offset and size. A record therefore finds its payload by position, not by
 * pointer, and stays valid while the buffer grows. Whole rebuilds a SurfaceCall from a record and
 * its payload. Calls caches the rebuilt calls in calls_, CallsOf and CountOf read records_
 * directly, and Forget clears all three.
 */
#include "screen/RecordingSurface.h"

#include <algorithm>
#include <cstring>

namespace sorvi::screen {

RecordingSurface::RecordingSurface(int charWidth, int height) : charWidth_(charWidth), height_(height)
{
}

RecordingSurface::Record& RecordingSurface::Add(SurfaceCall::Kind kind)
{
    // The returned reference is good only until the next Add, because emplace_back may reallocate
    // records_. Each method fills its record before it adds another.
    Record& record = records_.emplace_back();
    record.kind = kind;
    return record;
}

void RecordingSurface::AddPayload(Record& record, const void* data, std::size_t size)
{
    // The offset is the buffer's size before it grows, so it still holds after a resize moves the
    // bytes.
    record.payloadAt = static_cast<std::uint32_t>(payload_.size());
    record.payloadSize = static_cast<std::uint32_t>(size);
    payload_.resize(payload_.size() + size);
    // Skipping the copy for zero bytes keeps the data pointer of an empty text away from memcpy.
    if (size > 0)
        std::memcpy(payload_.data() + record.payloadAt, data, size);
}

FontMetrics RecordingSurface::CreateScreenFont(int pixelHeight)
{
    fontHeightAsked_ = pixelHeight;
    // The asked height is stored in the record's bottom field. The returned metrics are always the
    // fixed ones from the constructor, whatever height was asked.
    Add(SurfaceCall::Kind::Font).bottom = pixelHeight;
    return {charWidth_, height_};
}

void RecordingSurface::CreateBackBuffer(int width, int height)
{
    Record& record = Add(SurfaceCall::Kind::BackBuffer);
    record.right = width;
    record.bottom = height;
    record.colour = {255, 255, 255};
}

void RecordingSurface::SetTextColour(Rgb colour)
{
    Add(SurfaceCall::Kind::TextColour).colour = colour;
}

void RecordingSurface::SetTextBackground(Rgb colour)
{
    Add(SurfaceCall::Kind::TextBackground).colour = colour;
}

void RecordingSurface::DrawText(int x, int y, std::string_view bytes, bool toWindow)
{
    Record& record = Add(SurfaceCall::Kind::Text);
    record.x = x;
    record.y = y;
    record.toWindow = toWindow;
    AddPayload(record, bytes.data(), bytes.size());
}

void RecordingSurface::DrawPolyline(const PixelPoint* points, int count, Rgb colour, bool toWindow)
{
    Record& record = Add(SurfaceCall::Kind::Polyline);
    record.colour = colour;
    record.toWindow = toWindow;
    // A polyline with no points records no payload, so its payloadSize stays 0 and Whole gives it
    // no points.
    if (count > 0)
        AddPayload(record, points, static_cast<std::size_t>(count) * sizeof(PixelPoint));
}

void RecordingSurface::FillRectangle(int left, int top, int right, int bottom, Rgb colour, bool toWindow)
{
    Record& record = Add(SurfaceCall::Kind::FillRectangle);
    record.x = left;
    record.y = top;
    record.right = right;
    record.bottom = bottom;
    record.colour = colour;
    record.toWindow = toWindow;
}

void RecordingSurface::CopyToWindow(int left, int top, int right, int bottom)
{
    Record& record = Add(SurfaceCall::Kind::CopyToWindow);
    record.x = left;
    record.y = top;
    record.right = right;
    record.bottom = bottom;
}

SurfaceCall RecordingSurface::Whole(const Record& record) const
{
    SurfaceCall call;
    call.kind = record.kind;
    call.x = record.x;
    call.y = record.y;
    call.right = record.right;
    call.bottom = record.bottom;
    call.colour = record.colour;
    call.toWindow = record.toWindow;
    const char* payload = payload_.data() + record.payloadAt;
    if (record.kind == SurfaceCall::Kind::Text) {
        call.bytes.assign(payload, record.payloadSize);
    } else if (record.kind == SurfaceCall::Kind::Polyline) {
        // The number of points is the payload's byte count divided by sizeof(PixelPoint).
        call.points.resize(record.payloadSize / sizeof(PixelPoint));
        if (!call.points.empty())
            std::memcpy(call.points.data(), payload, record.payloadSize);
    }
    return call;
}

const std::vector<SurfaceCall>& RecordingSurface::Calls() const
{
    calls_.reserve(records_.size());
    // Only records added since the last call are made whole, starting at calls_.size(), and
    // earlier entries are reused. Forget clears calls_ together with records_ so that the two stay
    // aligned.
    for (std::size_t i = calls_.size(); i < records_.size(); ++i)
        calls_.push_back(Whole(records_[i]));
    return calls_;
}

void RecordingSurface::Forget()
{
    // clear keeps each vector's capacity, so later recording reuses the room it already has.
    records_.clear();
    payload_.clear();
    calls_.clear();
}

std::vector<SurfaceCall> RecordingSurface::CallsOf(SurfaceCall::Kind kind) const
{
    std::vector<SurfaceCall> out;
    // Each call of CallsOf makes fresh SurfaceCalls rather than reading the calls_ cache.
    for (const Record& record : records_) {
        if (record.kind == kind)
            out.push_back(Whole(record));
    }
    return out;
}

int RecordingSurface::CountOf(SurfaceCall::Kind kind) const
{
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [kind](const Record& r) { return r.kind == kind; }));
}

} // namespace sorvi::screen
