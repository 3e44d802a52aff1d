/*
 * Shows the estimate's rows as an indented outline where the user picks a row to jump to, searches
 * row names, narrows the list to one vendor or changes the amount shown. Run builds the tree
 * order, then loops: DrawRun redraws only what changed, one key is read, and MoveInList or
 * HandleRunKey updates the OutlineRun until something sets leave. Positions in `hits`, `run.top`
 * and `run.line` are indexes into the document's current order, so every rebuild of that order
 * must be followed by a new FindHits or a cursor reset. While a vendor line is shown, `listTop` is
 * one line lower and `listLines` one line shorter than ResetGeometry sets them. Vendor changes set
 * `retotalPending`, and the deferred recalculation runs once when Run ends.
 */
#include "editor/DispTreeManager.h"

#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "screen/program/CommandIds.h"
#include "screen/masters/MasterCodeInput.h"
#include "screen/DispFuncKeyManager.h"
#include "screen/KeyCodes.h"
#include "screen/ListCursor.h"
#include "screen/PopupMenuItem.h"
#include "common/messages/MessageBox.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <algorithm>
#include <cstring>

namespace cmd = sorvi::commands::cmd;

namespace Key = ScreenKeyCode;

namespace {

constexpr int kRedrawAll = 20000; // a top never drawn: forces the whole list

// The keys that end EditLine in Run; -1 ends the list. F1, F1+4 and F1+8 match the labels at
// indexes 0, 4 and 8 of Labels.
constexpr int kKeys[] = {Key::Enter,     Key::F1,      Key::F1 + 1, Key::F1 + 2,  Key::F1 + 4,
                         Key::WheelDown, Key::WheelUp, Key::F1 + 8, Key::Up,      Key::Down,
                         Key::PageDown,  Key::PageUp,  Key::Esc,    Key::Command, -1};

const char* const* Labels()
{
    static const char* const labels[10] = {"字検索"_sj, "", "", "", "業者別"_sj, "", "", "", "種  別"_sj, ""};
    return labels;
}

// Kind 1 is the standard amount and 2 the submitted one; every other value shows the budget.
// ChooseAmountKind's menu order (0 budget, 1 standard, 2 submitted) follows the same numbering.
const char* AmountLabel(int kind)
{
    switch (kind) {
    case 1: return "基準見積金額"_sj;
    case 2: return "提出見積金額"_sj;
    default: return "実行予算金額"_sj;
    }
}

fixed AmountOf(const KojiEstim_Tag& row, int kind)
{
    switch (kind) {
    case 1: return row.standardAmount;
    case 2: return row.submittedAmount;
    default: return row.budgetAmount;
    }
}

// text padded with blanks to width bytes (a longer text stays whole).
void PadTo(std::string& text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
}

// The CutSjis of a std::string: len bytes, a split double-byte character
// becoming one blank.
void CutTo(std::string& text, int len)
{
    // A zero is appended so CutSjis sees a terminated text. The size is then reset to the new
    // strlen, which drops that zero and every byte past the cut.
    text.push_back('\0');
    CutSjis(text.data(), len);
    text.resize(std::strlen(text.c_str()));
}

// The bytes of a list line (see the header).
std::string LineText(const KojiEstim& document, const KojiEstim_Tag& row, int amountKind)
{
    // Layout: a marker ('+' when the parent row is a breakdown sheet, '|' otherwise) and the name,
    // cut to 28 bytes together. Bytes 28–29 are blank, the second name fills bytes 30–54, and from
    // byte 58 the amount is right-aligned in 13 bytes. For example, a 9-byte amount text gets 4
    // blanks in front of it. Comment rows carry no amount, and an amount longer than 13 bytes is
    // appended whole.
    const bool inSheet =
        row.parentId >= 0 && row.parentId < document.RowCount() && document.Row(row.parentId)->isBreakdownSheet != 0;
    std::string text = inSheet ? "+" : "|";
    // A name that fills its field with no terminating zero ends at kLimit bytes.
    std::string name(row.name, ::strnlen(row.name, decltype(row.name)::kLimit));
    PadTo(name, 60);
    text += name;
    CutTo(text, 28);
    text.append(6, ' ');
    std::string name2(row.name2, ::strnlen(row.name2, decltype(row.name2)::kLimit));
    PadTo(name2, 40);
    text.resize(30, ' ');
    text += name2;
    CutTo(text, 55);
    text.append(6, ' ');
    if (row.kind != RowComment) {
        const std::string amount = InsertThousands(FormatFixed(AmountOf(row, amountKind), 0, 0));
        text.resize(58, ' ');
        if (amount.size() < 13)
            text.append(13 - amount.size(), ' ');
        text += amount;
    }
    return text;
}

// Whether the vendor master holds a vendor.
bool HasVendors()
{
    // True only when the master exists, its snapshot exists and at least one entry has inUse equal
    // to 1.
    const BUNRUI* vendors = BUNRUI::Instance();
    if (vendors == nullptr)
        return false;
    const auto table = vendors->Snapshot();
    return table != nullptr && std::any_of(table->entries.begin(), table->entries.end(),
                                           [](const BUNRUI_TAG& entry) { return entry.inUse == 1; });
}

} // namespace

