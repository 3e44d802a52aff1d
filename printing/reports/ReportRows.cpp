/*
 * Walks the estimate's filtered view by position, 0 to Used, mapping each position to a row id
 * through At; Prepare rebuilds the view and rewinds.
 */
#include "printing/reports/ReportRows.h"

#include "estimate/document/KojiEstim.h"

int ReportRows::Prepare(int zeroKind, int maxLevel)
{
    estimate_.BuildTreeOrder(1, 0);
    const int rows = estimate_.FilterView(zeroKind, maxLevel);
    position_ = 0;
    return rows;
}

bool ReportRows::OnRow() const
{
    return position_ < estimate_.Used;
}

int ReportRows::RowId() const
{
    return OnRow() ? *estimate_.At(position_) : -1;
}

int ReportRows::NextRowId() const
{
    return position_ + 1 < estimate_.Used ? *estimate_.At(position_ + 1) : -1;
}

bool ReportRows::NextIsDeeper() const
{
    const int id = RowId();
    const int next = NextRowId();
    // On the last row NextRowId is -1, so this is false; a level-1 row followed by a level-2 row
    // gives true.
    return id >= 0 && next >= 0 && estimate_.Row(next)->level > estimate_.Row(id)->level;
}
