// The number cells of the estimate rows: quantities, unit prices, amounts,
// rates and labour-rate amounts.
#include "editor/cells/EstimateCells.h"
#include "editor/cells/CellRecords.h"

#include "screen/WinManager.h"
#include "common/money/AmountText.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using sorvi::editor::RowOf;

using sorvi::money::Amount;
using sorvi::money::Wide;

constexpr const char* kQuantityPrompt = "数量を入力してください. 電卓:[+-*/]"_sj;
constexpr const char* kUnitPricePrompt = "単価を入力してください. 電卓:[+-*/]"_sj;
constexpr const char* kLabourPrompt = "歩掛を入力"_sj;
constexpr const char* kTooManyDigits = "桁オーバーです."_sj;
constexpr const char* kProductTooLong = "計算結果が桁オーバーです."_sj;

// The largest quantity a cell with a paired unit price takes, exclusive.
constexpr Amount kQuantityLimit = Amount::FromUnits(10000000);

// A quantity or unit price, right-aligned in the cell's width; a wider text
// starts further left.
void PutAmountText(InpStructCurrency& cell, int row, const char* text)
{
    const int overflow = static_cast<int>(std::strlen(text)) - cell.width;
    cell.screen->PutField(overflow > 0 ? cell.column - overflow : cell.column, row + cell.rowOffset, cell.width, text);
}

// The edit of a quantity or unit price whose product with its pair is
// limited. The value is edited where its digits stand: a value shown
// without its decimals is edited decimals + 1 columns further left, so
// that decimals can be typed under it. A refused value becomes 0 and is
// edited again. FieldChanged tells whether the value changed.
int InputLimited(InpStructCurrency& cell, int row, const Amount* paired, bool quantityLimit,
                 const char* (*format)(Amount), const char* prompt)
{
    WinManager& screen = *cell.screen;
    const int line = row + cell.rowOffset;
    const bool shownWithPoint = std::strchr(format(*cell.value), '.') != nullptr;
    const int shift = shownWithPoint || cell.decimals == 0 ? 0 : cell.decimals + 1;
    int start = cell.column - shift;
    int width = cell.width;
    if (start < 1) {
        width -= 1 - start;
        start = 1;
    }
    bool refused = false;
    for (;;) {
        const int key = screen.InputMoney(start, line, width, cell.decimals, cell.exitKeys, cell.value, prompt);
        if (screen.FieldChanged != 0 || refused)
            screen.BlankField(start, line, width);
        cell.Display(row);
        if (paired == nullptr) {
            screen.FieldChanged = screen.FieldChanged != 0 || refused ? 1 : 0;
            return key;
        }
        const char* warning = nullptr;
        if (quantityLimit && *cell.value >= kQuantityLimit)
            warning = kTooManyDigits;
        else if (sorvi::editor::WholeProductTextLength(*cell.value, *paired) > sorvi::editor::kMaxProductText)
            warning = kProductTooLong;
        if (warning == nullptr) {
            screen.FieldChanged = screen.FieldChanged != 0 || refused ? 1 : 0;
            return key;
        }
        screen.Warn(warning, nullptr);
        *cell.value = Amount();
        refused = true;
        cell.Display(row);
    }
}

} // namespace

namespace sorvi::editor {

int WholeProductTextLength(Amount a, Amount b)
{
    // The product of the two raw integers is the value times 10^8; it always
    // fits 128 bits.
    constexpr Wide kScale = static_cast<Wide>(Amount::kScale) * Amount::kScale;
    const Wide product = static_cast<Wide>(a.Raw()) * b.Raw();
    const bool negative = product < 0;
    Wide whole = ((negative ? -product : product) + kScale / 2) / kScale;
    int length = negative ? 1 : 0;
    do {
        ++length;
        whole /= 10;
    } while (whole != 0);
    return length;
}

} // namespace sorvi::editor

// ---- The base of the amount cells ---------------------------------------------------------

namespace sorvi::editor {

RowAmountCell::RowAmountCell(int column_, int rowOffset_, int width_, int decimals_, const int* exitKeys_,
                             RecordAmount valueField_, const char* prompt_, int required_, const RowKindList* kinds_)
    : InpStructCurrency(column_, rowOffset_, width_, decimals_, exitKeys_, std::move(valueField_), prompt_, required_),
      hasKinds(kinds_ != nullptr), kinds(kinds_ != nullptr ? *kinds_ : RowKindList{})
{
}

void RowAmountCell::Bind()
{
    InpStructCurrency::Bind();
    row_ = RowOf(record);
}

bool RowAmountCell::Active() const
{
    return row_ != nullptr && value != nullptr && (!hasKinds || kinds.Holds(row_->kind));
}

int RowAmountCell::AcceptsValue()
{
    Bind();
    return Active() ? 1 : 0;
}

void RowAmountCell::Display(int row)
{
    Bind();
    if (Active())
        Show(row);
    else
        Clear(row);
}

int RowAmountCell::Input(int row)
{
    Bind();
    return Active() ? Edit(row) : WaitKey(row);
}

} // namespace sorvi::editor