// Passes the title, the buffer and its maximum to the host's FindString and answers 1 when that
// call returns nonzero. A null title is sent as an empty text.
int RequestMainWindow(WinManager& screen, const char* title, char* buffer, int maximum)
{
    sorvi::screen::FindStringRecord record{title != nullptr ? title : "", buffer, maximum};
    return screen.Host->FindString(record) != 0 ? 1 : 0;
}

DispTreeManager::DispTreeManager(WinManager& screen, KojiEstim* document_)
    : wmWrap(screen), document(document_), prompt("ESCで終了､Enterでジャンプします."_sj)
{
    hits.reserve(200);
    if (document != nullptr)
        std::memcpy(vendorCode, document->vendorFilterCode, sizeof vendorCode);
    // The last byte is set to zero, so the code is terminated even when the document's copy fills
    // the array.
    vendorCode[sizeof vendorCode - 1] = '\0';
    ResetGeometry();
}

DispTreeManager::~DispTreeManager() = default;

int DispTreeManager::RowCount() const
{
    return document->Used;
}

void DispTreeManager::ResetGeometry()
{
    const int rows = TextYLength;
    area[0] = 1;
    area[1] = 2;
    area[2] = 80;
    area[3] = rows - 2;
    areaPixels[0] = (area[0] - 1) * CharWidth;
    areaPixels[1] = (area[1] - 1) * LineHeight;
    areaPixels[2] = (area[2] - 1) * CharWidth;
    areaPixels[3] = area[3] * LineHeight - 1;
    listTop = 2;
    listLines = rows - 3;
}

void DispTreeManager::ShowPrompt()
{
    Screen->ShowMessage(prompt);
}

void DispTreeManager::DrawTitle()
{
    // Drawn anew, the title starts the screen's line history afresh.
    Screen->ForgetLines();
    Screen->ClearBuffers();
    Screen->PaintShape(0, 0, TextXLength * CharWidth - 1, (TextYLength - 1) * LineHeight - 1, 7,
                       sorvi::screen::ShapeFilledBox, 0);
    Screen->FillCells(1, 1, 16, 11);
    Screen->PushColors();
    Screen->SetColors(7, -1);
    Screen->PutText(2, 1, "見積書構成表示"_sj);
    Screen->SetColors(0, -1);
    Screen->PutText(54, 1, AmountLabel(amountKind));
    Screen->PopColors();
    // After the screen is painted over, this forces DrawRun to write the search text again.
    searchShown_ = false;
    ShowPrompt();
}

