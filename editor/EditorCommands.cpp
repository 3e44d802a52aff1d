// The command dispatcher of the input screens: the menu commands, toolbar
// buttons and mouse clicks that reach the key loop as command records, and
// the command bodies of recalculation and the breakdown quantity.
#include "common/money/AmountText.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "editor/EditorCommandTable.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "screen/KeyCodes.h"

#include <atomic>

namespace cmd = sorvi::commands::cmd;
using B = sorvi::editor::CommandBody;

namespace {

// Marks a command running for the main window's idle turn, and finished.
class CommandRunning {
public:
    // For the length of one command the document refuses further commands and shows printing. The
    // destructor writes back fixed values (1, 0 and 0), not the ones it found, so it also does
    // this when the body throws.
    CommandRunning(KojiEstim& document, std::atomic<int>* windowFlag) : document_(document), windowFlag_(windowFlag)
    {
        document_.commandsAllowed = 0;
        document_.printing = 1;
        // The flag is null when the levels run without a window; then only the document is marked.
        if (windowFlag_ != nullptr)
            windowFlag_->store(1);
    }
    ~CommandRunning()
    {
        document_.commandsAllowed = 1;
        document_.printing = 0;
        if (windowFlag_ != nullptr)
            windowFlag_->store(0);
    }
    CommandRunning(const CommandRunning&) = delete;
    CommandRunning& operator=(const CommandRunning&) = delete;

private:
    KojiEstim& document_;
    std::atomic<int>* windowFlag_;
};

} // namespace

