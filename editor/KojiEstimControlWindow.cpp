/*
 * Runs one level of the row tree and the moves between levels. The constructor raises the shared
 * depth, decides from the header's restart memory whether the level only replays a remembered walk
 * down, and takes its level totals from the header, the recalculated breakdown or the parent row;
 * the destructor writes them back. Run makes screens on demand through ScreenOf and cycles draw,
 * PlaceCursor and KeyLoop until the key loop returns -1, then stores the cursor memory and fixes
 * the rows' depths and sequences. EnterBreakdown runs a child level nested inside the parent's key
 * handling, and ShowNextBreakdown moves a child level sideways to another item row of its parent
 * level.
 */
#include "editor/KojiEstimControlWindow.h"

#include "common/messages/MessageBox.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "screen/program/ItemPickerFlag.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The quantity 1 given to a parent row whose breakdown amounts become its unit prices.
const fixed kOne = fixed::FromUnits(1);

// The children of parent become the view and get the sequences 0, 1, 2, ...
void RenumberLevel(KojiEstim& document, int parent)
{
    // The view must be built before the renumbering; callers such as MarkJumpTarget rely on the
    // view being left as parent's children, for example to call Find right after.
    document.BuildChildOrder(parent, 1);
    document.RenumberChildren(parent);
}

// Scans whatever view is current (Items[0..Used)), not a given parent, so the caller builds the
// view first; an empty view gives false.
bool ViewHoldsItemRow(KojiEstim& document)
{
    for (int pos = 0; pos < document.Used; ++pos) {
        const KojiEstim_Tag* row = document.Row(document.Items[pos]);
        if (row->inUse != 0 && row->kind == RowItem)
            return true;
    }
    return false;
}

} // namespace

LevelAmounts AmountsOf(const KojiEstim_Tag& row)
{
    return LevelAmounts{row.budgetAmount, row.standardAmount, row.submittedAmount};
}

KojiEstimControlWindow::KojiEstimControlWindow(WinManager& screen, INPESTIM_STATICOFINSTANSE& state_, int parentRow_,
                                               KojiEstimControlWindow* parentLevel_, int screenId_)
    : wmWrap(screen), INPESTIMBASE(state_), screenId(screenId_), parentLevel(parentLevel_), parentRow(parentRow_),
      document(state_.document)
{
    // The top level then takes the document's filter code, while an inner level copies its parent
    // level's code once the totals are set up below.
    std::strcpy(vendorCode, kNoVendor);
    // Each nested level takes one more than the level around it; the destructor's decrement keeps
    // the shared counter at the innermost open level.
    depth = ++state.depth;
    if (depth == 0) {
        // A new top level: a new walk down the tree begins.
        state.modifiedMark = document->changed.load();
        state.leaveAll = 0;
        state.keepCursorMemory = 1;
        state.frameRedraw = 1;
        SetBunruiCode(vendorCode, document->vendorFilterCode);
    }
    headerLine = depth + 4;
    totalLine = TextYLength - 2;
    tabColumn = 2 * depth + 4;

    KojiInformation& header = document->header;
    // With a restart pending and restartDepth 3, levels 0 to 2 only replay (they skip drawing) and
    // level 3 clears restartDepth, which ends the replay. Without a restart the memory is cleared.
    if (document->restartEditor != 0 && header.restartDepth != 0) {
        if (depth < header.restartDepth)
            replaying = 1;
        else
            header.restartDepth = 0;
    } else if (document->restartEditor == 0) {
        header.restartDepth = 0;
    }
    InitLevelTotals();
    if (parentLevel != nullptr)
        std::memcpy(vendorCode, parentLevel->vendorCode, sizeof vendorCode);
}

