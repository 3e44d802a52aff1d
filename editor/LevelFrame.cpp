// The frame a level draws around its grid: the outer boxes, the totals
// captions, the title line with the project or parent-row name, the
// breadcrumb of the outer levels, the totals, the priority caption, the
// vendor and breakdown lines, the screen title and the modified mark.
#include "common/money/AmountText.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "screen/masters/MasterCodeInput.h"

#include <array>
#include <cstdio>
#include <string>

using sorvi::editor::CellRect;

namespace {

struct ScreenTitle {
    const char* text;
    int colour;
};

constexpr std::array<ScreenTitle, 8> kScreenTitles = {{
    {"《 実 行 予 算 入 力 》  "_sj, 13},
    {"《実行予算入力(４要素)》 "_sj, 13},
    {"《 基 準 見 積 入 力 》  "_sj, 12},
    {"《 提出見積金額調整 》   "_sj, 11},
    {"《 歩 掛 入 力 画 面 》  "_sj, 10},
    {"《 実行 / 業者 入 力 》  "_sj, 13},
    {"《 摘要/コード 入 力 》  "_sj, 11},
    {"《 Dorna転送データ入力 》"_sj, 13},
}};

// Whole yen with thousands separators.
const char* Yen(fixed value)
{
    return InsertThousands(FormatFixed(value, 0, 0));
}

// The mark that ends a value cut at its field's edge.
constexpr char kCutMark = '>';

// The text as a field of width cells shows it: padded on the left (right
// aligned) or on the right; a text longer than the field keeps what fits of
// its start, less one cell, followed by the cut mark, so that it never runs
// into its neighbour.
std::string FitField(const char* text, int width, bool rightAligned)
{
    std::string field(text);
    const auto cells = static_cast<std::size_t>(width);
    if (field.size() > cells) {
        field = std::string(sorvi::sjis::SafeCut(field, cells - 1));
        field.push_back(kCutMark);
    }
    const std::string pad(cells - field.size(), ' ');
    return rightAligned ? pad + field : field + pad;
}

// The colour boxes of the three totals on a normal level's title line:
// execution budget, standard estimate, submitted estimate. Each total is
// right-aligned in the last kTotalWidth cells of its box, up to 99 billion
// yen whole. The first box is one cell wider: its first cell stays free for
// the end of a parent row's name.
struct TotalBox {
    int first;
    int last;
    int colour;
};
constexpr std::array<TotalBox, 3> kTotalBoxes = {{{26, 40, 13}, {41, 54, 12}, {55, 68, 11}}};
constexpr int kTotalWidth = 14;

// A breakdown level's total (left-aligned after its "=") and unit price
// (right-aligned before the unit): the cells between them are shared, one
// blank kept between the two.
constexpr int kBreakdownTotalOffset = 27;
constexpr int kBreakdownTotalWidth = 14;
constexpr int kBreakdownPriceOffset = 42;
constexpr int kBreakdownPriceWidth = 11;
// The breakdown quantity with its unit, before the "=".
constexpr int kBreakdownQuantityWidth = 11;

// The amount set a breakdown level shows for a screen: 0 execution budget,
// 1 standard estimate, 2 submitted estimate.
int BreakdownSet(int screenId)
{
    if (screenId == 2)
        return 1;
    if (screenId == 3 || screenId == 4 || screenId == 6)
        return 2;
    return 0;
}

// Whether a normal level's screen edits the amount set.
bool EditsSet(int screenId, int set)
{
    switch (set) {
    case 0: return screenId == 0 || screenId == 1 || screenId == 5;
    case 1: return screenId == 2 || screenId == 4;
    default: return screenId == 3 || screenId == 4;
    }
}

} // namespace

void KojiEstimControlWindow::DrawFrame()
{
    if (state.leaveAll != 0)
        return;
    const int rows = TextYLength;
    // The top level's frame is the whole frame: drawn anew, it also starts
    // the screen's line history afresh, which keeps that history short.
    if (depth == 0)
        state.frameRedraw = 1;
    // Blanked first, so that the frame's filled lines drawn below keep their
    // colour behind the texts written over them; from column 1, where
    // another level's grid leaves the left ends of its boxes (the frame's
    // left line is drawn again).
    Screen->ClearArea(1, headerLine - 2, TextXLength, totalLine);
    if (state.frameRedraw != 0) {
        Screen->ForgetLines();
        for (int line : {1, 2, rows - 2, rows - 1, rows})
            Screen->FillCells(1, line, TextXLength, 8);
        Screen->FillBox(TextXLength * CharWidth, 0, TextXLength * CharWidth + 30, rows * LineHeight, 8);
        Screen->DrawBox(1, 3, TextXLength, rows - 2, 9, 0, 0);
        Screen->PushColors();
        Screen->SetColors(7, -1);
        Screen->PutField(29, 1, -12, "実行予算額"_sj);
        Screen->PutField(43, 1, -12, "基準見積額"_sj);
        Screen->PutField(57, 1, -12, "提出見積額"_sj);
        Screen->PopColors();
        state.frameRedraw = 0;
    }
    DrawFrameLines();
    titleStyle = -1;
    DrawTitleLine();
    DrawPriorityCaption();
    DrawModifiedMark();
}

