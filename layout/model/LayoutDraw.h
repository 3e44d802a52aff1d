#pragma once
// The target of the drawing of layout objects: a canvas, the page offset and
// the resolution. The designer fills it for its canvas at the zoom and for
// the printer; the estimating program for the printer and the preview.
#include "common/canvas/Canvas.h"
#include "layout/model/LayoutHeader.h"

#include <cstdint>

struct LayoutDrawContext {
    std::int32_t reserved1 = 0;
    sorvi::canvas::Canvas* canvas = nullptr;
    std::int32_t reserved2 = 0;
    // 0.1 mm, added to every position when the caller applies the offset.
    std::int32_t pageOffsetX = 0;
    std::int32_t pageOffsetY = 0;
    // Font heights follow y, pen widths x.
    std::int32_t pixelsPerInchX = 0;
    std::int32_t pixelsPerInchY = 0;
    // Device pixels per 0.1 mm.
    double scaleX = 0;
    double scaleY = 0;
};

// The designer's canvas at zoom divisor d (2 to 5): 254 / d pixels per inch
// (truncated: 127, 84, 63, 50), exactly 1 / d pixels per 0.1 mm, and the
// header's margins as the page offset, which the canvas does not apply.
LayoutDrawContext ScreenDrawContext(sorvi::canvas::Canvas* canvas, std::int32_t divisor, const LayoutHeader& header);

// A printer page: the device's pixels per inch, ppi / 254 pixels per 0.1 mm,
// and as page offset each margin less the physical offset of the printable
// area (device pixels) in 0.1 mm, truncated.
LayoutDrawContext PrinterDrawContext(sorvi::canvas::Canvas* canvas, std::int32_t pixelsPerInchX,
                                     std::int32_t pixelsPerInchY, std::int32_t physicalOffsetX,
                                     std::int32_t physicalOffsetY, const LayoutHeader& header);
