#pragma once
// The designer's print of a layout's pages on a print device: each chosen
// page that has live objects becomes one printed page, its objects drawn in
// ascending z-order at the margins on the paper; the document is begun
// before the first printed page, and not at all when every chosen page is
// empty.
#include "common/canvas/PrintDevice.h"
#include "layout/model/LayoutDocument.h"

enum class LayoutPrintOutcome {
    Printed,        // pages were printed and the document ended
    NothingPrinted, // every chosen page was empty: no document
    NoPrinter,      // the device gave no metrics or no page to draw on
};

struct LayoutPrintResult {
    LayoutPrintOutcome outcome = LayoutPrintOutcome::NothingPrinted;
    int pages = 0; // pages printed
};

// Prints the layout pages first to last (0 cover, 1 breakdown) with the
// paper and orientation already set on the device.
LayoutPrintResult PrintLayoutPages(const LayoutDocument& document, sorvi::canvas::PrintDevice& device, int firstPage,
                                   int lastPage);
