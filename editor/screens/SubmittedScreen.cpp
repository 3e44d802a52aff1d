#include "editor/screens/SubmittedScreen.h"

#include "common/messages/MessageBox.h"
#include "common/money/AmountText.h"
#include "common/money/FixedPoint.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimISM.h"
#include "editor/screens/PriceRowSteps.h"
#include "estimate/document/KojiEstim.h"

#include <cstring>
#include <string_view>

namespace sorvi::editor::screens {

namespace {

using Row = KojiEstimRowFields;

// The bytes of the name that a question shows.
constexpr std::size_t kQuestionNameBytes = 30;

} // namespace

const PriceScreenLayout& SubmittedLayout()
{
    static const PriceScreenLayout layout = {
        3,
        2,
        11,
        24,
        0, // no unit column
        80,
        90,
        &Row::submittedUnitPrice,
        &Row::submittedAmount,
        "調整したい見積金額を入力"_sj,
        {{
            {CellKind::Name, 28, false, nullptr, nullptr, CalculatorText::None},
            {CellKind::SecondName, 48, false, nullptr, nullptr, CalculatorText::None},
            {CellKind::AdjustRate, 62, true, &Row::adjustRate, nullptr, CalculatorText::Rate},
            {CellKind::Quantity, 70, true, &Row::submittedQuantity, &Row::submittedUnitPrice, CalculatorText::Quantity},
            {CellKind::UnitPrice, 80, true, &Row::submittedUnitPrice, &Row::submittedQuantity,
             CalculatorText::UnitPrice},
            {CellKind::SubmittedAmount, 90, false, &Row::submittedAmount, nullptr, CalculatorText::WholeYen},
            {},
            {},
        }},
        {{
            {"No.", 24},
            {"項 目 名 称"_sj, 32},
            {"調整率"_sj, 63},
            {"見積数量"_sj, 71},
            {"見積単価"_sj, 81},
            {"提出見積額"_sj, 90},
            {"基準見積額"_sj, 13},
            {"実行予算額"_sj, 2},
        }},
        40,
        81,
        {{{"利益金額"_sj, 39}, {"調整金額"_sj, 60}, {"提出見積"_sj, 81}}},
        {1, 2, 3, 4, 5, 0},
        {0, 0, 1, 2, 3, 4},
        {1, 2, 3, 4, 5, 5},
        6,
        33,
        true,
    };
    return layout;
}

namespace {

// A row whose submitted amount comes from the rows below it: a row with
// children, or a total row.
bool PricedFromBelow(const KojiEstim_Tag& row)
{
    return row.childCount != 0 || row.kind == RowTotal;
}

// The question about a value for a row: for a total row the whole
// estimate's text, else the row's name, cut to 30 bytes, over the row's
// text; then the value and the rest. Formed by concatenation, since the
// texts hold a percent sign and the byte 0x5C.
std::string Question(const KojiEstim_Tag& row, const char* whole, const char* ofRow, std::string_view value,
                     const char* rest)
{
    std::string text;
    if (row.kind == RowTotal) {
        text = whole;
    } else {
        const std::string_view name(row.name, strnlen(row.name, decltype(row.name)::kLimit));
        text = sorvi::sjis::SafeCut(name, kQuestionNameBytes);
        text += ofRow;
    }
    text += value;
    text += rest;
    return text;
}

// 「見積書全体の調整率を 95% にしますか？」
std::string RateQuestion(const KojiEstim_Tag& row)
{
    return Question(row, "見積書全体の調整率を "_sj, "\nの調整率を "_sj, FormatFixed(row.adjustRate, 1, 2),
                    "% にしますか？"_sj);
}

// 「見積書全体の合計金額を ¥1,234 にしますか？」 with the byte 0x5C, which
// the screen font and the message boxes show as the yen sign.
std::string AmountQuestion(const KojiEstim_Tag& row)
{
    return Question(row, "見積書全体の合計金額を \\"_sj, "\nの内訳合計金額を \\"_sj,
                    InsertThousands(FormatFixed(row.submittedAmount, 0, 0)), " にしますか？"_sj);
}

// A submitted amount typed on a discount row: quantity 1 at that price; an
// empty standard amount takes it too.
void SetDiscountFromSubmittedAmount(KojiEstim_Tag& row)
{
    if (row.standardAmount.IsZero())
        row.standardAmount = row.submittedAmount;
    row.submittedQuantity = fixed::FromUnits(1);
    row.submittedUnitPrice = row.submittedAmount;
}

} // namespace

} // namespace sorvi::editor::screens

using namespace sorvi::editor::screens;

inputMode3::inputMode3(WinManager& screen, KojiEstimControlWindow& level_)
    : PriceScreen(screen, level_, SubmittedLayout())
{
}

// ---- Drawing ----------------------------------------------------------------------------

void inputMode3::DrawBoxes()
{
    WinManager& s = *Screen;
    const int last = TextXLength;
    for (int line : {headerLine, totalLine}) {
        s.DrawBox(1, line, last, line, 5, 0, 11);
        // The execution-budget and the standard amounts.
        s.DrawBox(1, line, 12, line, 5, 0, 13);
        s.DrawBox(12, line, 23, line, 5, 0, 12);
    }
    s.DrawBox(1, headerLine + 1, 23, totalLine - 1, 5, 0, 7);
    s.DrawBox(27, headerLine + 1, last, totalLine - 1, 5, 0, 7);
    // The row numbers.
    s.DrawBox(23, headerLine, 27, totalLine, 5, 0, 11);
}