// ---- Quantities ------------------------------------------------------------------------

InpStructNum::InpStructNum(int column_, int rowOffset_, int width_, int decimals_, const int* exitKeys_,
                           RecordAmount quantityField, sorvi::editor::RowKindList kinds_, RecordAmount pairedUnitPrice)
    : RowAmountCell(column_, rowOffset_, width_, decimals_, exitKeys_, std::move(quantityField), kQuantityPrompt, 0,
                    &kinds_),
      pairedField(std::move(pairedUnitPrice))
{
}

void InpStructNum::Bind()
{
    RowAmountCell::Bind();
    paired = pairedField.In(record);
}

void InpStructNum::Show(int row)
{
    PutAmountText(*this, row, FormatQuantityPadded(*value));
}

int InpStructNum::Edit(int row)
{
    return InputLimited(*this, row, paired, true, FormatQuantityPadded, prompt);
}

// ---- Unit prices -----------------------------------------------------------------------

InpStructTanka::InpStructTanka(int column_, int rowOffset_, int width_, int decimals_, const int* exitKeys_,
                               RecordAmount unitPriceField, sorvi::editor::RowKindList kinds_,
                               RecordAmount pairedQuantity)
    : RowAmountCell(column_, rowOffset_, width_, decimals_, exitKeys_, std::move(unitPriceField), kUnitPricePrompt, 0,
                    &kinds_),
      pairedField(std::move(pairedQuantity))
{
}

void InpStructTanka::Bind()
{
    RowAmountCell::Bind();
    paired = pairedField.In(record);
}

bool InpStructTanka::Active() const
{
    // The unit price of a row with children is the result of its breakdown.
    return RowAmountCell::Active() && row_->childCount == 0;
}

void InpStructTanka::Show(int row)
{
    PutAmountText(*this, row, FormatUnitPricePadded(*value));
}

int InpStructTanka::Edit(int row)
{
    return InputLimited(*this, row, paired, false, FormatUnitPricePadded, prompt);
}

// ---- Amounts ---------------------------------------------------------------------------

InpStructDKingaku::InpStructDKingaku(int column_, int rowOffset_, int width_, const int* exitKeys_,
                                     RecordAmount amountField, sorvi::editor::RowKindList kinds_, const char* prompt_,
                                     int required_)
    : RowAmountCell(column_, rowOffset_, width_, 0, exitKeys_, std::move(amountField), prompt_, required_, &kinds_)
{
}

// ---- Rates -----------------------------------------------------------------------------

InpStructRitu::InpStructRitu(int column_, int rowOffset_, const int* exitKeys_, RecordAmount rateField,
                             const sorvi::editor::RowKindList* kinds_, const char* prompt_, int required_)
    : RowAmountCell(column_, rowOffset_, kWidth, 2, exitKeys_, std::move(rateField), prompt_, required_, kinds_)
{
    padBlanks = 1;
}

void InpStructRitu::Clear(int row)
{
    screen->BlankField(column, row + rowOffset, kWidth);
}

// ---- Labour-rate amounts ---------------------------------------------------------------

InpStructBugakari::InpStructBugakari(int column_, int rowOffset_, int width_, int decimals_, const int* exitKeys_,
                                     int labourColumn_, sorvi::editor::RowKindList kinds_, const int& scrollPosition_)
    : RowAmountCell(column_, rowOffset_, width_, decimals_, exitKeys_, RecordAmount([this](void* bound) -> Amount* {
                        KojiEstim_Tag* row = RowOf(bound);
                        const int index = labourColumn + scrollPosition;
                        if (row == nullptr || index < 0 || index >= KojiEstim_Tag::LabourColumns())
                            return nullptr;
                        // A row without a block shows 0 and gets a block only
                        // when an edit begins.
                        if (editing && row->LabourAmountsToWrite() == nullptr)
                            return nullptr;
                        if (row->labourAmounts == nullptr) {
                            shownZero = Amount();
                            return &shownZero;
                        }
                        return &row->labourAmounts[index];
                    }),
                    kLabourPrompt, 0, &kinds_),
      labourColumn(labourColumn_), scrollPosition(scrollPosition_)
{
    blankWhenZero = 1;
}

int InpStructBugakari::Edit(int row)
{
    editing = true;
    Bind();
    editing = false;
    // No block for the amount (memory ran out): the cell cannot be written.
    if (!Active())
        return WaitKey(row);
    return RowAmountCell::Edit(row);
}