void DispTreeManager::DrawLine(int line, int position)
{
    // `line` is the screen line within the list and `position` an index into the document's order.
    // The line is cleared first, so a position past the end leaves it blank.
    const int row = listTop + line;
    Screen->ClearToEnd(1, row);
    if (position < 0 || position >= RowCount())
        return;
    const KojiEstim_Tag* tag = document->Row(*document->At(position));
    if (tag == nullptr)
        return;
    const std::string text = LineText(*document, *tag, amountKind);
    Screen->PushColors();
    Screen->SetColors(0, -1);
    // Indented 4 columns per level from column 3; column 1 holds the marker.
    Screen->PutText(tag->level * 4 + 3, row, text.c_str());
    Screen->PopColors();
}

void DispTreeManager::MoveMarker(int line, int oldLine)
{
    Screen->PushColors();
    Screen->SetColors(0, -1);
    Screen->PutText(1, listTop + line, "→"_sj);
    // After a full redraw `oldLine` is -1, so nothing is blanked: the lines were just written.
    if (oldLine >= 0 && oldLine < listLines && oldLine != line)
        Screen->PutText(1, listTop + oldLine, "  ");
    Screen->PopColors();
}

void DispTreeManager::DrawVendorLine(int id)
{
    Screen->ClearToEnd(1, listTop);
    Screen->PushColors();
    Screen->SetColors(5, -1);
    Screen->PutText(1, listTop, "業者集計表示:"_sj);
    Screen->PopColors();
    BunruiDraw(*Screen, 14, listTop, id);
}

// Draws the search text on the title line only when it is not empty.
void DispTreeManager::ShowSearchText()
{
    // Only the text shown before is blanked: a short search text leaves the
    // amount label at column 54 standing.
    if (searchShown_ && !shownSearch_.empty())
        Screen->BlankField(20, 1, std::min(static_cast<int>(shownSearch_.size()) + 12, 80));
    if (searchText[0] != '\0') {
        Screen->PushColors();
        Screen->SetColors(1, -1);
        Screen->PutText(20, 1, ("検索文字列: "_sj + std::string(searchText)).c_str());
        Screen->PopColors();
    }
    shownSearch_ = searchText;
    searchShown_ = true;
}

void DispTreeManager::CentreOn(int position, int& top, int& line) const
{
    const int half = listLines / 2;
    if (position < half) {
        top = 0;
        line = position;
    } else {
        top = position - half;
        line = half;
    }
}

int DispTreeManager::FindHits()
{
    // Collects each position whose name contains the search text, at most once per row. An empty
    // search text yields no hits.
    hits.clear();
    Screen->ShowBusyMessage("ただいま検索中です..."_sj);
    const std::string_view find(searchText);
    const int count = RowCount();
    for (int position = 0; position < count && !find.empty(); ++position) {
        const KojiEstim_Tag* row = document->Row(*document->At(position));
        if (row == nullptr)
            continue;
        const std::string_view name(row->name, ::strnlen(row->name, decltype(row->name)::kLimit));
        // Steps by whole characters, so a match never starts on the second byte of a double-byte
        // character.
        for (std::size_t at = 0; at + find.size() <= name.size(); at += sorvi::sjis::CharLength(name, at)) {
            if (name.compare(at, find.size(), find) == 0) {
                hits.push_back(position);
                break;
            }
        }
    }
    const int hitCount = static_cast<int>(hits.size());
    // Keeps `currentHit` within the new hits; with none it becomes -1.
    if (currentHit >= hitCount)
        currentHit = hitCount - 1;
    Screen->ClearMessage();
    return hitCount;
}

bool DispTreeManager::AskSearchText(bool rebuild)
{
    // False when the host's dialog returns 0. The hits are reset before the text is searched, and
    // an empty text leaves no hits.
    if (RequestMainWindow(*Screen, "検索文字列の入力"_sj, searchText, kOutlineSearchTextMax) == 0)
        return false;
    currentHit = 0;
    hits.clear();
    if (searchText[0] != '\0') {
        if (rebuild)
            document->BuildTreeOrder(1, 0);
        FindHits();
    }
    return true;
}

