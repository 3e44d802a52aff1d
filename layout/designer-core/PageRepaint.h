#pragma once
// The repaint of the designer's page: a region of the canvas is filled
// white, the objects that reach into it are drawn over it in z-order, and
// the paper frame is drawn on top.
#include "layout/model/LayoutDocument.h"
#include "layout/model/LayoutDraw.h"

#include <cstdint>

// Repaints the region left .. right, top .. bottom (canvas pixels) of the
// document's current page on the screen context's canvas at zoom divisor d.
// Nothing for a region without width. Afterwards the canvas pen is 1 pixel
// wide and dotted, ready for the next rubber band.
void RedrawRegion(LayoutDocument& document, const LayoutDrawContext& screen, std::int32_t divisor, std::int32_t left,
                  std::int32_t top, std::int32_t right, std::int32_t bottom);