void KojiEstimControlWindow::DrawFrameLines()
{
    const int titleLine = headerLine - 2;
    const int first = depth == 0 ? 1 : tabColumn;
    // The tab of the title line over a band across the screen.
    Screen->FillCells(first, titleLine, 75 - first + 1, 9);
    Screen->DrawHLine(1, titleLine, TextXLength, 9, 0);
    lastX = 75;
    lastY = titleLine;
    lastColour = 9;
    if (replaying != 0)
        return;
    // One band per outer level at the right edge, the outermost widest.
    for (int outer = 0; outer < depth; ++outer) {
        const int width = depth - outer;
        const int line = 2 + outer;
        Screen->FillCells(TextXLength - width + 1, line, width, 8);
        Screen->FillCells(TextXLength - width + 1, line, 1, 9);
    }
}

void KojiEstimControlWindow::DrawTitleLine()
{
    if (state.leaveAll != 0)
        return;
    const int titleLine = headerLine - 2;
    const int style = isBreakdownLevel != 0 ? 1 : 0;
    if (style != titleStyle) {
        if (style == 0) {
            for (const TotalBox& box : kTotalBoxes)
                Screen->FillCells(box.first, titleLine, box.last - box.first + 1, box.colour);
        } else {
            Screen->FillCells(26, titleLine, 43, 9);
        }
        titleStyle = style;
    }
    if (style == 0) {
        state.budgetCaption = CellRect(kTotalBoxes[0].first, kTotalBoxes[0].last, titleLine, CharWidth, LineHeight);
        state.standardCaption = CellRect(kTotalBoxes[1].first, kTotalBoxes[1].last, titleLine, CharWidth, LineHeight);
        state.submittedCaption = CellRect(kTotalBoxes[2].first, kTotalBoxes[2].last, titleLine, CharWidth, LineHeight);
    } else {
        state.budgetCaption = {};
        state.standardCaption = {};
        state.submittedCaption = {};
    }
    document->lastLevelInSheet = isBreakdownLevel;
    Screen->PushColors();
    if (depth == 0) {
        Screen->SetColors(5, -1);
        Screen->PutText(2, titleLine, "工事 :"_sj);
        Screen->PopColors();
        DrawProjectName();
        DrawScreenTitle();
        return;
    }
    const KojiEstim_Tag* parent = document->Row(parentRow);
    Screen->SetColors(7, -1);
    Screen->PutNumber(tabColumn - 3, titleLine, 4, parent->sequence + 1);
    Screen->PutText(tabColumn + 3, titleLine, TempCutSjis(parent->name, 20 - 2 * depth));
    Screen->PopColors();
}

void KojiEstimControlWindow::DrawProjectName()
{
    if (state.leaveAll != 0)
        return;
    Screen->PushColors();
    Screen->SetColors(7, -1);
    Screen->PutField(7, 2, -17, TempCutSjis(document->header.projectName, 17));
    Screen->PopColors();
    DrawModifiedMark();
}

void KojiEstimControlWindow::DrawPriorityCaption()
{
    if (state.leaveAll != 0)
        return;
    const int line = headerLine - 1;
    const int mode = document->header.priorityMode;
    // The filled box paints over the caption's cells while they still hold
    // its text; cleared first, the text written below counts as changed and
    // is drawn over the box again.
    Screen->ClearArea(tabColumn + 5, line, tabColumn + 16, line);
    Screen->DrawBox(tabColumn + 4, line, tabColumn + 17, line, mode == 1 ? 13 : 12, 0, mode == 1 ? 13 : 12);
    Screen->PushColors();
    Screen->SetColors(7, -1);
    Screen->PutText(tabColumn + 5, line, mode == 1 ? "実行予算優先"_sj : "基準見積優先"_sj);
    Screen->PopColors();
    state.priorityCaption = CellRect(tabColumn + 3, tabColumn + 17, line, CharWidth, LineHeight);
}

void KojiEstimControlWindow::DrawVendorLine()
{
    if (state.leaveAll != 0)
        return;
    const int line = headerLine - 1;
    const int id = BunruiCodeIndex(vendorCode);
    if (id == -1) {
        Screen->BlankField(tabColumn + 36, line, 32);
        return;
    }
    Screen->PushColors();
    Screen->SetColors(5, -1);
    Screen->PutText(tabColumn + 36, line, "業者集計:"_sj);
    Screen->PopColors();
    BunruiDraw(*Screen, tabColumn + 46, line, id);
}