void KojiEstimControlWindow::InitLevelTotals()
{
    // Any level under a breakdown sheet is itself a breakdown level, because the flag is inherited
    // from the parent level.
    KojiEstim_Tag* parent = parentRow >= 0 ? document->Row(parentRow) : nullptr;
    isBreakdownLevel = (parent != nullptr && parent->isBreakdownSheet != 0) ||
                       (parentLevel != nullptr && parentLevel->isBreakdownLevel);
    document->currentLevelInSheet = isBreakdownLevel;
    // While replaying, the rows keep their stored sequences.
    if (replaying == 0)
        RenumberLevel(*document, parentRow);
    if (depth == 0) {
        KojiInformation& header = document->header;
        header.SetHasTaxRow(document->HasTaxRow());
        totals = LevelAmounts{header.budgetTotal, header.standardTotal, header.submittedTotal};
    } else if (isBreakdownLevel != 0) {
        // A breakdown level's totals come from the freshly recalculated subtree of its parent row.
        document->BuildChildOrder(parentRow, 1);
        document->CalculateTree(parentRow, 1);
        document->GroupTotals(parentRow, &totals.budget, &totals.standard, &totals.submitted);
    } else {
        // The renumbering above ends by building the same order.
        if (replaying != 0)
            document->BuildChildOrder(parentRow, 1);
        // The view with its empty line: a breakdown begun here counts too.
        if (document->Assigned > 0) {
            // A parent row without a quantity counts its breakdown once.
            if (parent->budgetQuantity == fixed()) {
                // A depth above 0 needs a parent row here. For example, quantity 0 and unit price
                // 1200 become quantity 1 and amount 1200, so the row carries its breakdown exactly
                // once.
                parent->budgetQuantity = kOne;
                parent->budgetAmount = parent->budgetUnitPrice;
            }
            if (parent->standardQuantity == fixed()) {
                parent->standardQuantity = kOne;
                parent->standardAmount = parent->standardUnitPrice;
            }
            if (parent->submittedQuantity == fixed()) {
                parent->submittedQuantity = kOne;
                parent->submittedAmount = parent->submittedUnitPrice;
            }
        }
        // Otherwise the level totals are the parent row's own amounts, after the quantity repair
        // above.
        totals = AmountsOf(*parent);
    }
    // others differs from totals only while a child level is entered; see EnterBreakdown.
    others = totals;
}

KojiEstimControlWindow::~KojiEstimControlWindow()
{
    // Totals reach the parent row (or the header) only when the document changed.
    if (document->changed != 0)
        WriteBackTotals();
    --state.depth;
    if (depth == 0) {
        // Only at the top, with no restart pending, with changes made and with a vendor filter on.
        // Hidden rows are shown again, the whole tree from the root (-1) is recalculated and the
        // top view is rebuilt before the header totals are written.
        if (document->restartEditor == 0 && document->changed != 0 && VendorKnown()) {
            // The filter hid rows: the whole estimate counts again.
            document->SetHiddenAll(0);
            Screen->ShowMessage("再計算中 お待ち下さい..."_sj);
            document->BuildSubtreeOrder(-1, 1);
            document->RecalculateSubtree(-1, nullptr, nullptr, 1);
            document->BuildChildOrder(-1, 1);
            WriteBackTotals();
            Screen->ClearMessage();
        }
        document->RepairLinks();
        state.frameRedraw = 1;
    }
    // The screens, whose grids own the cells, are destroyed here in the body rather than with the
    // other members.
    for (auto& s : screens)
        s.reset();
    if (state.pickerOpen != 0)
        sorvi::commands::ItemPickerOpen = false;
}

bool KojiEstimControlWindow::VendorKnown() const
{
    // The vendor filter counts as active exactly when BunruiCodeIndex finds the code.
    return BunruiCodeIndex(vendorCode) != -1;
}

KojiEstimClass& KojiEstimControlWindow::ScreenOf(int id)
{
    // id must lie in 0 to kScreenCount-1; it is not checked.
    std::unique_ptr<KojiEstimClass>& slot = screens[static_cast<std::size_t>(id)];
    if (slot == nullptr) {
        // Screen 1 starts with the stored element-line choice. Screen 4 is remembered so that
        // SetInputMode can run its leave step.
        slot = state.makeScreen(*Screen, *this, id);
        if (id == 1)
            slot->SetElementLine(state.elementLine[1]);
        if (id == 4)
            labourScreen = slot.get();
    }
    return *slot;
}

void KojiEstimControlWindow::StoreCursor()
{
    KojiEstimClass* s = CurrentScreen();
    // Without a screen or a grid the cursor memory keeps its values.
    if (s != nullptr && s->grid != nullptr)
        s->grid->GetPosition(topRecord, fieldIndex, cursorLine);
}