// Lets the user enter a vendor code. It returns true only when Enter ends the input; Esc or a
// window close puts the earlier code back.
bool DispTreeManager::SelectVendor()
{
    if (!HasVendors()) {
        MsgWarningBox("業者マスターが登録されていません."_sj, "業者の検索"_sj);
        return false;
    }
    const char* title = "業者検索"_sj;
    const int titleWidth = static_cast<int>(std::strlen(title));
    sorvi::screen::PopupRect rect;
    Screen->MoveCursor(20, 8);
    Screen->PlacePopup(43, 3, rect);
    Screen->PushColors();
    Screen->SetColors(7, 0);
    Screen->DrawPopupShadow(rect, 7, 0);
    Screen->DrawPopupFrame(rect, 4, 0, sorvi::screen::ShapeFilledBox);
    Screen->DrawPopupFrame(rect, 3, 5, sorvi::screen::ShapeFrame);
    Screen->DrawPopupFrame(rect, 2, 5, sorvi::screen::ShapeFrame);
    Screen->DrawPopupFrame(rect, 0, 7, sorvi::screen::ShapeFilledBox);
    const int titleColumn = rect.x1 + (41 - titleWidth) / 2;
    Screen->PaintShape((titleColumn - 1) * CharWidth, (rect.y1 - 1) * LineHeight,
                       (titleColumn + titleWidth + 1) * CharWidth - 1, rect.y1 * LineHeight - 2, 5,
                       sorvi::screen::ShapeFilledBox, 0);
    Screen->SetColors(0, 5);
    Screen->PutText(titleColumn + 1, rect.y1, title);
    Screen->PopColors();

    // `remembered` restores the code on Esc and tells, at the end, whether a vendor filter was
    // active before.
    char remembered[sizeof vendorCode];
    std::memcpy(remembered, vendorCode, sizeof remembered);
    char code[sizeof vendorCode];
    std::memcpy(code, vendorCode, sizeof code);
    BunruiDraw(*Screen, rect.x1 + 2, rect.y1 + 1, BunruiCodeIndex(code));

    // Run repaints everything after the pop-up unless the vendor-line branch below has already
    // drawn the screen and cleared this flag.
    Screen->RepaintPending = 1;
    static constexpr int kExitKeys[] = {Key::Enter, Key::Esc, Key::Command, -1};
    int key = 0;
    do {
        key = BunruiCodeInput(code, *Screen, rect.x1 + 2, rect.y1 + 1, kExitKeys, 0);
        if (key == Key::Command && Screen->Command == cmd::CloseRequest) {
            // The window closes: the choice is dropped and the outline ends.
            document->closeRequested = 1;
            key = Key::Esc;
        }
    } while (key != Key::Enter && key != Key::Esc);
    const bool chosen = key == Key::Enter;
    if (!chosen)
        std::memcpy(code, remembered, sizeof code);
    const int id = BunruiCodeIndex(code);

    if (chosen) {
        hits.clear();
        currentHit = 0;
        // Every row is unhidden so the filter sees all of them. Then all rows are hidden and only
        // the rows left in the filtered order are shown again.
        document->SetHiddenAll(0);
        if (vendorLineShown != 0)
            document->BuildTreeOrder(1, 0);
        document->FilterViewByVendor(code);
        document->SetHiddenAll(1);
        for (int position = 0; position < document->Used; ++position)
            document->Row(*document->At(position))->hidden = 0;
        document->NoteRowEdit();
        if (id != -1) {
            document->RecalculateAll();
            retotalPending = 1;
        }
    }
    Screen->RestoreArea(1);
    if (chosen && id != -1) {
        DrawTitle();
        ResetGeometry();
        DrawVendorLine(id);
        vendorLineShown = 1;
        --listLines;
        ++listTop;
        Screen->RepaintPending = 0;
    }
    // A filter that was active is now cleared: the vendor line goes, the deferred recalculation
    // runs and the full tree order returns.
    if (BunruiCodeIndex(remembered) != -1 && id == -1) {
        DrawTitle();
        vendorLineShown = 0;
        ResetGeometry();
        Retotal();
        document->BuildTreeOrder(1, 0);
    }
    // Runs on Esc as well, storing the remembered code again.
    document->SetVendorFilter(code);
    return chosen;
}