void KojiEstimControlWindow::DrawBreakdownLine()
{
    if (state.leaveAll != 0)
        return;
    const int line = headerLine - 1;
    const int titleLine = headerLine - 2;
    if (isBreakdownLevel == 0) {
        Screen->BlankField(tabColumn + 21, line, 13);
        state.breakdownQuantityField = {};
        return;
    }
    const KojiEstim_Tag* parent = document->Row(parentRow);
    Screen->DrawBox(tabColumn + 21, line, tabColumn + 33, line, 5, 0, 0);
    Screen->PutText(tabColumn + 23, line, "《代価表》"_sj);
    Screen->BlankField(tabColumn + 15, titleLine, 44);
    char text[64];
    std::snprintf(text, sizeof text, "%s%-4s", FormatQuantity(parent->breakdownQuantity), parent->unit);
    Screen->PutText(tabColumn + 15, titleLine, FitField(text, kBreakdownQuantityWidth, false).c_str());
    std::snprintf(text, sizeof text, "/%-4s", parent->unit);
    Screen->PutText(tabColumn + 53, titleLine, text);
    state.breakdownQuantityField = CellRect(tabColumn + 15, tabColumn + 22, titleLine, CharWidth, LineHeight);
}

void KojiEstimControlWindow::DrawScreenTitle()
{
    if (state.leaveAll != 0 || depth != 0)
        return;
    const ScreenTitle& title = kScreenTitles[static_cast<std::size_t>(screenId)];
    const int width = static_cast<int>(std::char_traits<char>::length(kScreenTitles[0].text)) + 2;
    Screen->DrawBox(1, 1, width, 1, title.colour, 0, title.colour);
    Screen->PushColors();
    Screen->SetColors(7, -1);
    Screen->PutText(2, 1, title.text);
    Screen->PopColors();
}

void KojiEstimControlWindow::DrawModifiedMark()
{
    if (state.leaveAll != 0)
        return;
    Screen->PushColors();
    Screen->SetColors(7, -1);
    Screen->PutField(78, 2, -4, document->changed != 0 ? "更新"_sj : "");
    Screen->PopColors();
}

void KojiEstimControlWindow::DrawTotals(fixed budget, fixed standard, fixed submitted)
{
    if (state.leaveAll != 0)
        return;
    if (enteredRow != -1) {
        const KojiEstim_Tag* entered = document->Row(enteredRow);
        if (entered->isBreakdownSheet != 0) {
            KojiEstim_Tag copy = *entered;
            copy.SetBreakdownUnitPrices(budget, standard, submitted);
        }
        const LevelAmounts sums{budget + others.budget, standard + others.standard, submitted + others.submitted};
        if (sums != totals)
            totalsOutOfDate = 1;
    }
    // A live row means a live level-0 row: the root has children.
    const bool hasChildren = parentRow < 0 ? document->UsedRowCount() != 0 : document->Row(parentRow)->childCount != 0;
    if (hasChildren)
        document->GroupTotals(parentRow, &budget, &standard, &submitted);
    else
        budget = standard = submitted = fixed();

    const int titleLine = headerLine - 2;
    Screen->PushColors();
    if (isBreakdownLevel == 0) {
        const fixed values[3] = {budget, standard, submitted};
        for (int set = 0; set < 3; ++set) {
            const TotalBox& box = kTotalBoxes[static_cast<std::size_t>(set)];
            Screen->SetColors(EditsSet(screenId, set) ? 7 : 8, -1);
            Screen->PutText(box.last - kTotalWidth + 1, titleLine,
                            FitField(Yen(values[set]), kTotalWidth, true).c_str());
        }
        if (depth == 0) {
            document->header.budgetTotal = budget;
            document->header.standardTotal = standard;
            document->header.submittedTotal = submitted;
        }
    } else {
        KojiEstim_Tag copy = *document->Row(parentRow);
        copy.budgetUnitPrice = budget;
        copy.standardUnitPrice = standard;
        copy.submittedUnitPrice = submitted;
        copy.ApplyBreakdownQuantity();
        const int set = BreakdownSet(screenId);
        const fixed total = set == 0 ? budget : set == 1 ? standard : submitted;
        const fixed price = set == 0   ? copy.budgetUnitPrice
                            : set == 1 ? copy.standardUnitPrice
                                       : copy.submittedUnitPrice;
        Screen->SetColors(7, -1);
        Screen->PutText(tabColumn + 26, titleLine, "=");
        Screen->PutText(tabColumn + kBreakdownTotalOffset, titleLine,
                        FitField(Yen(total), kBreakdownTotalWidth, false).c_str());
        Screen->PutText(tabColumn + kBreakdownPriceOffset, titleLine,
                        FitField(Yen(price), kBreakdownPriceWidth, true).c_str());
    }
    Screen->PopColors();
    if (parentLevel != nullptr)
        parentLevel->DrawTotals(budget, standard, submitted);
    else
        DrawModifiedMark();
}

void KojiEstimControlWindow::RedrawChainFrames()
{
    if (parentLevel == nullptr)
        state.frameRedraw = 1;
    else
        parentLevel->RedrawChainFrames();
    DrawFrame();
}

void KojiEstimControlWindow::RedrawChain()
{
    RedrawChainFrames();
    DrawBreakdownLine();
    DrawVendorLine();
    if (KojiEstimClass* s = CurrentScreen(); s != nullptr) {
        s->DrawScreen();
        s->PlaceCursor();
    }
}