void KojiEstimControlWindow::Run()
{
    KojiInformation& header = document->header;
    // The per-depth memory applies only when it names this parent row. On a restart it restores
    // the cursor; otherwise the cursor starts at the top. Depth 7 and deeper have no memory.
    if (depth < 7 && header.restartParent[depth] == parentRow) {
        if (document->restartEditor != 0) {
            topRecord = header.restartTop[depth];
            fieldIndex = header.restartCell[depth];
            cursorLine = header.restartLine[depth];
        } else {
            topRecord = fieldIndex = cursorLine = 0;
        }
    }
    // The walk down ends at the first level that is not replaying.
    if (replaying == 0)
        document->restartEditor = 0;

    // The fields topRecord, fieldIndex and cursorLine belong to the level, so the position stored
    // before a switch is where the next screen's PlaceCursor puts the cursor. Drawing is skipped
    // while replaying because the level below draws itself.
    for (;;) {
        KojiEstimClass& s = ScreenOf(screenId);
        if (replaying == 0)
            s.DrawScreen();
        s.PlaceCursor();
        header.lastInputScreen = screenId;
        document->levelDepth = depth;
        document->levelParent = parentRow;
        const int next = s.KeyLoop();
        if (next == -1)
            break;
        StoreCursor();
        SetInputMode(next);
    }

    // When the whole window is being left, restartDepth stays set so that a restart can replay
    // down to the remembered level.
    if (depth == 0 && state.leaveAll == 0)
        header.restartDepth = 0;
    StoreCursor();
    if (state.keepCursorMemory != 0 && depth < 7) {
        header.restartParent[depth] = parentRow;
        header.restartTop[depth] = topRecord;
        header.restartCell[depth] = fieldIndex;
        header.restartLine[depth] = cursorLine;
    }
    // The breakdown parent is checked before the rows are renumbered.
    CheckBreakdownParent();

    // The rows of the level take its depth and, without a vendor filter,
    // their places as sequences.
    document->BuildChildOrder(parentRow, 1);
    // Under a vendor filter the view lacks the hidden rows, so view positions are not true
    // sequences and only the depth is corrected.
    const bool renumber = !VendorKnown();
    for (int pos = 0; pos < document->Used; ++pos) {
        KojiEstim_Tag* row = document->Row(document->Items[pos]);
        bool changedRow = false;
        if (row->level != depth) {
            row->level = depth;
            changedRow = true;
        }
        if (renumber && row->sequence != pos) {
            row->sequence = pos;
            changedRow = true;
        }
        if (changedRow) {
            row->changed = 1;
            document->NoteRowEdit();
        }
    }
}

void KojiEstimControlWindow::CheckBreakdownParent()
{
    if (parentRow < 0)
        return;
    KojiEstim_Tag* parent = document->Row(parentRow);
    // The child count is taken from a fresh view of the level.
    if (isBreakdownLevel != 0) {
        document->BuildChildOrder(parentRow, 1);
        UpdateParentRowCount(document->Used);
    }
    if (parent->isBreakdownSheet == 0) {
        parent->breakdownQuantity = fixed();
        return;
    }
    if (parent->breakdownQuantity != fixed())
        return;
    // This case applies only when leaving everything with no restart pending; otherwise the user
    // is warned and must enter the quantity through the current screen.
    if (state.leaveAll != 0 && document->restartEditor == 0) {
        // The window is closing: nobody is there to answer, so the sheet
        // counts its breakdown once, as the quantity input does when it is
        // left without a value.
        parent->breakdownQuantity = kOne;
        return;
    }
    MsgWarningBox("代価数量が設定されていません\n代価数量を設定してください."_sj, nullptr);
    ScreenOf(screenId).EditBreakdownQuantity();
}

void KojiEstimControlWindow::UpdateParentRowCount(int count)
{
    // A filtered view would undercount the children, and the top level has no parent row.
    if (depth == 0 || replaying != 0 || VendorKnown())
        return;
    KojiEstim_Tag* parent = document->Row(parentRow);
    // A breakdown level with no rows clears the sheet flag; for example, count 0 gives sheet 0.
    const int sheet = count != 0 && isBreakdownLevel != 0 ? 1 : 0;
    if (parent->childCount != count || parent->isBreakdownSheet != sheet) {
        parent->childCount = count;
        parent->isBreakdownSheet = sheet;
        parent->changed = 1;
        parent->inUse = 1;
        document->NoteRowEdit();
    }
}

