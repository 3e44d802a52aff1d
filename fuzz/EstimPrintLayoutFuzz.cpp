// Any bytes as the layout of an estimate print: the layout's row lines are
// counted and a small estimate (a group, a unit-price breakdown, a total
// row) is ordered, cut into pages and packed. No crash; every printed line
// lies on a page within the page count, at a line that is not negative; no
// row keeps a print mark once the print is over.
#include "estimate/document/KojiEstim.h"
#include "fuzz/ScratchFolder.h"
#include "printing/estimprint/PrintEstimManager.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Two level-0 rows: one with three items and a total, one a cost-breakdown
// row with two items.
KojiEstim& Estimate()
{
    static KojiEstim* doc = [] {
        auto* d = new KojiEstim;
        d->Clear();
        d->BuildFullOrder();
        const int group = d->NewRow(0, -1, RowItem, 0);
        for (int i = 0; i < 3; ++i)
            d->Row(d->NewRow(1, group, RowItem, i))->submittedQuantity = fixed::FromUnits(i);
        d->NewRow(1, group, RowTotal, 3);
        const int breakdown = d->NewRow(0, -1, RowItem, 1);
        d->Row(breakdown)->isBreakdownSheet = 1;
        for (int i = 0; i < 2; ++i)
            d->Row(d->NewRow(1, breakdown, RowItem, i))->budgetQuantity = fixed::FromUnits(1);
        d->RepairLinks();
        d->BuildFullOrder();
        return d;
    }();
    return *doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorvi::fuzz::ScratchFolder folder;
    const auto path = folder.Write("fuzz.qzLay", std::string_view(reinterpret_cast<const char*>(data), size));
    KojiEstim& doc = Estimate();
    using sorvi::estimprint::EstimPrintParam;
    EstimPrintParam options = EstimPrintParam::Defaults();
    options[EstimPrintParam::PrintUnitPrice] = 1;
    options[EstimPrintParam::PackFewLines] = size % 2 == 0 ? 1 : 0;
    {
        PrintEstimManager manager(doc, options, path);
        if (!manager.LayoutLoaded())
            return 0;
        const int pages = manager.BuildPrintOrder();
        for (const PrintEstimManager::tagOrderControl& c : manager.OrderControls())
            if (c.page < 0 || c.page >= pages || c.line < 0)
                __builtin_trap();
        for (int page = 0; page < pages; ++page)
            if (manager.SheetOfPage(page) > 4)
                __builtin_trap();
    }
    for (int id = 0; id < doc.RowCount(); ++id)
        if (doc.Row(id)->printMark != 0)
            __builtin_trap();
    return 0;
}