void inputMode3::DrawRules()
{
    const int sh = priceShift;
    const int first = headerLine + 1; // the first data line
    const int last = totalLine - 1;   // the last data line
    RuleColumns({2, 5, 8, 13, 16, 19}, first, totalLine, kThousands);
    RuleColumns({12, 89}, headerLine, totalLine);
    RuleColumns({61 - sh, 69 - sh, 79 - sh}, headerLine, last);
    // Where the second name begins.
    RuleColumns({47}, first, last, kDotted);
    RuleColumns({82 - sh, 85 - sh}, first, last, kThousands);
    if (sh > 0) // before the unit price's decimals
        RuleColumns({89 - sh}, first, last);
    RuleColumns({90, 93, 96}, first, totalLine, kThousands);
    RuleColumns({37, 47, 68}, totalLine, totalLine);
    RuleColumns({48, 51, 54, 69, 72, 75}, totalLine, totalLine, kThousands);
}

void inputMode3::DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
{
    if (level->replaying != 0)
        return;
    WinManager& s = *Screen;
    if (!inUse || row == nullptr) {
        s.BlankField(2, line, 10);
        s.BlankField(13, line, 10);
        s.BlankField(24, line, 3);
        s.BlankField(90, line, 10);
        return;
    }
    if (row->kind == RowComment) {
        s.BlankField(2, line, 10);
        s.BlankField(13, line, 10);
    } else {
        if (row->isBreakdownSheet != 0)
            s.PutField(80 - priceShift, line, 9 + priceShift, FormatUnitPricePadded(row->submittedUnitPrice));
        // The amount cell shows the amounts of item and discount rows.
        if (row->kind != RowItem && row->kind != RowDiscount)
            PutYen(s, 90, line, row->submittedAmount);
        PutYen(s, 2, line, row->budgetAmount);
        PutYen(s, 13, line, row->standardAmount);
    }
    DrawRowNumber(*this, *row, 24, line, index);
}

void inputMode3::DrawTotalLine()
{
    if (level->replaying != 0 || state.leaveAll != 0)
        return;
    WinManager& s = *Screen;
    s.PushColors();
    s.SetColors(7, -1);
    PutYen(s, 2, totalLine, totals.budget);
    PutYen(s, 13, totalLine, totals.standard);
    PutYen(s, 48, totalLine, totals.submitted - totals.budget);
    PutYen(s, 69, totalLine, totals.submitted - totals.standard);
    PutYen(s, 90, totalLine, totals.submitted);
    s.PopColors();
}

// ---- Editing ------------------------------------------------------------------------------

void inputMode3::AdjustOwnPrice(KojiEstim_Tag& row)
{
    row.submittedUnitPrice = *AdjustedUnitPrice(&row.adjustRate, &row.standardUnitPrice);
    if (row.submittedUnitPrice == level->rowBeforeEdit.submittedUnitPrice)
        MsgWarningBox("この比率では金額は変わりません."_sj, "調整率の変更"_sj);
    else if (IsPricedKind(row))
        row.submittedAmount = MultiplyFixed(row.submittedQuantity, row.submittedUnitPrice);
}

bool inputMode3::OfferRate(int rowId, KojiEstim_Tag& row, const std::string& question, const char* caption)
{
    // The search left the rows below in the view: the level's rows come back
    // before the row is drawn with its new amount as quantity 1 at that
    // price.
    document->BuildChildOrder(parentRow, 1);
    row.submittedQuantity = fixed::FromUnits(1);
    row.submittedUnitPrice = row.submittedAmount;
    grid->RedrawCurrentRow();
    const bool yes = Screen->AskYesNo(question.c_str(), caption);
    if (yes) {
        fixed sum;
        document->ApplyAdjustRate(rowId, &row.adjustRate, &sum);
        row.submittedAmount = sum;
    } else {
        row = level->rowBeforeEdit;
    }
    return yes;
}

int inputMode3::AfterEdit(int rowId, int cell)
{
    KojiEstim_Tag& row = *document->Row(rowId);
    bool recalc = false;

    row.changed = 1;
    row.inUse = 1;
    // A second name of an expense row may name another rate or labour rate.
    if (cell == 1 && row.kind == RowExpense)
        recalc = true;
    if (cell == 2) {
        if (PricedFromBelow(row)) {
            document->SetAdjustedAmount(rowId);
            recalc = OfferRate(rowId, row, RateQuestion(row), "調整率による単価の変更"_sj);
            document->BuildChildOrder(parentRow, 1);
        } else {
            AdjustOwnPrice(row);
            recalc = true;
        }
    }
    if (cell == 3 || cell == 4) {
        // The prices of a row with children come from its breakdown; only a
        // cost-breakdown sheet has a quantity of its own.
        if (row.childCount != 0 && (cell == 4 || row.isBreakdownSheet == 0)) {
            MsgWarningBox("下位のデータがあるので、調整率か見積金額を調整してください."_sj, "金額の変更"_sj);
            row = level->rowBeforeEdit;
        } else if (IsPricedKind(row)) {
            row.submittedAmount = MultiplyFixed(row.submittedQuantity, row.submittedUnitPrice);
            recalc = true;
        }
    }
    if (cell == 5) {
        if (PricedFromBelow(row)) {
            // Nothing to fit when the rows below come to nothing: the row is
            // only drawn again.
            if (document->FitAdjustRate(rowId) != 0)
                recalc = OfferRate(rowId, row, AmountQuestion(row), "指定の見積金額に調整"_sj);
            document->BuildChildOrder(parentRow, 1);
        } else if (row.kind == RowItem) {
            // An item's amount is its quantity times its unit price.
            row = level->rowBeforeEdit;
        } else if (row.kind == RowDiscount) {
            SetDiscountFromSubmittedAmount(row);
            recalc = true;
        }
    }
    if (cell == 4 && recalc)
        row.UpdateAdjustRate();
    FinishEdit(row, cell, recalc);
    return 1;
}
