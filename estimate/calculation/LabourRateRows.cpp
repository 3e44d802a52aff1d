// The labour-rate rows of a group: one expense row per labour-rate column
// (second name "B" and the column number) that collects the labour of the
// rows above it. A priced column (one with a labour unit price) collects
// quantities: the row's quantity times its labour value. An unpriced column
// makes a lump sum: the row's amount times its labour value as a ratio.
#include "estimate/document/AmountSets.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/files/FileFields.h"
#include "estimate/masters/Bugakari.h"
#include "common/money/FixedPoint.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstring>

using sorvi::estimate::kAmountSets;
using sorvi::money::Wide;

namespace {

constexpr fixed kOneRate = fixed::FromUnits(1);
constexpr int kFirstNewSequence = 10000;

struct ColumnPrices {
    fixed budget;
    fixed estimate;
    bool Priced() const { return !budget.IsZero() || !estimate.IsZero(); }
};

// sum + a x b, the product cut toward zero to four decimals; held in range
// only at the end. The product is formed in 64 bits while it fits there
// (the usual case, with a much cheaper division), else in 128.
fixed AddProduct(fixed sum, fixed a, fixed b)
{
    std::int64_t product = 0;
    const Wide scaled = __builtin_mul_overflow(a.Raw(), b.Raw(), &product)
                            ? static_cast<Wide>(a.Raw()) * b.Raw() / fixed::kScale
                            : static_cast<Wide>(product / fixed::kScale);
    return fixed::Saturated(static_cast<Wide>(sum.Raw()) + scaled);
}

} // namespace

int KojiEstim::CalculateLabourRates(TIndexIterator& group)
{
    std::vector<int> list(group.Items, group.Items + group.Used);
    const std::size_t before = list.size();
    const int count = CalculateLabourRates(list);
    // New rows join the view by themselves; another list gets them here.
    if (&group != static_cast<TIndexIterator*>(this))
        for (std::size_t k = before; k < list.size(); ++k)
            group.Append(list[k]);
    return count;
}

int KojiEstim::CalculateLabourRates(std::vector<int>& group)
{
    if (VendorFilterActive())
        return 1;
    if (group.empty())
        return 0;
    const int columns = std::min(KojiEstim_Tag::LabourColumns(), 100);
    const BUGAKARI* table = BUGAKARI::Instance();
    std::vector<ColumnPrices> prices(static_cast<std::size_t>(columns));
    if (table != nullptr)
        for (int j = 0; j < columns; ++j)
            prices[static_cast<std::size_t>(j)] = ColumnPrices{table->BudgetUnitPrice(j), table->EstimateUnitPrice(j)};

    auto validId = [this](int id) { return id >= 0 && id < rows.Count; };
    for (const int id : group) {
        if (!validId(id))
            continue;
        KojiEstim_Tag* row = Row(id);
        if (row->kind == RowExpense && row->LabourColumn() != -1)
            for (const auto& set : kAmountSets) {
                row->*set.quantity = fixed();
                row->*set.unitPrice = fixed();
                row->*set.amount = fixed();
            }
    }

    const int first = group.front();
    if (!validId(first))
        return 0;
    const int groupParent = Row(first)->parentId;
    const int groupLevel = Row(first)->level;
    std::vector<int> labourRow(static_cast<std::size_t>(columns), -1);
    std::vector<std::size_t> labourPos(static_cast<std::size_t>(columns), 0);
    std::vector<char> fresh(static_cast<std::size_t>(columns), 1);
    std::vector<int> touched;
    int nextSequence = kFirstNewSequence;
    int count = 0;

    auto isLabourRowOf = [&](int id, int column) {
        if (!validId(id))
            return false;
        const KojiEstim_Tag* row = Row(id);
        return row->inUse && row->kind == RowExpense && row->parentId == groupParent && row->LabourColumn() == column;
    };

    // The list grows while it is walked: new labour-rate rows are reached too.
    for (std::size_t pos = 0; pos < group.size(); ++pos) {
        if (!validId(group[pos]))
            continue;
        const KojiEstim_Tag* source = Row(group[pos]);
        if (source->labourAmounts == nullptr)
            continue;
        for (int j = 0; j < columns; ++j) {
            const auto c = static_cast<std::size_t>(j);
            const fixed value = source->labourAmounts[j];
            if (value.IsZero())
                continue;
            // A labour-rate row collects only the rows above it.
            if (labourRow[c] >= 0 && labourPos[c] < pos) {
                labourRow[c] = -1;
                fresh[c] = 1;
            }
            if (labourRow[c] < 0)
                for (std::size_t q = pos + 1; q < group.size(); ++q)
                    if (isLabourRowOf(group[q], j)) {
                        labourRow[c] = group[q];
                        labourPos[c] = q;
                        break;
                    }
            if (labourRow[c] < 0) {
                const int id = NewRow(groupLevel, groupParent, RowExpense, nextSequence + 1);
                if (id < 0)
                    continue; // the document is full: this contribution is skipped
                ++nextSequence;
                KojiEstim_Tag* created = Row(id);
                const char* longName = table != nullptr ? table->LongName(j) : BUGAKARI::DefaultLongName(j);
                created->name.Set(longName);
                created->SetLabourColumn(j);
                fresh[c] = 1;
                group.push_back(id);
                labourRow[c] = id;
                labourPos[c] = group.size() - 1;
            }
            ++count;
            KojiEstim_Tag* labour = Row(labourRow[c]);
            const ColumnPrices& price = prices[c];
            if (fresh[c]) {
                // Each labour-rate row is taken up once per call: here.
                fresh[c] = 0;
                touched.push_back(labourRow[c]);
                if (!price.Priced()) {
                    for (const auto& set : kAmountSets) {
                        labour->*set.quantity = kOneRate;
                        labour->*set.unitPrice = fixed();
                    }
                    sorvi::estimate::CopyField(labour->unit, sizeof labour->unit, "式"_sj);
                } else {
                    for (const auto& set : kAmountSets)
                        labour->*set.quantity = fixed();
                    if (labour->budgetUnitPrice.IsZero())
                        labour->budgetUnitPrice = price.budget;
                    if (labour->standardUnitPrice.IsZero()) {
                        labour->submittedUnitPrice = price.estimate;
                        labour->standardUnitPrice = price.estimate;
                    }
                }
            }
            for (const auto& set : kAmountSets) {
                if (price.Priced())
                    labour->*set.quantity = AddProduct(labour->*set.quantity, source->*set.quantity, value);
                else
                    labour->*set.unitPrice = AddProduct(labour->*set.unitPrice, source->*set.amount, value);
                labour->*set.amount = MultiplyFixed(labour->*set.quantity, labour->*set.unitPrice);
            }
        }
    }

    const INFORM settings = sorvi::settings::CurrentInform();
    const int quantityStep = 3 - std::clamp(settings.quantityDecimals, 0, 3);
    const int priceStep = 3 - std::clamp(settings.unitPriceDecimals, 0, 3);
    for (const int id : touched) {
        KojiEstim_Tag* labour = Row(id);
        for (const auto& set : kAmountSets) {
            labour->*set.quantity = RoundFixed(labour->*set.quantity, quantityStep);
            labour->*set.unitPrice = RoundFixed(labour->*set.unitPrice, priceStep);
            labour->*set.amount = MultiplyFixed(labour->*set.quantity, labour->*set.unitPrice);
        }
    }
    return count;
}
