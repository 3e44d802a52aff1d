#pragma once
// Builds small row trees in a document for the calculation and file tests:
// rows with the same quantity and unit price on all three amount sets.
#include "estimate/document/KojiEstim.h"

#include <cstring>

namespace sorvi::estimate::test {

inline constexpr fixed Yen(long long yen)
{
    return fixed::FromUnits(yen);
}

class TreeBuilder {
public:
    explicit TreeBuilder(KojiEstim& doc) : doc_(doc) { Reset(); }

    // An empty document with the header of the settings now in force (a
    // fixture calls this again in SetUp, once its settings are made).
    void Reset()
    {
        doc_.Clear();
        doc_.BuildFullOrder();
        next_ = 0;
    }

    // A row under parent (-1 for level 0), after its siblings so far.
    int Add(int parent, int kind, fixed quantity = {}, fixed unitPrice = {}, const char* name2 = "")
    {
        const int level = parent < 0 ? 0 : doc_.Row(parent)->level + 1;
        const int id = doc_.NewRow(level, parent, kind, next_++);
        KojiEstim_Tag* row = doc_.Row(id);
        row->budgetQuantity = row->standardQuantity = row->submittedQuantity = quantity;
        row->budgetUnitPrice = row->standardUnitPrice = row->submittedUnitPrice = unitPrice;
        row->name2.SetCut(name2);
        return id;
    }
    int Item(int parent, long long yen) { return Add(parent, RowItem, Yen(1), Yen(yen)); }
    // A discount or other row whose amount is entered directly.
    int WithAmount(int parent, int kind, long long yen)
    {
        const int id = Add(parent, kind);
        KojiEstim_Tag* row = doc_.Row(id);
        row->budgetAmount = row->standardAmount = row->submittedAmount = Yen(yen);
        return id;
    }
    // Child counts and levels from the links, and the whole tree as the view.
    void Finish()
    {
        doc_.RepairLinks();
        doc_.BuildFullOrder();
    }

private:
    KojiEstim& doc_;
    int next_ = 0;
};

} // namespace sorvi::estimate::test
