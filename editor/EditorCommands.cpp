// The command dispatcher of the input screens: the menu commands, toolbar
// buttons and mouse clicks that reach the key loop as command records, and
// the command bodies of recalculation and the breakdown quantity.
#include "common/money/AmountText.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "editor/CommandIds.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "shell/screen/KeyCodes.h"

namespace ids = sorvi::editor::command;

namespace {

constexpr int kRecalculate = 1041;
constexpr int kEnterMovesDown = 1046;
constexpr int kPriorityMode = 1047;

// Marks a command running for the main window's idle turn, and finished.
class CommandRunning {
public:
    explicit CommandRunning(KojiEstim& document) : document_(document)
    {
        document_.commandsAllowed = 0;
        document_.printing = 1;
    }
    ~CommandRunning()
    {
        document_.commandsAllowed = 1;
        document_.printing = 0;
    }
    CommandRunning(const CommandRunning&) = delete;
    CommandRunning& operator=(const CommandRunning&) = delete;

private:
    KojiEstim& document_;
};

} // namespace

int _KojiEstimClass::DoCommand()
{
    const int id = Screen->Command;
    {
        CommandRunning running(*document);
        switch (id) {
        case CMD_MOUSE_CLICK: ClickCaptions(); break;
        case kRecalculate: Recalculate(false); break;
        case ids::kRecalculateAndRedraw:
            Recalculate(false);
            level->DrawProjectName();
            level->DrawPriorityCaption();
            level->DrawModifiedMark();
            break;
        case kEnterMovesDown: Screen->ModeWord = Screen->ModeWord == 0 ? 1 : 0; break;
        case kPriorityMode:
            document->header.priorityMode = 1 - document->header.priorityMode;
            level->DrawPriorityCaption();
            RequestPriorityScreen();
            break;
        case CMD_CLOSE_REQUEST: state.leaveAll = 1; break;
        case 1032: // cut, copy, pastes, simple text, blank row, zero clearing, drag, row kinds
        case 1033:
        case 1034:
        case 1035:
        case 1037:
        case 1038:
        case 1042:
        case 1085:
        case 1091:
        case 1104:
        case 1105:
        case 1144:
        case 1145:
        case 1146:
        case 1147:
        case 1148:
        case 1149:
        case 1150:
        case CMD_MOUSE_DRAG: RunRowCommand(id); break;
        case 1025:
        case 1026:
        case 1027:
        case 1028:
        case 1029:
        case 1030:
        case 1031:
        case 1084:
            PrintReport(id);
            RebuildLevelView();
            break;
        case 1083:
        case 1110:
            OutputEstimate(id == 1110);
            RebuildLevelView();
            break;
        case ids::kShowOutline: ShowOutline(false); break;
        case ids::kSearch: // the outline's search request
        case ids::kFindNext: ShowOutline(true); break;
        case 1043: ImportPriceData(0); break;
        case 1044: ImportPriceData(1); break;
        case 1048: ToggleBreakdownSheet(); break;
        case 1049: EditBreakdownQuantity(); break;
        case ids::kVendorAggregation: SetVendorAggregation(); break;
        case 1053:
            if (SelectFromItemMaster())
                RefreshTotals(true);
            break;
        case 1089: SaveBcsFile(); break;
        case 1090: LoadBcsFile(); break;
        default:
            if (id >= ids::kFirstScreen && id <= ids::kLastScreen) {
                const int wanted = id - ids::kFirstScreen;
                if (wanted == 7 && sorvi::settings::CurrentInform().linkDorna == 0)
                    break;
                if (wanted != level->screenId) {
                    state.requestedScreen = wanted;
                    state.switchRequested = 1;
                }
            }
            // Any other command (the outline's own 1075, 1076 and 1078
            // among them) changes nothing here.
            break;
        }
    }
    if (Screen->RepaintPending != 0)
        RepaintAll();
    return 1;
}

void _KojiEstimClass::ClickCaptions()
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

void _KojiEstimClass::Recalculate(bool force)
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
    document->BuildSubtreeOrder(-1, 1);
    document->RecalculateSubtree(-1, nullptr, nullptr, 1);
    document->BuildChildOrder(-1, 1);
    document->UpdateHeaderTotals();
    for (KojiEstimControlWindow* l = level; l != nullptr; l = l->parentLevel) {
        document->CalculateGroup(l->parentRow, &l->totals.budget, &l->totals.standard, &l->totals.submitted);
        l->others = l->totals;
        if (l->enteredRow != -1) {
            const LevelAmounts entered = AmountsOf(*document->Row(l->enteredRow));
            l->others = LevelAmounts{l->totals.budget - entered.budget, l->totals.standard - entered.standard,
                                     l->totals.submitted - entered.submitted};
        }
    }
    document->BuildChildOrder(parentRow, 1);
    if (document->Used != count) {
        SetGridRecords();
        grid->DrawStatus();
    }
    RefreshTotals(true);
    Screen->ClearMessage();
    grid->Refresh();
}

int _KojiEstimClass::EditBreakdownQuantity()
{
    if (level->isBreakdownLevel == 0) {
        Screen->Warn("代価表の画面でのみ有効です."_sj, "代価数量の設定"_sj);
        return 0;
    }
    static constexpr int kExitKeys[] = {ScreenKeyCode::Enter, ScreenKeyCode::Esc, ScreenKeyCode::Command, -1};
    KojiEstim_Tag* row = document->Row(parentRow);
    const int line = headerLine - 2;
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
        if (key == ScreenKeyCode::Command && Screen->Command != CMD_CLOSE_REQUEST)
            continue;
        break;
    }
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
