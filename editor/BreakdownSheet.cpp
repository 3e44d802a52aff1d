// The cost-breakdown sheet switch of a level: the parent row's breakdown is
// priced per breakdown quantity (a sheet) or as the sum of its rows.
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "estimate/document/KojiEstim.h"

void KojiEstimClass::ToggleBreakdownSheet()
{
    if (depth == 0) {
        Screen->Warn("最上位階層は代価表に出来ません"_sj, "代価表に設定"_sj);
        return;
    }
    const int sheet = level->isBreakdownLevel != 0 ? 0 : 1;
    level->isBreakdownLevel = sheet;
    KojiEstim_Tag* row = document->Row(parentRow);
    row->isBreakdownSheet = sheet;
    row->changed = 1;
    document->currentLevelInSheet = sheet;
    document->changed = 1;
    state.modifiedMark = 1;
    level->DrawModifiedMark();
    if (sheet == 0)
        Screen->BlankField(tabColumn + 15, headerLine - 2, 44); // the sheet's quantity and unit
    level->DrawTitleLine();
    level->DrawBreakdownLine();
    level->DrawVendorLine();
    if (sheet != 0)
        EditBreakdownQuantity();
    // The totals count the rows per breakdown quantity, or no longer.
    RefreshTotals(true);
}
