// The layout side of the estimate print: reading the layout and counting
// the row lines of its two pages.
#include "printing/estimprint/PrintEstimManager.h"

#include "estimate/document/KojiEstim.h"

#include <algorithm>

using sorvi::estimprint::EstimPrintParam;

PrintEstimManager::PrintEstimManager(KojiEstim& estimate, const EstimPrintParam& options,
                                     const std::filesystem::path& layoutPath)
    : options_(options), estimate_(&estimate), totalLevel_(options.TotalLevelValue())
{
    // Row numbers are sized before any marking, with a negative row count giving an empty table,
    // so RowNumber answers 0 until MarkRows fills it.
    rowNumbers_.assign(static_cast<std::size_t>(std::max(estimate.RowCount(), 0)), 0);
    LoadLayout(layoutPath);
}

PrintEstimManager::PrintEstimManager(const EstimPrintParam& options)
    : options_(options), totalLevel_(options.TotalLevelValue())
{
}

PrintEstimManager::~PrintEstimManager()
{
    // The formats-only constructor leaves the estimate null, so there are no marks to clear.
    if (estimate_ == nullptr)
        return;
    for (int id = 0; id < estimate_->RowCount(); ++id)
        if (KojiEstim_Tag* row = estimate_->Row(id))
            row->printMark = 0;
}

bool PrintEstimManager::LoadLayout(const std::filesystem::path& path)
{
    layout_.ClearLayout();
    // The layout is cleared first, so a failed or skipped read leaves an empty layout; an empty
    // path is never read.
    layoutLoaded_ = !path.empty() && layout_.LoadLayoutFile(path);
    if (!layoutLoaded_)
        return false;
    pageObjects_.reserve(static_cast<std::size_t>(layout_.SlotCount()));
    CountLayoutRows();
    return true;
}

int PrintEstimManager::SelectPageObjects(int page)
{
    // Page 0 uses layout page 0, and every later page uses layout page 1.
    const int layoutPage = page == 0 ? 0 : 1;
    pageObjects_.clear();
    for (int id = 0; id < layout_.SlotCount(); ++id)
        if (const EstimFormData* object = layout_.Object(id); object != nullptr && object->page == layoutPage)
            pageObjects_.push_back(id);
    // Objects that tie on type and top edge keep the order of their ids.
    std::stable_sort(pageObjects_.begin(), pageObjects_.end(), [this](int a, int b) {
        const EstimFormData& x = *layout_.Object(a);
        const EstimFormData& y = *layout_.Object(b);
        if (x.insertType != y.insertType)
            return x.insertType < y.insertType;
        return x.top < y.top;
    });
    return static_cast<int>(pageObjects_.size());
}

void PrintEstimManager::CountLayoutRows()
{
    layoutFlags_ = 0;
    coverLines_ = 0;
    followingLines_ = 0;
    for (int page = 0; page <= 1; ++page) {
        SelectPageObjects(page);
        int lines = 0;
        int previousType = -1;
        int count = 0;
        for (const int id : pageObjects_) {
            EstimFormData& object = *layout_.Object(id);
            const int type = object.insertType;
            // Only insert-data types 1 to 43 take a line index; other objects keep theirs.
            if (type < 1 || type > 43)
                continue;
            if (type != previousType)
                count = 0;
            previousType = type;
            // The index counts within a run of one type, which the sort orders by top edge. Three
            // type-28 fields at tops 50, 60 and 70 get indexes 0, 1 and 2, and the page counts 3
            // lines.
            object.lineIndex = count++;
            if (type == kItemName1Type)
                ++lines;
            // The flags gather across both pages, so a field on either page sets them.
            if (type >= 32 && type <= 34)
                layoutFlags_ |= kBudgetFieldFlag;
            if (type >= 35 && type <= 37)
                layoutFlags_ |= kSubmittedFieldFlag;
        }
        (page == 0 ? coverLines_ : followingLines_) = lines;
    }
    // Paginate may later raise this to 2.
    coverRows_ = coverLines_ != 0 ? 1 : 0;
}
