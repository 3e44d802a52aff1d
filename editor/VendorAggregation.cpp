// The vendor totals: the estimate restricted to the item rows of one vendor
// (with their ancestors), recalculated over what is shown. The vendor is
// chosen at the top level, or in the outline, which may be opened below it;
// a change there restarts the editor at the top.
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "screen/program/CommandIds.h"
#include "screen/masters/MasterCodeInput.h"
#include "screen/KeyCodes.h"

#include <cstring>

namespace cmd = sorvi::commands::cmd;

bool KojiEstimClass::SetVendorAggregation()
{
    if (depth != 0) {
        Screen->Warn("業者の設定は最上位階層で行ってください."_sj, "業者の設定"_sj);
        return false;
    }
    static constexpr int kExitKeys[] = {ScreenKeyCode::Enter, ScreenKeyCode::Esc, ScreenKeyCode::Command, -1};
    char previousCode[sizeof level->vendorCode];
    std::memcpy(previousCode, level->vendorCode, sizeof previousCode);
    const int line = headerLine - 1;
    Screen->PushColors();
    Screen->SetColors(5, -1);
    Screen->PutText(tabColumn + 36, line, "業者集計:"_sj);
    Screen->PopColors();
    int key = 0;
    do {
        key = BunruiCodeInput(level->vendorCode, *Screen, tabColumn + 46, line, kExitKeys, 0);
    } while (key == ScreenKeyCode::Command && Screen->Command != cmd::CloseRequest);
    if (key == ScreenKeyCode::Command) {
        // The window closes: the levels unwind with the vendor they had.
        std::memcpy(level->vendorCode, previousCode, sizeof previousCode);
        state.leaveAll = 1;
        return false;
    }
    document->SetVendorFilter(level->vendorCode);
    level->DrawVendorLine();
    return ApplyVendorAggregation(previousCode);
}

bool KojiEstimClass::ApplyVendorAggregation(const char* previousCode)
{
    const bool known = BunruiCodeIndex(level->vendorCode) != -1;
    if (!known) {
        if (BunruiCodeIndex(previousCode) != -1) {
            // The vendor totals end: every row counts again.
            document->SetHiddenAll(0);
            RebuildLevelView();
            Recalculate(true);
            for (KojiEstimControlWindow* l = level->parentLevel; l != nullptr; l = l->parentLevel)
                std::memcpy(l->vendorCode, level->vendorCode, sizeof l->vendorCode);
            SetGridRecords();
            grid->DrawStatus();
            grid->Refresh();
        }
    } else if (std::strcmp(level->vendorCode, previousCode) != 0) {
        document->FilterViewByVendor(level->vendorCode);
        Recalculate(true);
        RebuildLevelView();
        if (depth > 0) {
            // The levels above show other rows now: the editor starts again
            // at the top.
            state.leaveAll = 1;
            state.keepCursorMemory = 0;
            KojiInformation& header = document->header;
            header.restartDepth = 0;
            header.restartParent[0] = -1;
            header.restartTop[0] = 0;
            header.restartCell[0] = 0;
            header.restartLine[0] = 0;
            for (KojiEstimControlWindow* l = level->parentLevel; l != nullptr; l = l->parentLevel)
                std::memcpy(l->vendorCode, level->vendorCode, sizeof l->vendorCode);
            document->restartEditor = 1;
        } else {
            SetGridRecords();
            grid->DrawStatus();
            grid->SetPosition(0, 0, 0);
            grid->Refresh();
        }
    }
    level->DrawVendorLine();
    level->WriteBackTotals();
    return known;
}
