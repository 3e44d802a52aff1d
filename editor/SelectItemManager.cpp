// The item-master picker: the pop-up, its list of one level of the item
// master with the breadcrumb of the level's ancestors above it, the keys,
// and the store of the marked rows with the rows below them.
#include "editor/SelectItemManager.h"

#include "common/messages/MessageBox.h"
#include "common/money/AmountText.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/ProgramFolders.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "editor/ItemPickerShared.h"
#include "editor/PickedRows.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/ItemMasterHolder.h"
#include "platform/DataFolder.h"
#include "screen/program/CommandIds.h"
#include "screen/KeyCodes.h"
#include "screen/ListCursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cmd = sorvi::commands::cmd;

using sorvi::editor::ItemPickerShared;
using sorvi::editor::PickerBrowsing;
using sorvi::editor::SharedItemPicker;

namespace {

// The byte width of every list and breadcrumb line. Each line is padded or cut to it, and the same
// width is blanked before a redraw.
constexpr int kLineBytes = 97;
constexpr int kMaxDepth = 7; // breadcrumb lines: the level-6 rows list no deeper level
constexpr int kSpace = ' ';

// The function keys pushed while the picker runs; -1 ends the list.
const int kPickerKeys[] = {129, 130, 131, 132, ScreenKeyCode::Command, -1};

// The text of a fixed-size row field (not always NUL-terminated).
std::string Field(const char* text, std::size_t size)
{
    // strnlen stops at size, so a field filled to its last byte without a NUL still ends there.
    return std::string(text, strnlen(text, size));
}

// The line grown with blanks, or cut without splitting a character, to
// column bytes, so that what follows starts there.
void PlaceAt(std::string& line, int column)
{
    const auto at = static_cast<std::size_t>(column);
    if (line.size() <= at) {
        line.resize(at, ' ');
        return;
    }
    // The NUL lets CutSjis read the line as a C string. Resizing to its length drops the NUL and
    // everything past column, keeping a double-byte character whole. Example: a 40-byte line
    // placed at 35 keeps at most 35 bytes.
    line.push_back('\0');
    line.resize(std::strlen(CutSjis(line.data(), column)));
}

// The text right-aligned in width bytes (longer texts whole).
std::string Right(const std::string& text, int width)
{
    const auto w = static_cast<std::size_t>(width);
    // Example: "12" in width 6 becomes four blanks then "12"; a 7-byte text in width 6 comes back
    // unchanged.
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

// The row's standard unit price in 11 bytes and its execution-budget unit
// price in 8 in brackets.
std::string Prices(const KojiEstim_Tag& row)
{
    const std::string standard = FormatUnitPricePadded(row.standardUnitPrice);
    const std::string budget = FormatUnitPricePadded(row.budgetUnitPrice);
    // When both prices fit, the result is 21 bytes: 11, a bracket, 8, a bracket.
    return Right(standard, 11) + "(" + Right(budget, 8) + ")";
}

} // namespace

// The pop-up is at most 23 lines, and fewer on a screen shorter than 29 lines, so six text lines
// stay outside it.
SelectItemManager::SelectItemManager(WinManager& screen)
    : wmWrap(screen), popupHeight(std::min(screen.TextYLength - 6, 23)), at(std::make_unique<PickerBrowsing>())
{
}

SelectItemManager::~SelectItemManager() = default;

void SelectItemManager::Reset()
{
    SharedItemPicker().RequestReset();
}

// Shows the picker until Enter, Esc or a closing command. The result is true only when Enter
// stored the picked rows in the copy file, and false with nothing drawn when there is no item
// master. The browsing position comes from the shared picker state and is handed back at the end,
// so the next run reopens the same level; returnParent, when set, becomes the open level.
bool SelectItemManager::Run()
{
    ItemMasterHolder* holder = ItemMasterHolder::Instance();
    if (holder == nullptr)
        return false;
    // The item master current now, kept for the whole run. It was made
    // modifiable; rows are never changed here, only the view, and only the
    // one running picker builds views in it.
    const std::shared_ptr<const KojiEstim> taken = holder->Snapshot();
    // taken keeps the snapshot alive until Run returns. itemMaster is nulled at the end, so no
    // pointer outlives it.
    itemMaster = const_cast<KojiEstim*>(taken.get());

    ItemPickerShared& shared = SharedItemPicker();
    *at = shared.TakeBrowsing(taken);
    if (at->returnParent != -1)
        at->currentParent = at->returnParent;
    // resume makes DrawBreadcrumb keep the taken cursor position when a nested level is reopened.
    // It is cleared once the first level is drawn.
    resume = at->currentParent != -1 ? 1 : 0;
    lastPrompt = nullptr;

    static const char* const labels[10] = {"↓階層"_sj, "↑階層"_sj, "次内訳"_sj, "前内訳"_sj, "", "", "", "", "", ""};
    static const char* const shiftLabels[10] = {"", "", "", "", "", "", "", "", "", ""};
    itemMaster->BuildChildOrder(-1, 0);
    Screen->PushFuncKeys(kPickerKeys, labels, shiftLabels);
    Screen->PushColors();
    DrawFrame();
    OpenLevel();
    resume = 0;
    // Set only after OpenLevel, which gives rowCount and listLines.
    Screen->SetScrollBar(0, 0, rowCount - listLines, listLines - 1);

    const bool stored = RunKeys();

    Screen->RestoreArea(0);
    Screen->PopFuncKeys();
    Screen->PopColors();
    // RunKeys returns on every path, so the position is always stored for the next run.
    shared.KeepBrowsing(*at);
    itemMaster = nullptr;
    return stored;
}

void SelectItemManager::DrawFrame()
{
    Screen->MoveCursor(50, 1);
    Screen->PlacePopup(popupWidth + 2, popupHeight, popupRect);
    Screen->DrawPopupShadow(popupRect, 7, 0);
    Screen->DrawPopupFrame(popupRect, 4, 0, sorvi::screen::ShapeFilledBox);
    Screen->DrawPopupFrame(popupRect, 3, 5, sorvi::screen::ShapeFrame);
    Screen->DrawPopupFrame(popupRect, 2, 5, sorvi::screen::ShapeFrame);
    const int left = popupRect.x1;
    const int top = popupRect.y1;
    Screen->FillCells(left, top, popupWidth + 2, 1);
    Screen->SetColors(7, -1);
    Screen->PutText(left + 63, top, "数 量"_sj);
    Screen->PutText(left + 69, top, "単位"_sj);
    Screen->PutText(left + 75, top, "基準見積単価(実行単価)"_sj);
    Screen->PutText(left + 11, top, "<<項目マスター選択>>"_sj);
}

// Rebuilds the view for the open level. Setting drawnLine to -1 and drawnTop to 9999 marks nothing
// as drawn, so DrawList repaints the window. DrawBreadcrumb has to run before listOrigin and
// listPixels, because it sets depth and listLines. listPixels is the list's pixel box for mouse
// clicks, and returnParent records the level so going up or to the next breakdown can find the row
// left.
void SelectItemManager::OpenLevel()
{
    itemMaster->BuildChildOrder(at->currentParent, 1);
    rowCount = itemMaster->Used;
    drawnLine = -1;
    drawnTop = 9999;
    DrawBreadcrumb();
    listOrigin = popupRect.y1 + 1 + at->depth;
    listPixels = {(popupRect.x1 - 1) * CharWidth, (listOrigin - 1) * LineHeight, popupRect.x2 * CharWidth,
                  (listOrigin - 1 + listLines) * LineHeight};
    at->returnParent = at->currentParent;
    lastPrompt = nullptr;
}

// Builds the line of the ancestor at column c. It is indented 2c bytes: the code right-aligned in
// 6, the name, then name2 from byte 2c+35. A row with a breakdown quantity has its line cut back
// to byte 50, then gets the quantity, unit and, from byte 74, the prices. Example: column 2 starts
// with four blanks and puts name2 at byte 39.
std::string SelectItemManager::BreadcrumbLine(int rowId, int column)
{
    const KojiEstim_Tag& row = *itemMaster->Row(rowId);
    std::string line(static_cast<std::size_t>(2 * column), ' ');
    line += Right(Field(row.itemCode, sizeof row.itemCode), 6);
    line += ' ';
    line += Field(row.name, decltype(row.name)::kLimit);
    PlaceAt(line, 2 * column + 35);
    line += Field(row.name2, decltype(row.name2)::kLimit);
    PlaceAt(line, 100);
    if (row.breakdownQuantity.Raw() != 0) {
        PlaceAt(line, 50);
        line += "      代価数量="_sj;
        line += FormatQuantityPadded(row.breakdownQuantity);
        line += Field(row.unit, sizeof row.unit);
        PlaceAt(line, 74);
        line += Prices(row);
    }
    PlaceAt(line, kLineBytes);
    return line;
}

// Walks parentId links up from the open level, at most kMaxDepth rows, and draws the chain root
// first, one line per level. Depth and listLines come from the chain's length. The cursor is then
// kept when the depth is unchanged and still within the rows. It is put on the row of the level
// just left when coming back up, and it is reset to the top when going down, unless resuming.
void SelectItemManager::DrawBreadcrumb()
{
    std::vector<int> chain; // the open level, then its ancestors
    for (int id = at->currentParent; id != -1 && static_cast<int>(chain.size()) < kMaxDepth;
         id = itemMaster->Row(id)->parentId)
        chain.push_back(id);
    at->depth = static_cast<int>(chain.size());
    // A shorter breadcrumb leaves none of the old lines.
    for (int k = at->depth; k < at->drawnDepth; ++k)
        Screen->BlankField(popupRect.x1, popupRect.y1 + 1 + k, kLineBytes);
    Screen->PushColors();
    Screen->SetColors(0, 5);
    // Example: popupHeight 23 and depth 2 give 20 list lines.
    listLines = popupHeight - at->depth - 1;
    for (int c = 0; c < at->depth; ++c) {
        // chain holds the open level first, so line c takes entry depth-1-c and the root comes on
        // the first line.
        const std::string line = BreadcrumbLine(chain[static_cast<std::size_t>(at->depth - 1 - c)], c);
        Screen->PutText(popupRect.x1, popupRect.y1 + 1 + c, line.c_str());
    }

    if (at->depth == at->drawnDepth && at->topIndex + at->cursorLine <= rowCount) {
        // The same level again: the position stays.
    } else if (at->drawnDepth > at->depth) {
        // Back up from the level just left: the cursor on its row, centred
        // when the level is longer than the window.
        const int p = std::max(itemMaster->Find(at->returnParent), 0);
        if (listLines < rowCount && p >= listLines / 2) {
            at->topIndex = p - listLines / 2;
            at->cursorLine = listLines / 2;
        } else {
            at->topIndex = 0;
            at->cursorLine = p;
        }
    } else if (resume == 0) {
        at->topIndex = 0;
        at->cursorLine = 0;
    }
    Screen->PopColors();
    at->drawnDepth = at->depth;
}

// Builds the list line for view position i in lineBuffer: a '*' for a marked row, then code,
// names, quantity, unit and prices at their columns, padded to kLineBytes. The marks are read
// under the shared mutex. The returned pointer is the same buffer on every call, so each call
// overwrites the last line.
const char* SelectItemManager::FormatLine(int i)
{
    const int id = *itemMaster->At(i);
    const KojiEstim_Tag& row = *itemMaster->Row(id);
    bool marked = false;
    {
        ItemPickerShared& shared = SharedItemPicker();
        const std::lock_guard lock(shared.mutex);
        marked = shared.markedRows.Find(id) >= 0;
    }
    std::string line = marked ? "* " : "  ";
    line += Right(Field(row.itemCode, sizeof row.itemCode), 6);
    line += ' ';
    line += Field(row.name, decltype(row.name)::kLimit);
    PlaceAt(line, 35);
    line += Field(row.name2, decltype(row.name2)::kLimit);
    PlaceAt(line, 57);
    PlaceAt(line, quantityColumn);
    line += Right(FormatQuantityPadded(row.standardQuantity), 9);
    PlaceAt(line, unitColumn);
    line += Field(row.unit, sizeof row.unit);
    PlaceAt(line, priceColumn);
    line += "  ";
    line += Prices(row);
    PlaceAt(line, kLineBytes);
    // snprintf cuts the line to the buffer's size and always ends it with a NUL.
    std::snprintf(lineBuffer.data(), lineBuffer.size(), "%s", line.c_str());
    return lineBuffer.data();
}

// Repaints only what changed, and nothing when top and cursor line are as drawn. When only the
// cursor moved, the old cursor line is redrawn plain and the new one highlighted. A new top
// redraws every line and moves the scroll bar. Lines past rowCount stay blank.
void SelectItemManager::DrawList()
{
    if (at->topIndex == drawnTop && at->cursorLine == drawnLine)
        return;
    Screen->PushColors();
    Screen->SetColors(7, -1);
    const int x = popupRect.x1;
    if (drawnLine != -1 && drawnTop == at->topIndex) {
        Screen->BlankField(x, listOrigin + drawnLine, kLineBytes);
        if (drawnTop + drawnLine < rowCount)
            Screen->PutText(x, listOrigin + drawnLine, FormatLine(drawnTop + drawnLine));
    }
    if (at->topIndex != drawnTop) {
        for (int k = 0; k < listLines; ++k) {
            Screen->BlankField(x, listOrigin + k, kLineBytes);
            if (at->topIndex + k < rowCount)
                Screen->PutText(x, listOrigin + k, FormatLine(at->topIndex + k));
        }
        Screen->SetScrollRange(rowCount - listLines, at->topIndex);
    }
    Screen->SetColors(0, 7);
    if (at->topIndex + at->cursorLine < rowCount)
        Screen->PutText(x, listOrigin + at->cursorLine, FormatLine(at->topIndex + at->cursorLine));
    Screen->PopColors();
    drawnTop = at->topIndex;
    drawnLine = at->cursorLine;
}

// lastPrompt keeps the message line from being rewritten on every key. OpenLevel clears it, so
// each level checks the prompt again.
void SelectItemManager::ShowPrompt()
{
    const char* prompt = rowCount > 0 ? "項目マスタをSPACEキーで選択してください."_sj : "対象データはありません."_sj;
    if (lastPrompt != nullptr && std::strcmp(lastPrompt, prompt) == 0)
        return;
    Screen->ShowMessage(prompt);
    lastPrompt = prompt;
}

// Valid only while rowCount > 0; every caller checks that first.
int SelectItemManager::RowAtCursor() const
{
    return *itemMaster->At(at->topIndex + at->cursorLine);
}

void SelectItemManager::CursorDown()
{
    sorvi::screen::ListCursor(rowCount, listLines, at->topIndex, at->cursorLine).Down();
}

// Toggles a row in the shared marks under their mutex. A new mark beyond kMaxMarkedRows is dropped
// without a message. Marks keep the order they were made in, and CollectPickedRows follows that
// order.
void SelectItemManager::Mark(int rowId)
{
    ItemPickerShared& shared = SharedItemPicker();
    const std::lock_guard lock(shared.mutex);
    TIndexIterator& marks = shared.markedRows;
    const int pos = marks.Find(rowId);
    if (pos >= 0)
        marks.RemoveAt(pos);
    else if (marks.Used < ItemPickerShared::kMaxMarkedRows)
        marks.Append(rowId);
}

// Opens the sibling step places away from the open level in its parent's view. At the root it
// returns at once. Past either end it beeps, keeps the open level and rebuilds that level's view,
// which the parent lookup had replaced. Example: open level at position 3 among its siblings, step
// -1 opens position 2.
void SelectItemManager::NextBreakdown(int step)
{
    if (at->currentParent == -1)
        return;
    itemMaster->BuildChildOrder(itemMaster->Row(at->currentParent)->parentId, 0);
    const int p = itemMaster->Find(at->returnParent) + step;
    if (p >= 0 && p < itemMaster->Used) {
        at->currentParent = *itemMaster->At(p);
        OpenLevel();
        return;
    }
    at->currentParent = at->returnParent;
    itemMaster->BuildChildOrder(at->returnParent, 0);
    AlarmBeep();
}

// The key loop. Each turn shows the prompt, redraws what changed and waits for a key. ListCursor
// works on topIndex and cursorLine for the cursor keys. pickerActive is true while the loop runs
// and set false on each way out.
bool SelectItemManager::RunKeys()
{
    ItemPickerShared& shared = SharedItemPicker();
    shared.pickerActive = true;
    char none[1] = {0};
    for (;;) {
        ShowPrompt();
        DrawList();
        const int key = Screen->EditLine(0, 0, 0, sorvi::screen::EditMode::Number, none, " ");
        const int command = key == ScreenKeyCode::Command ? Screen->Command : 0;
        sorvi::screen::ListCursor cursor(rowCount, listLines, at->topIndex, at->cursorLine);
        switch (key) {
        case ScreenKeyCode::Up: cursor.Up(); break;
        case ScreenKeyCode::Down: CursorDown(); break;
        case ScreenKeyCode::PageUp: cursor.PageUp(); break;
        case ScreenKeyCode::PageDown: cursor.PageDown(); break;
        case ScreenKeyCode::WheelUp: cursor.WheelUp(); break;
        case ScreenKeyCode::WheelDown: cursor.WheelDown(); break;
        case kSpace:
            if (rowCount > 0) {
                // Space toggles the mark, then steps down. On the last row the step cannot move,
                // so drawnLine -1 forces that line to be redrawn with its new mark.
                Mark(RowAtCursor());
                if (at->topIndex + at->cursorLine == rowCount - 1)
                    drawnLine = -1;
                CursorDown();
            }
            break;
        case ScreenKeyCode::F1:
        case ScreenKeyCode::ShiftOffset + ScreenKeyCode::Down:
            // At depth 6 a deeper level is refused, because the breadcrumb holds at most kMaxDepth
            // lines.
            if (at->depth + 1 >= kMaxDepth) {
                MsgWarningBox("これ以上深く入れません."_sj, "見積書の下層へ移動"_sj);
            } else if (rowCount > 0) {
                at->currentParent = RowAtCursor();
                OpenLevel();
            }
            break;
        case ScreenKeyCode::F1 + 1:
        case ScreenKeyCode::ShiftOffset + ScreenKeyCode::Up:
            if (at->currentParent != -1) {
                at->currentParent = itemMaster->Row(at->currentParent)->parentId;
                OpenLevel();
            }
            break;
        case ScreenKeyCode::F1 + 2:
        case ScreenKeyCode::ShiftOffset + ScreenKeyCode::PageDown: NextBreakdown(1); break;
        case ScreenKeyCode::F1 + 3:
        case ScreenKeyCode::ShiftOffset + ScreenKeyCode::PageUp: NextBreakdown(-1); break;
        case ScreenKeyCode::Enter: {
            shared.pickerActive = false;
            if (rowCount == 0)
                return false;
            {
                const std::lock_guard lock(shared.mutex);
                // Enter with no marks picks the cursor row alone.
                if (shared.markedRows.Used == 0)
                    shared.markedRows.Append(RowAtCursor());
            }
            Screen->ShowBusyMessage("データ記憶中..."_sj);
            // The noSubItems setting decides whether the rows below the marked rows are taken too.
            CollectPicked(sorvi::settings::CurrentInform().noSubItems != 0);
            Screen->ClearMessage();
            return StorePicked();
        }
        case ScreenKeyCode::Esc: shared.pickerActive = false; return false;
        case ScreenKeyCode::Command:
            switch (command) {
            case cmd::EditSelectItem:
            case cmd::Deactivate:
            case cmd::CloseRequest: shared.pickerActive = false; return false;
            // A scroll-bar drag sets the top directly; the check after the switch then pulls the
            // cursor line back onto an existing row.
            case cmd::VScroll: at->topIndex = Screen->CommandY.load(); break;
            case cmd::MouseClick: {
                const int x = Screen->CommandX.load();
                const int y = Screen->CommandY.load();
                if (rowCount > 0 && x >= listPixels.left && x < listPixels.right && y >= listPixels.top &&
                    y < listPixels.bottom)
                    at->cursorLine = (y - listPixels.top) / LineHeight;
                break;
            }
            default: break;
            }
            break;
        default: break;
        }
        if (rowCount > 0 && at->topIndex + at->cursorLine >= rowCount)
            at->cursorLine = rowCount - at->topIndex - 1;
    }
}

// Copies the marks under the lock, so collecting the rows runs without holding it. The result is
// the number of rows now in the item master's view.
int SelectItemManager::CollectPicked(bool noSubItems)
{
    ItemPickerShared& shared = SharedItemPicker();
    TIndexIterator marked(ItemPickerShared::kMaxMarkedRows);
    {
        const std::lock_guard lock(shared.mutex);
        (void)marked.Assign(shared.markedRows);
    }
    return sorvi::editor::CollectPickedRows(*itemMaster, marked, noSubItems);
}

bool SelectItemManager::StorePicked()
{
    // The copy file lives in the data folder, made when missing.
    (void)sorvi::platform::EnsureDataFolder();
    // Writes the item master's view, the picked rows, to the copy file. The result is true when
    // CopyViewToClipboard gives non-zero.
    return itemMaster->CopyViewToClipboard(EstimTempDataPath()) != 0;
}