void DispTreeManager::Retotal()
{
    // Only after a vendor change. Each row in the marked order has `marked` cleared before
    // everything is recalculated.
    if (retotalPending == 0)
        return;
    Screen->ShowBusyMessage("再集計中 お待ち下さい..."_sj);
    document->BuildMarkedOrder();
    for (int position = 0; position < document->Used; ++position)
        document->Row(*document->At(position))->marked = 0;
    document->NoteRowEdit();
    document->RecalculateAll();
    retotalPending = 0;
    Screen->ClearMessage();
}

int DispTreeManager::Run(int amountKind_, int startRow)
{
    OutlineRun run = BeginRun(amountKind_, startRow);
    while (!run.leave) {
        DrawRun(run);
        char none[1] = {0};
        // A zero-width EditLine on the message line, just after the prompt, serves only to wait
        // for a key or a command.
        const int key = Screen->EditLine(static_cast<int>(std::strlen(prompt)) + 1, MessageLine, 0,
                                         sorvi::screen::EditMode::Number, none, nullptr);
        const int command = key == Key::Command ? Screen->Command : 0;
        if (!MoveInList(run, key))
            HandleRunKey(run, key, command);
        if (Screen->RepaintPending != 0) {
            run.drawnTop = kRedrawAll;
            DrawTitle();
            RedrawVendorLine();
            Screen->RepaintPending = 0;
        }
        if (run.count > 0 && run.top + run.line >= run.count)
            run.line = std::max(run.count - run.top - 1, 0);
    }

    // On leaving, any pending recalculation runs and the function keys, the search flag and the
    // scroll bar are given back.
    Retotal();
    Screen->PopFuncKeys();
    document->searchHits = 0;
    Screen->HideScrollBar();
    return run.result;
}

DispTreeManager::OutlineRun DispTreeManager::BeginRun(int amountKind_, int startRow)
{
    std::memcpy(vendorCode, document->vendorFilterCode, sizeof vendorCode);
    vendorCode[sizeof vendorCode - 1] = '\0';
    OutlineRun run;
    run.keys = Screen->PushFuncKeys(kKeys, Labels(), nullptr);
    // The tree order is built first because hits are positions in it.
    run.count = document->BuildTreeOrder(1, 0);
    // Hits kept from an earlier run are looked up again: the rows may have
    // changed since.
    if (!hits.empty())
        FindHits();
    amountKind = amountKind_;
    vendorLineShown = 0;
    DrawTitle();
    // Geometry is reset before the vendor line shifts `listTop`.
    ResetGeometry();

    run.drawnTop = kRedrawAll;
    // A start row found in the order is centred; without one, the first hit is centred.
    if (startRow >= 0) {
        const int position = document->Find(startRow);
        if (position >= 0 && position < run.count)
            CentreOn(position, run.top, run.line);
    } else if (!hits.empty()) {
        CentreOn(hits.front(), run.top, run.line);
    }
    if (!hits.empty()) {
        run.setLabels = true;
        document->searchHits = 1;
    }
    const int vendor = BunruiCodeIndex(vendorCode);
    if (vendor != -1) {
        DrawVendorLine(vendor);
        vendorLineShown = 1;
        --listLines;
        ++listTop;
    }
    Screen->SetScrollBar(0, 0, run.count - listLines, listLines - 1);
    return run;
}