void KojiEstimControlWindow::SetInputMode(int id)
{
    // Screen 7 is refused while the link is off, which leaves screenId unchanged.
    if (id == 7 && sorvi::settings::CurrentInform().linkDorna == 0)
        return;
    // Leaving screen 4 runs that screen's leave step first.
    if (screenId == 4 && id != 4 && labourScreen != nullptr && labourScreen->onLeave)
        labourScreen->onLeave();
    screenId = id;
    // Every outer level takes the same id, and only the top level draws the title.
    if (parentLevel != nullptr)
        parentLevel->SetInputMode(id);
    else
        DrawScreenTitle();
}

// ---- Totals --------------------------------------------------------------------------

void KojiEstimControlWindow::RecomputeLevelTotals()
{
    // The header totals are built from the top-level view, then the level's own view is restored
    // for the steps that follow.
    if (depth == 0 && document->HasTaxRow() != 0) {
        document->BuildChildOrder(-1, 1);
        document->UpdateHeaderTotals();
        document->BuildChildOrder(parentRow, 1);
    }
    document->RecalculateAncestors(parentRow);
    document->GroupTotals(parentRow, &totals.budget, &totals.standard, &totals.submitted);
    totalsOutOfDate = 0;
}

void KojiEstimControlWindow::WriteBackTotals()
{
    // The top level's totals live in the header.
    if (depth == 0) {
        document->UpdateHeaderTotals();
        return;
    }
    KojiEstim_Tag* row = document->Row(parentRow);
    // Under a vendor filter the view's count is not the real number of children.
    if (document->Used != row->childCount && !VendorKnown()) {
        row->childCount = document->Used;
        row->changed = 1;
        document->NoteRowEdit();
    }
    // A parent row without children keeps its own amounts.
    if (row->childCount == 0)
        return;
    // On a sheet, the totals are prices per unit and ApplyBreakdownQuantity derives the amounts
    // from them.
    if (row->isBreakdownSheet != 0) {
        row->budgetUnitPrice = totals.budget;
        row->standardUnitPrice = totals.standard;
        row->submittedUnitPrice = totals.submitted;
        row->ApplyBreakdownQuantity();
        return;
    }
    // Otherwise the row carries its breakdown once. A budget total of 5000 gives quantity 1, unit
    // price 5000 and amount 5000.
    row->budgetQuantity = row->standardQuantity = row->submittedQuantity = kOne;
    row->budgetUnitPrice = row->budgetAmount = totals.budget;
    row->standardUnitPrice = row->standardAmount = totals.standard;
    row->submittedUnitPrice = row->submittedAmount = totals.submitted;
}

// ---- Moves along the tree -----------------------------------------------------------

