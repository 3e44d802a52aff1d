/*
 * Gives the printer-less device its page geometry. PaperSizeOf looks up the portrait millimetres
 * of a paper code. Metrics turns the current code and orientation into pixels at 600 per inch,
 * with the whole sheet printable. The setters ignore any value those two would not accept, so the
 * device never holds an unknown paper or orientation.
 */
#include "common/canvas/PrintDevice.h"

#include <utility>

namespace sorvi::canvas {

std::optional<PaperSize> PaperSizeOf(int paperCode)
{
    // Only the five listed codes have a size; any other code gives nothing, which is what makes
    // SetPaperCode reject it.
    switch (paperCode) {
    case kPaperA3: return PaperSize{297, 420};
    case kPaperA4: return PaperSize{210, 297};
    case kPaperA5: return PaperSize{148, 210};
    case kPaperB4: return PaperSize{257, 364};
    case kPaperB5: return PaperSize{182, 257};
    default: return std::nullopt;
    }
}

std::optional<DeviceMetrics> PaperPageDevice::Metrics() const
{
    // The setter stores only listed codes and the start value is A4, so the A4 fallback here only
    // guards the lookup.
    PaperSize size = PaperSizeOf(paperCode_).value_or(PaperSize{210, 297});
    if (orientation_ == kLandscape)
        std::swap(size.widthMm, size.heightMm);
    const auto pixels = [](int mm) {
        // Millimetres become pixels as mm × 10 × 600 / 254, computed in 64 bits and truncated: A4
        // portrait gives 210 → 4960 and 297 → 7015.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(mm) * 10 * kPixelsPerInch / 254);
    };
    DeviceMetrics m;
    // Printable size equals paper size and the offsets stay 0, so the whole sheet counts as
    // printable.
    m.horzRes = m.physicalWidth = pixels(size.widthMm);
    m.vertRes = m.physicalHeight = pixels(size.heightMm);
    m.logPixelsX = m.logPixelsY = kPixelsPerInch;
    return m;
}

void PaperPageDevice::SetPaperCode(int paperCode)
{
    if (PaperSizeOf(paperCode))
        paperCode_ = paperCode;
}

void PaperPageDevice::SetOrientation(int orientation)
{
    if (orientation == kPortrait || orientation == kLandscape)
        orientation_ = orientation;
}

} // namespace sorvi::canvas