void DispTreeManager::DrawRun(OutlineRun& run)
{
    // All lines are redrawn only when `top` changed. `drawnLine` becomes -1 so the marker is drawn
    // without blanking a line.
    if (run.top != run.drawnTop) {
        for (int k = 0; k < listLines; ++k)
            DrawLine(k, run.top + k);
        run.drawnLine = -1;
        run.drawnTop = run.top;
        Screen->SetScrollPos(run.top);
    }
    if (run.line != run.drawnLine) {
        MoveMarker(run.line, run.drawnLine);
        run.drawnLine = run.line;
    }
    if (run.setLabels) {
        run.keys->SetLabel(3, "↑一致"_sj);
        run.keys->SetLabel(2, "↓一致"_sj);
        run.keys->Refresh();
        document->searchHits = 1;
        run.setLabels = false;
    }
    if (!searchShown_ || shownSearch_ != searchText) {
        ShowSearchText();
    }
}

bool DispTreeManager::MoveInList(OutlineRun& run, int key)
{
    // Returns true when the key moved the list, so Run does not pass it on to HandleRunKey.
    sorvi::screen::ListCursor cursor(run.count, listLines, run.top, run.line);
    if (key == Key::Up) {
        cursor.Up();
    } else if (key == Key::Down) {
        cursor.Down();
    } else if (key == Key::PageUp) {
        // PageUp acts only when the rows fill the list.
        if (run.count >= listLines)
            cursor.PageUp();
    } else if (key == Key::PageDown) {
        cursor.PageDown();
    } else if (key == Key::WheelUp) {
        // Three lines a notch; the cursor keeps its line.
        for (int i = 0; i < 3 && run.count > 0; ++i)
            cursor.ScrollUp();
    } else if (key == Key::WheelDown) {
        for (int i = 0; i < 3 && run.count >= listLines; ++i)
            if (cursor.ScrollDown() && run.count < run.top + run.line)
                --run.line;
    } else {
        return false;
    }
    return true;
}

void DispTreeManager::HandleRunKey(OutlineRun& run, int key, int command)
{
    const int at = run.top + run.line;
    // Enter returns the row id at the cursor. Esc returns it only while a vendor filter is active,
    // and drops the search.
    if (key == Key::Enter || command == cmd::TreeJump) {
        if (at < run.count)
            run.result = *document->At(at);
        run.leave = true;
    } else if (key == Key::Esc || command == cmd::TreeBack) {
        if (BunruiCodeIndex(vendorCode) != -1 && run.count > 0 && at < run.count)
            run.result = *document->At(at);
        if (!hits.empty()) {
            hits.clear();
            searchText[0] = '\0';
        }
        run.leave = true;
    } else if (key == Key::F1 || command == cmd::OutlineSearch) {
        NewSearch(run);
    } else if (key == Key::F1 + 1) {
        NextHit(run);
    } else if (key == Key::F1 + 2 || command == cmd::EditFindPrev) {
        // Beeps at the first hit or when there are no hits.
        if (hits.empty() || currentHit <= 0) {
            AlarmBeep();
        } else {
            --currentHit;
            ShowHit(run);
        }
    } else if (command == cmd::EditFind) {
        // Continues an existing search, otherwise asks for a new text.
        if (document->searchHits != 0 && !hits.empty())
            NextHit(run);
        else
            NewSearch(run);
    } else if (key == Key::F1 + 4 || command == cmd::SetBunrui) {
        AggregateVendor(run);
    } else if (key == Key::F1 + 8) {
        ChooseAmountKind(run);
    } else if (command == cmd::VScroll) {
        // Limits `top` to between 0 and count−listLines+1.
        run.top = std::clamp(Screen->CommandY.load(), 0, std::max(run.count - listLines + 1, 0));
    } else if (command == cmd::MouseClick) {
        if (run.count > 0) {
            const int x = Screen->CommandX;
            const int y = Screen->CommandY;
            // Pixel line where the list starts. With LineHeight 16 and listTop 2, a click at y 40
            // gives line (40−16)/16 = 1.
            const int y1 = (listTop - 1) * LineHeight;
            if (areaPixels[0] <= x && x <= areaPixels[2] && y1 <= y && y <= areaPixels[3])
                run.line = (y - y1) / LineHeight;
        }
    } else if (command >= cmd::kFirstInputScreen && command <= cmd::kLastInputScreen) {
        // Records the chosen input screen and leaves on the row at the cursor.
        document->header.lastInputScreen = command - cmd::kFirstInputScreen;
        if (at < run.count)
            run.result = *document->At(at);
        run.leave = true;
    } else if (command == cmd::CloseRequest) {
        document->closeRequested = 1;
        run.result = -1;
        run.leave = true;
    }
}