void KojiEstimControlWindow::ShowNextBreakdown(KojiEstimClass& screen, int direction)
{
    StoreCursor();
    KojiEstimControlWindow* parent = parentLevel;
    const auto none = [this] {
        AlarmBeep();
        document->BuildChildOrder(parentRow, 1);
    };
    // There is nothing to move to at the top level or when the parent level has no entered row.
    if (depth == 0 || parent == nullptr || parent->enteredRow == -1) {
        none();
        return;
    }
    if (!document->VendorFilterActive())
        RenumberLevel(*document, parentRow);
    document->BuildChildOrder(parent->parentRow, 1);
    int found = -1;
    int foundPos = -1;
    // The walk starts beside the entered row's position in the parent level's view and skips rows
    // that are unused or not item rows.
    for (int pos = document->Find(parent->enteredRow) + direction; pos >= 0 && pos < document->Used; pos += direction) {
        const int id = document->Items[pos];
        const KojiEstim_Tag* row = document->Row(id);
        if (row->inUse != 0 && row->kind == RowItem) {
            found = id;
            foundPos = pos;
            break;
        }
    }
    if (found == -1) {
        none();
        return;
    }
    // The parent level shows the new row half a window down.
    const KojiEstimClass* parentScreen = parent->CurrentScreen();
    const int half = (parentScreen != nullptr ? parentScreen->visibleLines : 4) / 2;
    parent->topRecord = foundPos < half ? 0 : foundPos - half;
    parent->cursorLine = foundPos < half ? foundPos : half;

    if (isBreakdownLevel != 0)
        CheckBreakdownParent();
    // What changed below reaches the rows above before the move.
    document->BuildChildOrder(parentRow, 1);
    // This must be read from this level's view before the loop below rebuilds the views.
    const bool innermostHasItems = ViewHoldsItemRow(*document);
    // Each level with stale totals, and this level when it holds item rows, writes back into its
    // parent row, so the rows above are current before the parent row changes.
    for (KojiEstimControlWindow* l = this; l != nullptr; l = l->parentLevel) {
        if (l->totalsOutOfDate != 0 || (l == this && innermostHasItems)) {
            document->BuildChildOrder(l->parentRow, 1);
            l->WriteBackTotals();
        }
    }
    parent->enteredRow = found;
    parentRow = found;
    // Each outer level recalculates its totals and takes others as the totals less its entered
    // row's amounts.
    for (KojiEstimControlWindow* l = parent; l != nullptr; l = l->parentLevel) {
        document->CalculateGroup(l->parentRow, &l->totals.budget, &l->totals.standard, &l->totals.submitted);
        const LevelAmounts entered = AmountsOf(*document->Row(l->enteredRow));
        l->others = LevelAmounts{l->totals.budget - entered.budget, l->totals.standard - entered.standard,
                                 l->totals.submitted - entered.submitted};
    }
    // The level's totals and view are then rebuilt around the new parent row.
    InitLevelTotals();
    document->levelParent = parentRow;
    topRecord = 0;
    cursorLine = 0;
    DrawTitleLine();
    DrawBreakdownLine();
    DrawVendorLine();
    screen.PlaceCursor();
}

void KojiEstimControlWindow::MarkJumpTarget(int row)
{
    KojiInformation& header = document->header;
    KojiEstimClass* current = CurrentScreen();
    const int half = (current != nullptr ? current->visibleLines : 4) / 2;
    int field = 0;
    int ignoredTop = 0;
    int ignoredSlot = 0;
    // The target keeps the current cell's field.
    if (current != nullptr && current->grid != nullptr)
        current->grid->GetPosition(ignoredTop, field, ignoredSlot);
    header.restartDepth = document->Row(row)->level;
    bool first = true;
    // The walk goes up through parentId until it reaches -1. At each depth it records the parent
    // and the row's place half a window down, and it leaves the document's view on the top level.
    for (int id = row; id != -1;) {
        const KojiEstim_Tag* r = document->Row(id);
        const int parent = r->parentId;
        // Depths are clamped to the memory's range, 0 to 6.
        const int lvl = std::clamp(r->level, 0, 6);
        RenumberLevel(*document, parent);
        // A row that Find does not locate counts as position 0.
        const int pos = std::max(document->Find(id), 0);
        const int top = pos < half ? 0 : pos - half;
        const int line = pos < half ? pos : half;
        header.restartTop[lvl] = top;
        header.restartLine[lvl] = line;
        header.restartCell[lvl] = field;
        header.restartParent[lvl] = parent;
        // Only the target row's own level moves the current grid.
        if (first && current != nullptr && current->grid != nullptr)
            current->grid->SetPosition(top, field, line);
        first = false;
        id = parent;
    }
}

void KojiEstimControlWindow::PropagateElementLine(int value)
{
    for (KojiEstimControlWindow* l = this; l != nullptr; l = l->parentLevel) {
        state.elementLine[static_cast<std::size_t>(l->screenId)] = value;
        // Only levels whose child is running (levelActive 0) also pass the value to their shown
        // screen.
        if (l->levelActive == 0 && l->CurrentScreen() != nullptr)
            l->CurrentScreen()->SetElementLine(value);
    }
}

// ---- Entering a breakdown ----------------------------------------------------------------