namespace sorvi::editor {

namespace {

// clang-format off
constexpr EditorCommand kEditorCommands[] = {
    {cmd::MouseClick, B::ClickCaptions},
    {cmd::EditReCalc, B::Recalculate},
    {cmd::RecalculateAndRedraw, B::RecalculateAndRedraw},
    {cmd::SetCursorMoveVertiacal, B::ToggleEnterDirection},
    {cmd::SetPriorityEstim, B::TogglePriority},
    {cmd::CloseRequest, B::LeaveAll},
    {cmd::EditCt, B::RowCommand},
    {cmd::EditCopy, B::RowCommand},
    {cmd::EditPasteNumZero, B::RowCommand},
    {cmd::EditPasteWithNum, B::RowCommand},
    {cmd::EditCalcTextCopy, B::RowCommand},
    {cmd::EditCalcTextPaste, B::RowCommand},
    {cmd::EditNumZero, B::RowCommand},
    {cmd::EditInsertBlanc, B::RowCommand},
    {cmd::EditTankaZero, B::RowCommand},
    {cmd::EditSelectedNumZero, B::RowCommand},
    {cmd::EditSelectedTankaZero, B::RowCommand},
    {cmd::SetLineTypeData, B::RowCommand},
    {cmd::SetLineTypeSyokei, B::RowCommand},
    {cmd::SetLineTypeGokei, B::RowCommand},
    {cmd::SetLineTypeKeihiBugakari, B::RowCommand},
    {cmd::SetLineTypeComment, B::RowCommand},
    {cmd::SetLineTypeNebiki, B::RowCommand},
    {cmd::SetLineTypeTax, B::RowCommand},
    {cmd::MouseDrag, B::RowCommand},
    {cmd::FilePrintDataZairyoulist, B::Report},
    {cmd::FilePrintDataSyosaihokoku, B::Report},
    {cmd::FilePrintDataYosan4Sokatu, B::Report},
    {cmd::FilePrintDataYosan4Utiwake, B::Report},
    {cmd::FilePrintDataYosan4List, B::Report},
    {cmd::FilePrintDataBunruiSokatu, B::Report},
    {cmd::FilePrintDataBunruiMeisai, B::Report},
    {cmd::FilePrintDataYosan, B::Report},
    {cmd::FilePrint, B::PrintEstimate},
    {cmd::FilePDFPrint, B::PrintEstimate},
    {cmd::ShowTree, B::Outline},
    {cmd::OutlineSearch, B::SearchOutline},
    {cmd::EditFind, B::SearchOutline},
    {cmd::ToolReadKeicho, B::PriceSurvey},
    {cmd::ToolReadBukka, B::PriceSurvey},
    {cmd::SetDaika, B::BreakdownSheet},
    {cmd::SetDaikaNum, B::BreakdownQuantity},
    {cmd::SetBunrui, B::VendorAggregation},
    {cmd::EditSelectItem, B::ItemPicker},
    {cmd::ToolBCSSave, B::BcsSave},
    {cmd::ToolBCSLoad, B::BcsLoad},
    {cmd::ShowInputYosan, B::InputScreen},
    {cmd::ShowInputYosan4, B::InputScreen},
    {cmd::ShowInput_Estim, B::InputScreen},
    {cmd::ShowInputEstim, B::InputScreen},
    {cmd::ShowInputBugakari, B::InputScreen},
    {cmd::ShowInputBunrui, B::InputScreen},
    {cmd::ShowInputTekiyo, B::InputScreen},
    {cmd::ShowInputDndata, B::InputScreen},
    {cmd::TreeJump, B::OutlineOnly},
    {cmd::TreeBack, B::OutlineOnly},
    {cmd::EditFindPrev, B::OutlineOnly},
};
// clang-format on

} // namespace

std::span<const EditorCommand> EditorCommandTable()
{
    return kEditorCommands;
}

// Linear search that returns the first entry with the id. The pointer refers to the static table,
// so it stays valid for the whole program.
const EditorCommand* FindEditorCommand(int id)
{
    for (const EditorCommand& entry : kEditorCommands)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace sorvi::editor

// Every command record passes through here: the body runs while the document is marked busy, and
// the repaint comes after that mark is lifted. An id without an entry only sets and clears the
// marks.
int KojiEstimClass::DoCommand()
{
    const int id = Screen->Command;
    const sorvi::editor::EditorCommand* entry = sorvi::editor::FindEditorCommand(id);
    {
        // This inner scope ends the running mark before RepaintAll, so the repaint runs with
        // commands allowed again.
        CommandRunning running(*document, state.commandRunning);
        if (entry != nullptr)
            RunCommandBody(entry->body, id);
    }
    if (Screen->RepaintPending != 0)
        RepaintAll();
    // Returns 1 for every id, whether or not it had an entry.
    return 1;
}

void KojiEstimClass::RunCommandBody(sorvi::editor::CommandBody body, int id)
{
    switch (body) {
    case B::ClickCaptions: ClickCaptions(); break;
    case B::Recalculate: Recalculate(false); break;
    case B::RecalculateAndRedraw:
        Recalculate(false);
        level->DrawProjectName();
        level->DrawPriorityCaption();
        level->DrawModifiedMark();
        break;
    // Flips 0 and 1; any other value becomes 1 if it was 0, else 0.
    case B::ToggleEnterDirection: Screen->ModeWord = Screen->ModeWord == 0 ? 1 : 0; break;
    case B::TogglePriority:
        // 1 - x flips a mode of 0 or 1.
        document->header.priorityMode = 1 - document->header.priorityMode;
        level->DrawPriorityCaption();
        RequestPriorityScreen();
        break;
    case B::LeaveAll: state.leaveAll = 1; break;
    case B::RowCommand: RunRowCommand(id); break;
    case B::Report:
        PrintReport(id);
        RebuildLevelView();
        break;
    case B::PrintEstimate:
        OutputEstimate(id == cmd::FilePDFPrint);
        RebuildLevelView();
        break;
    case B::Outline: ShowOutline(false); break;
    case B::SearchOutline: ShowOutline(true); break;
    // ToolReadKeicho selects publisher 0; the other price-survey id, ToolReadBukka, selects 1.
    case B::PriceSurvey: ImportPriceData(id == cmd::ToolReadKeicho ? 0 : 1); break;
    case B::BreakdownSheet: ToggleBreakdownSheet(); break;
    case B::BreakdownQuantity: EditBreakdownQuantity(); break;
    case B::VendorAggregation: SetVendorAggregation(); break;
    case B::ItemPicker:
        if (SelectFromItemMaster())
            RefreshTotals(true);
        break;
    case B::BcsSave: SaveBcsFile(); break;
    case B::BcsLoad: LoadBcsFile(); break;
    case B::InputScreen: {
        // The screen id is the command's offset from kFirstInputScreen: the id kFirstInputScreen +
        // 2 asks for screen 2. Screen 7 is refused unless linkDorna is set. A switch is only
        // requested when it differs from the current screen; the key loop then returns
        // requestedScreen.
        const int wanted = id - cmd::kFirstInputScreen;
        if (wanted == 7 && sorvi::settings::CurrentInform().linkDorna == 0)
            break;
        if (wanted != level->screenId) {
            state.requestedScreen = wanted;
            state.switchRequested = 1;
        }
        break;
    }
    // These ids are in the table so that they are not treated as unknown, but a level does nothing
    // with them.
    case B::OutlineOnly: break; // consumed by the outline while it runs
    }
}

// Tests run in a fixed order: the priority caption, then the quantity field (only on a breakdown
// level), then the three totals captions. Budget maps to screen 0, standard to 2 and submitted to
// 3; a later match overrides an earlier one.
void KojiEstimClass::ClickCaptions()
{
    const int x = Screen->CommandX;
    const int y = Screen->CommandY;
    if (sorvi::editor::Contains(state.priorityCaption, x, y)) {
        document->header.priorityMode = 1 - document->header.priorityMode;
        level->DrawPriorityCaption();
        RequestPriorityScreen();
        return;
    }
    if (level->isBreakdownLevel != 0 && sorvi::editor::Contains(state.breakdownQuantityField, x, y)) {
        EditBreakdownQuantity();
        return;
    }
    int wanted = -1;
    if (sorvi::editor::Contains(state.budgetCaption, x, y))
        wanted = 0;
    if (sorvi::editor::Contains(state.standardCaption, x, y))
        wanted = 2;
    if (sorvi::editor::Contains(state.submittedCaption, x, y))
        wanted = 3;
    if (wanted != -1 && wanted != level->screenId) {
        state.requestedScreen = wanted;
        state.switchRequested = 1;
    }
}

// Without force, and below the top level, the recalculation is skipped when the document has no
// item row at all. After that, every open level from the innermost outwards gets its group totals,
// and others as those totals minus the entered row: totals budget 1000 and an entered row of 300
// give others 700.
void KojiEstimClass::Recalculate(bool force)
{
    if (!force && depth > 0) {
        bool itemRow = false;
        for (int pos = 0; pos < document->Used && !itemRow; ++pos)
            itemRow = document->Row(document->Items[pos])->kind == RowItem;
        if (!itemRow)
            return;
    }
    const int count = document->Used;
    Screen->ShowMessage("再計算中 お待ち下さい..."_sj);
    // Each of these calls starts from root -1, so the whole estimate is rebuilt, not just this
    // level.
    document->BuildSubtreeOrder(-1, 1);
    document->RecalculateSubtree(-1, nullptr, nullptr, 1);
    document->BuildChildOrder(-1, 1);
    document->UpdateHeaderTotals();
    for (KojiEstimControlWindow* l = level; l != nullptr; l = l->parentLevel) {
        document->CalculateGroup(l->parentRow, &l->totals.budget, &l->totals.standard, &l->totals.submitted);
        l->others = l->totals;
        // enteredRow -1 means the level was not entered from a row, so others equals totals.
        if (l->enteredRow != -1) {
            const LevelAmounts entered = AmountsOf(*document->Row(l->enteredRow));
            l->others = LevelAmounts{l->totals.budget - entered.budget, l->totals.standard - entered.standard,
                                     l->totals.submitted - entered.submitted};
        }
    }
    // Restores this level's child order after the root rebuild above.
    document->BuildChildOrder(parentRow, 1);
    // count was taken before the recalculation; the grid records are only reset when the number of
    // rows changed.
    if (document->Used != count) {
        SetGridRecords();
        grid->DrawStatus();
    }
    RefreshTotals(true);
    Screen->ClearMessage();
    grid->Refresh();
}

// Returns 0 only off a breakdown level, after the warning; otherwise 1. Enter with zero warns and
// asks again. A command other than the close request is ignored and input resumes. Esc or the
// close request ends the input without storing.
int KojiEstimClass::EditBreakdownQuantity()
{
    if (level->isBreakdownLevel == 0) {
        Screen->Warn("代価表の画面でのみ有効です."_sj, "代価数量の設定"_sj);
        return 0;
    }
    static constexpr int kExitKeys[] = {ScreenKeyCode::Enter, ScreenKeyCode::Esc, ScreenKeyCode::Command, -1};
    KojiEstim_Tag* row = document->Row(parentRow);
    // The field is 7 cells wide at tabColumn + 15, two lines above the header line.
    const int line = headerLine - 2;
    // A working copy; the row is only written when Enter accepts a nonzero value.
    sorvi::money::Amount quantity = row->breakdownQuantity;
    Screen->PushColors();
    Screen->SetColors(0, 7);
    int key = 0;
    for (;;) {
        key = Screen->InputMoney(tabColumn + 15, line, 7, state.quantityDecimals, kExitKeys, &quantity,
                                 "代価数量を入力"_sj);
        if (key == ScreenKeyCode::Enter && quantity == sorvi::money::Amount()) {
            Screen->Warn("０は指定できません."_sj, "代価数量の設定"_sj);
            continue;
        }
        if (key == ScreenKeyCode::Command && Screen->Command != cmd::CloseRequest)
            continue;
        break;
    }
    // The close request ends this input and also unwinds every level.
    if (key == ScreenKeyCode::Command)
        state.leaveAll = 1; // the close request ends the input and the levels
    Screen->PutField(tabColumn + 15, line, -7, FormatQuantity(quantity));
    Screen->PopColors();
    if (key == ScreenKeyCode::Enter) {
        row->breakdownQuantity = quantity;
        row->changed = 1;
        level->DrawBreakdownLine();
        RefreshTotals(true);
        document->changed = 1;
        state.modifiedMark = 1;
        level->DrawModifiedMark();
    } else if (row->breakdownQuantity == sorvi::money::Amount()) {
        row->breakdownQuantity = sorvi::money::Amount::FromUnits(1);
        level->DrawBreakdownLine();
    }
    return 1;
}
