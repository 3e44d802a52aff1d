/*
 * Prints the layout pages from firstPage to lastPage on one print device as a single document.
 * Pages that have no live objects are skipped and not counted. The first printed page opens the
 * document and each later one asks for a new page. Objects are drawn in zOrder; the stable sort
 * keeps id order among equal zOrders.
 */
#include "layout/designer-core/LayoutPrinting.h"

#include "layout/model/LayoutDraw.h"

#include <algorithm>
#include <vector>

LayoutPrintResult PrintLayoutPages(const LayoutDocument& document, sorvi::canvas::PrintDevice& device, int firstPage,
                                   int lastPage)
{
    LayoutPrintResult result;
    const std::optional<sorvi::canvas::DeviceMetrics> metrics = device.Metrics();
    // Without device metrics nothing is started, and the result reports no printer.
    if (!metrics) {
        result.outcome = LayoutPrintOutcome::NoPrinter;
        return result;
    }
    for (int page = firstPage; page <= lastPage; ++page) {
        std::vector<const EstimFormData*> objects;
        for (int id = 0; id < document.SlotCount(); ++id) {
            const EstimFormData* o = document.Object(id);
            if (o->live != 0 && o->page == page)
                objects.push_back(o);
        }
        if (objects.empty())
            continue;
        std::stable_sort(objects.begin(), objects.end(),
                         [](const EstimFormData* a, const EstimFormData* b) { return a->zOrder < b->zOrder; });
        sorvi::canvas::Canvas* canvas = result.pages == 0 ? device.BeginDocument() : device.NewPage();
        if (canvas == nullptr) {
            // A document that was already begun is closed before the failure is returned; pages
            // counted so far stay in the result.
            if (result.pages > 0)
                device.EndDocument();
            result.outcome = LayoutPrintOutcome::NoPrinter;
            return result;
        }
        const LayoutDrawContext context =
            PrinterDrawContext(canvas, metrics->logPixelsX, metrics->logPixelsY, metrics->physicalOffsetX,
                               metrics->physicalOffsetY, document.header);
        for (const EstimFormData* o : objects)
            o->Draw(context, true);
        ++result.pages;
    }
    // When no page had objects, no document was begun and the outcome keeps its initial value.
    if (result.pages > 0) {
        device.EndDocument();
        result.outcome = LayoutPrintOutcome::Printed;
    }
    return result;
}