int KojiEstimClass::EnterBreakdown()
{
    KojiEstimControlWindow& l = *level;
    KojiInformation& header = document->header;
    int row = -1;
    if (l.replaying != 0) {
        // While replaying, the row is the parent remembered for the next depth. It must be live,
        // at this depth and a child of this level's parent row, or the replay ends and the level
        // is drawn as usual.
        row = depth < 6 ? header.restartParent[depth + 1] : -1;
        const KojiEstim_Tag* r = row >= 0 && row < document->RowCount() ? document->Row(row) : nullptr;
        if (r == nullptr || r->inUse == 0 || r->level != depth || r->parentId != parentRow) {
            // The remembered chain ends here: this level is shown as usual.
            l.replaying = 0;
            header.restartDepth = 0;
            document->BuildChildOrder(parentRow, 1);
            DrawScreen();
            PlaceCursor();
            return 0;
        }
    } else {
        int top = 0, field = 0, slot = 0;
        grid->GetPosition(top, field, slot);
        // With top 4, slot 2 and Used 6, the cursor sits on the empty line after the rows.
        if (top + slot >= document->Used)
            return 0; // the empty line has no breakdown
        row = document->Items[top + slot];
        l.StoreCursor();
    }

    KojiEstim_Tag* entered = document->Row(row);
    const char* refusal = nullptr;
    if (entered->inUse == 0)
        return 0;
    // A full document refuses only rows without children. Depth 6 is the deepest level and only
    // item rows have breakdowns. A refusal also ends a replay.
    if (document->Assigned <= document->Used && entered->childCount == 0)
        refusal = "データが一杯なので下層へは移動できません."_sj;
    else if (depth >= 6)
        refusal = "これ以上深く入れません."_sj;
    else if (entered->kind != RowItem)
        refusal = "通常データ行以外は内訳へ移れません."_sj;
    if (refusal != nullptr) {
        l.replaying = 0;
        Screen->Warn(refusal, "見積書の下層へ移動"_sj);
        return 0;
    }

    l.enteredRow = row;
    if (l.replaying == 0)
        Screen->BlankField(2, headerLine - 1, 78);
    // 0 while the child runs; PropagateElementLine reads this flag.
    l.levelActive = 0;
    l.others = l.totals;
    // The level's sequences are stored before the child level changes the view.
    for (int pos = 0; pos < document->Used; ++pos) {
        KojiEstim_Tag* r = document->Row(document->Items[pos]);
        if (r->sequence != pos) {
            r->sequence = pos;
            r->changed = 1;
            document->NoteRowEdit();
        }
    }
    // With totals 10000 and an entered row of 3000, others is 7000. If the child level makes the
    // row 3500, adding it back gives 10500.
    const LevelAmounts before = AmountsOf(*entered);
    l.others.budget -= before.budget;
    l.others.standard -= before.standard;
    l.others.submitted -= before.submitted;

    {
        // The level lives in this frame rather than on the heap: an object
        // of its size taken from the heap makes the allocator first sort
        // every small block freed since (the drawing calls of the last
        // screens), a cost on each entry into a level.
        std::optional<KojiEstimControlWindow> child;
        child.emplace(*Screen, state, row, &l, l.screenId);
        // The child is linked as childLevel and pushed on state.levels for the time it runs; after
        // the reset the stack is popped by lowering Count.
        l.childLevel = &*child;
        state.levels.Push(&*child);
        child->DrawFrame();
        child->Run();
        l.levelActive = 1;
        // The child's destructor writes its totals into the entered row, which is what after
        // reads.
        child.reset();
        --state.levels.Count;
        l.childLevel = nullptr;
    }
    // When everything is being left, nothing is redrawn.
    if (state.leaveAll != 0)
        return 1;

    l.replaying = 0;
    l.DrawFrame();
    document->levelDepth = depth;
    const LevelAmounts after = AmountsOf(*entered);
    l.others.budget += after.budget;
    l.others.standard += after.standard;
    l.others.submitted += after.submitted;
    document->currentLevelInSheet = l.isBreakdownLevel;
    // The cost rate follows a change in the budget or standard amount; the adjust rate follows a
    // change in the standard or submitted amount.
    if (after.budget != before.budget || after.standard != before.standard)
        entered->UpdateCostRate();
    if (after.standard != before.standard || after.submitted != before.submitted)
        entered->UpdateAdjustRate();
    document->BuildChildOrder(parentRow, 1);
    document->levelParent = parentRow;
    if (l.totalsOutOfDate != 0)
        l.RecomputeLevelTotals();
    l.enteredRow = -1;
    // When the child level switched the screen, this screen is not redrawn here.
    if (l.screenId == screenId) {
        DrawScreen();
        DrawTotalLine();
    }
    PlaceCursor();
    return 1;
}
