// The structure outline and the search as commands of the input screens:
// the outline runs over the whole estimate from the cursor row (or, after a
// search, from the first hit), and the row chosen there is reached by
// unwinding every level and restarting the editor routine down to it.
#include "editor/DispTreeManager.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "screen/DispFuncKeyManager.h"

#include <cstring>

void KojiEstimClass::ShowOutline(bool search)
{
    int start = -1;
    if (search) {
        if (state.outline == nullptr || !state.outline->AskSearchText(true))
            return;
    } else {
        start = CursorRowId();
    }

    char previousCode[sizeof level->vendorCode];
    std::memcpy(previousCode, level->vendorCode, sizeof previousCode);
    char filterBefore[sizeof document->vendorFilterCode];
    std::memcpy(filterBefore, document->vendorFilterCode, sizeof filterBefore);
    const int row = RunOutline(AmountKind(), start);
    if (document->closeRequested != 0) {
        state.leaveAll = 1;
        return;
    }
    if (std::strncmp(document->vendorFilterCode, filterBefore, sizeof filterBefore) != 0) {
        // The outline chose other vendor totals: the levels follow.
        SetBunruiCode(level->vendorCode, document->vendorFilterCode);
        ApplyVendorAggregation(previousCode);
    }
    if (row == -1) {
        document->SetVendorFilter(level->vendorCode);
        return;
    }
    SetBunruiCode(level->vendorCode, document->vendorFilterCode);
    state.leaveAll = 1;
    state.keepCursorMemory = 0;
    level->MarkJumpTarget(row);
    RebuildLevelView();
    document->restartEditor = 1;
}

int KojiEstimClass::RunOutline(int amountKind, int row)
{
    if (screenId == 4 && onLeave)
        onLeave();
    level->StoreCursor();
    Screen->ForgetLines();
    grid->FreezeFuncKeys();
    document->closeRequested = 0;
    document->outlineShown = 1;
    const int target = state.outline != nullptr ? state.outline->Run(amountKind, row) : -1;
    document->outlineShown = 0;
    // The outline's own keys were pushed over the grid's and popped again;
    // the grid's bar is drawn again in any case.
    if (Screen->FuncKeys != nullptr && Screen->FuncKeys->IsFrozen())
        Screen->FuncKeys->Unfreeze();
    if (target == -1 && document->closeRequested == 0) {
        Screen->ClearBuffers();
        Screen->ClearScreen();
        RebuildLevelView();
        level->RedrawChain(); // the screen and the grid's cursor too
    }
    return target;
}