void DispTreeManager::ShowHit(OutlineRun& run)
{
    CentreOn(hits[static_cast<std::size_t>(currentHit)], run.top, run.line);
    run.setLabels = true;
}

// Beeps at the last hit.
void DispTreeManager::NextHit(OutlineRun& run)
{
    if (currentHit + 1 < static_cast<int>(hits.size())) {
        ++currentHit;
        ShowHit(run);
    } else {
        AlarmBeep();
    }
}

void DispTreeManager::NewSearch(OutlineRun& run)
{
    if (!AskSearchText(false))
        return;
    ShowPrompt();
    run.setLabels = true;
    // -1 makes NextHit land on the first hit; with no hits it beeps.
    currentHit = -1;
    document->searchHits = 1;
    NextHit(run);
}

void DispTreeManager::RedrawVendorLine()
{
    if (vendorLineShown != 0) {
        // `listTop` already sits below the vendor line, so it is moved up for the drawing and then
        // back.
        --listTop;
        DrawVendorLine(BunruiCodeIndex(vendorCode));
        ++listTop;
    }
}

void DispTreeManager::AggregateVendor(OutlineRun& run)
{
    if (SelectVendor())
        run.keys->Refresh();
    if (document->closeRequested != 0) {
        run.result = -1;
        run.leave = true;
    }
    // After SelectVendor the code is reread from the document, since the count, order and
    // positions may have changed. The cursor goes to the top with a full redraw.
    std::memcpy(vendorCode, document->vendorFilterCode, sizeof vendorCode);
    vendorCode[sizeof vendorCode - 1] = '\0';
    run.count = document->Used;
    Screen->SetScrollRange(run.count - listLines, 0);
    run.line = 0;
    run.top = 0;
    run.drawnTop = kRedrawAll;
    ShowPrompt();
}

void DispTreeManager::ChooseAmountKind(OutlineRun& run)
{
    const sorvi::screen::PopupMenuItem items[3] = {
        {" 実 行 予 算 金 額  "_sj, {}}, {" 基 準 見 積 金 額  "_sj, {}}, {" 提 出 見 積 金 額  "_sj, {}}};
    // A kind outside 0–2 opens the menu on entry 1.
    const int current = amountKind >= 0 && amountKind <= 2 ? amountKind : 1;
    const int chosen = Screen->MenuSelect(" 表示金額の設定 "_sj, 3, items, 0, current);
    if (chosen >= 0 && chosen != amountKind) {
        amountKind = chosen;
        run.drawnTop = kRedrawAll;
        DrawTitle();
        RedrawVendorLine();
    }
    // A negative choice with a close request leaves the outline. `result` is left as it was.
    if (chosen >= 0)
        run.keys->Refresh();
    else if (Screen->Command == cmd::CloseRequest) {
        // The window closed while the menu was up.
        document->closeRequested = 1;
        run.leave = true;
    }
    ShowPrompt();
}
