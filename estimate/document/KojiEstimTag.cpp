/*
 * Implements one estimate row: its fields, the TAB-separated row line it is read from and written
 * as, its labour-amount block, and the price derivations between its budget, standard and
 * submitted columns. The labour-amount block comes from the shared BugakariArray store. A row
 * whose labour amounts are all zero may hold no block at all; a block is taken the first time a
 * non-zero amount must be kept or a caller asks to write, and it is released when the row is
 * destroyed. ParseLine and WriteLine handle the same fields in the same order, so a written line
 * reads back into the same row. The derivations turn unit prices through the cost rate (budget
 * against standard) and the adjust rate (submitted against standard), and recompute amounts only
 * for item and expense rows. AdjustedUnitPrice and ItemCodeKey are the free helper and the
 * item-code key that rows and the document share.
 */
#include "estimate/document/KojiEstimTag.h"

#include "estimate/document/BugakariArray.h"
#include "estimate/files/FileFields.h"
#include "common/money/FixedPoint.h"
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <new>
#include <cstdio>
#include <cstring>

using sorvi::money::DivideTruncated;
using sorvi::money::Wide;

namespace {

// Rounded to 1 yen by the rounding kind of the settings record.
fixed RoundYen(fixed value)
{
    return RoundFixed(value, 3);
}

// Only item and expense rows get their amounts recomputed as quantity x unit price. Rows of any
// other kind keep the amounts they hold.
bool AmountsFollow(int kind)
{
    return kind == RowItem || kind == RowExpense;
}

// A rate as a fixed-point fraction: 80 % (800000) gives 8000 (0.8).
fixed RateFactor(fixed rate)
{
    return rate / 100;
}

// The leading number of name2 after "B"/"b"; -1 when name2 is no such
// reference (no digit right after the letter).
int LabourReference(const char* name2)
{
    // Both letter cases are taken. "B12" and "b12x" give 12, while "B" alone or "Bx" give -1.
    if (name2[0] != 'B' && name2[0] != 'b')
        return -1;
    if (name2[1] < '0' || name2[1] > '9')
        return -1;
    long long n = 0;
    for (const char* p = name2 + 1; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // Once the digits pass 1000000 the name is treated as no reference, so a long run of
        // digits cannot overflow the int result.
        if (n > 1000000)
            return -1;
    }
    return static_cast<int>(n);
}

// The next field of a row line into a row text, cut as a text field of the
// text's limit is.
template <std::size_t Limit, std::size_t Room>
void NextText(sorvi::estimate::TabFieldReader& fields, sorvi::estimate::RowText<Limit, Room>& text)
{
    // The field is read into a buffer of the text's limit, and SetCut then stores it cut to that
    // width.
    char field[Limit];
    fields.NextText(field, Limit);
    text.SetCut(field);
}

} // namespace

int KojiEstim_Tag::LabourColumns()
{
    return BugakariArray::Global().ColumnCount();
}

KojiEstim_Tag::KojiEstim_Tag()
{
    // This runs before Clear, which reads LabourColumns.
    BugakariArray::Global().FixColumnCount();
    Clear();
}

KojiEstim_Tag::KojiEstim_Tag(const KojiEstim_Tag& other) : KojiEstimRowFields()
{
    *this = other;
}

KojiEstim_Tag& KojiEstim_Tag::operator=(const KojiEstim_Tag& other)
{
    // A self-assignment returns at once, before any field or labour amount is copied.
    if (this == &other)
        return *this;
    static_cast<KojiEstimRowFields&>(*this) = other;
    std::memcpy(bunruiCode, other.bunruiCode, sizeof bunruiCode);
    // When the source row has no block, the count is 0. A target without a block then stays
    // without one, and a target with a block has it zeroed.
    SetLabourAmounts(other.labourAmounts, other.labourAmounts != nullptr ? LabourColumns() : 0);
    return *this;
}

fixed KojiEstim_Tag::LabourAmount(int column) const
{
    // A row without a block, or a column outside 0 .. LabourColumns-1, reads as 0.
    if (labourAmounts == nullptr || column < 0 || column >= LabourColumns())
        return fixed();
    return labourAmounts[column];
}

fixed* KojiEstim_Tag::LabourAmountsToWrite()
{
    if (labourAmounts == nullptr)
        BugakariArray::Global().Take(*this);
    return labourAmounts;
}

int KojiEstim_Tag::SetLabourAmounts(const fixed* amounts, int count)
{
    const int columns = LabourColumns();
    // The count is held to 0 .. columns. Columns from count up to the end are zeroed.
    count = std::clamp(count, 0, columns);
    if (labourAmounts == nullptr) {
        // A row without a block stays without one while every given amount is zero. An empty range
        // counts as all zero.
        if (std::all_of(amounts, amounts + count, [](fixed v) { return v.IsZero(); }))
            return 1;
        // Out of memory the amounts cannot be kept: that fails as any other
        // allocation of the row does, rather than the row reading 0.
        if (BugakariArray::Global().Take(*this) == 0)
            throw std::bad_alloc();
    }
    std::copy(amounts, amounts + count, labourAmounts);
    std::fill(labourAmounts + count, labourAmounts + columns, fixed());
    return 1;
}

KojiEstim_Tag::~KojiEstim_Tag()
{
    BugakariArray::Global().Release(*this);
}

void KojiEstim_Tag::Clear()
{
    // The plain fields are reset first. The code and the labour amounts are cleared after that,
    // each in its own way.
    static_cast<KojiEstimRowFields&>(*this) = KojiEstimRowFields();
    // A sequence saved in the row's earlier life would put a reused row in
    // the wrong place when the vendor filter is lifted.
    savedSequence = kNoSavedSequence;
    std::memset(bunruiCode, 0, sizeof bunruiCode);
    // A block the row already holds is kept and zeroed rather than released.
    if (labourAmounts != nullptr)
        std::fill(labourAmounts, labourAmounts + LabourColumns(), fixed());
    // A cleared row starts with the cost and adjust rates of the current settings record, not with
    // zero rates.
    const INFORM settings = sorvi::settings::CurrentInform();
    costRate = fixed::FromUnits(settings.costRate);
    adjustRate = fixed::FromUnits(settings.adjustRate);
}

void KojiEstim_Tag::ClearQuantities()
{
    budgetQuantity = standardQuantity = submittedQuantity = fixed();
    budgetAmount = standardAmount = submittedAmount = fixed();
    std::fill(std::begin(elementQuantity), std::end(elementQuantity), fixed());
    // Zeroing the quantities also zeroes the amounts they produced, and it marks the row as
    // changed and in use.
    changed = 1;
    inUse = 1;
}

void KojiEstim_Tag::ClearUnitPrices()
{
    budgetUnitPrice = standardUnitPrice = submittedUnitPrice = fixed();
    budgetAmount = standardAmount = submittedAmount = fixed();
    sideValues.ClearElementUnitPrices();
    changed = 1;
    inUse = 1;
}

int KojiEstim_Tag::ParseLine(std::string_view line)
{
    // A row line must begin with its level digit. Any other line, empty lines included, is left to
    // the caller with 0.
    if (line.empty() || line[0] < '0' || line[0] > '9')
        return 0;
    line = sorvi::estimate::CutAtLineEnd(line);
    // The line carries no parent, sequence or flags. The row gets neutral values here, and the
    // reader places it in the tree afterwards.
    parentId = -1;
    sequence = 0;
    inUse = 1;
    changed = 0;
    marked = 0;
    hidden = 0;

    sorvi::estimate::TabFieldReader fields(line);
    // The fields are read in the same order WriteLine writes them, starting with level, child
    // count and kind.
    level = fields.NextInt();
    childCount = fields.NextInt();
    kind = fields.NextInt();
    NextText(fields, name);
    NextText(fields, name2);
    NextText(fields, remark);
    fields.NextText(unit, sizeof unit);
    budgetQuantity = fields.NextFixed();
    budgetUnitPrice = fields.NextFixed();
    budgetAmount = fields.NextFixed();
    costRate = fields.NextFixed();
    standardQuantity = fields.NextFixed();
    standardUnitPrice = fields.NextFixed();
    standardAmount = fields.NextFixed();
    adjustRate = fields.NextFixed();
    submittedQuantity = fields.NextFixed();
    submittedUnitPrice = fields.NextFixed();
    submittedAmount = fields.NextFixed();
    isBreakdownSheet = fields.NextInt();
    breakdownQuantity = fields.NextFixed();
    NextText(fields, itemPathCode);
    fields.NextText(itemCode, sizeof itemCode);
    fields.NextText(bunruiCode, sizeof bunruiCode);
    fields.NextText(dnKoshuCode, sizeof dnKoshuCode);
    SetAuxValue(fields.NextFixed());
    for (int e = 0; e < 4; ++e) {
        elementQuantity[e] = fields.NextFixed();
        SetElementUnitPrice(e, fields.NextFixed());
    }
    // Read aside first: a row whose amounts are all 0 needs no block.
    fixed amounts[kMaxLabourColumns];
    // Only as many labour values as the store has columns are read, capped at the local buffer's
    // kMaxLabourColumns.
    const int columns = std::min(LabourColumns(), kMaxLabourColumns);
    for (int c = 0; c < columns; ++c)
        amounts[c] = fields.NextFixed();
    SetLabourAmounts(amounts, columns);
    return 1;
}

std::string KojiEstim_Tag::FormatLine() const
{
    std::string out;
    AppendLine(out);
    return out;
}

void KojiEstim_Tag::AppendLine(std::string& out) const
{
    const std::size_t start = out.size();
    // The string is first grown by the longest line possible, so WriteLine can write straight into
    // it. It is then cut back to what was actually written.
    out.resize(start + MaxLineBytes());
    char* const end = WriteLine(out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::size_t KojiEstim_Tag::MaxLineBytes()
{
    // Every field with the TAB before it: 25 numbers and the labour-rate
    // values at their longest, and the eight texts at their widths.
    constexpr std::size_t kNumbers = 25;
    // The 8 added bytes are the TABs before the eight text fields. Each of the 25 numbers, and
    // each labour value, is counted at kMaxNumberText plus one TAB. The 25 numbers are 3 integers
    // at the start, 11 price fields, the sheet flag, the breakdown quantity, the aux value and 4 x
    // 2 element values.
    constexpr std::size_t kTexts = decltype(name)::kLimit + decltype(name2)::kLimit + decltype(remark)::kLimit +
                                   sizeof unit + decltype(itemPathCode)::kLimit + sizeof itemCode + sizeof bunruiCode +
                                   sizeof dnKoshuCode + 8;
    const auto columns = static_cast<std::size_t>(std::max(LabourColumns(), 0));
    return (kNumbers + columns) * (sorvi::estimate::kMaxNumberText + 1) + kTexts;
}

char* KojiEstim_Tag::WriteLine(char* at) const
{
    using sorvi::estimate::WriteFixed;
    using sorvi::estimate::WriteInt;
    using sorvi::estimate::WriteTextField;
    // Fields after the first follow a TAB; none ends the line.
    const auto number = [&at](fixed value) {
        *at++ = '\t';
        at = WriteFixed(at, value);
    };
    const auto integer = [&at](long long value) {
        *at++ = '\t';
        at = WriteInt(at, value);
    };
    const auto text = [&at](const char* field, std::size_t width) {
        *at++ = '\t';
        at = WriteTextField(at, field, width);
    };
    // The level is written without a TAB before it. No line end or NUL is written, and the caller
    // adds whatever it needs.
    at = WriteInt(at, level);
    integer(childCount);
    integer(kind);
    text(name, decltype(name)::kLimit);
    text(name2, decltype(name2)::kLimit);
    text(remark, decltype(remark)::kLimit);
    text(unit, sizeof unit);
    number(budgetQuantity);
    number(budgetUnitPrice);
    number(budgetAmount);
    number(costRate);
    number(standardQuantity);
    number(standardUnitPrice);
    number(standardAmount);
    number(adjustRate);
    number(submittedQuantity);
    number(submittedUnitPrice);
    number(submittedAmount);
    integer(isBreakdownSheet);
    number(breakdownQuantity);
    text(itemPathCode, decltype(itemPathCode)::kLimit);
    text(itemCode, sizeof itemCode);
    text(bunruiCode, sizeof bunruiCode);
    text(dnKoshuCode, sizeof dnKoshuCode);
    number(AuxValue());
    for (int e = 0; e < 4; ++e) {
        number(elementQuantity[e]);
        number(ElementUnitPrice(e));
    }
    const int columns = LabourColumns();
    // A row without a block still writes one zero for each column, so every line has the same
    // field count.
    for (int c = 0; c < columns; ++c)
        number(labourAmounts != nullptr ? labourAmounts[c] : fixed());
    return at;
}

int KojiEstim_Tag::FormatLine(char* buffer, std::size_t size) const
{
    return sorvi::estimate::CopyLineToBuffer(FormatLine(), buffer, size);
}

int KojiEstim_Tag::ExpenseRowKind() const
{
    // Only expense rows are classed. The result is 8 for a labour reference such as "B3" while the
    // store has at least 3 columns, and 7 for a name2 starting with a digit such as "10%". "B9"
    // with 5 columns gives -1, because 'B' is no digit.
    if (kind != RowExpense)
        return -1;
    const int n = LabourReference(name2);
    if (n >= 1 && n <= LabourColumns())
        return 8;
    if (name2[0] >= '0' && name2[0] <= '9')
        return 7;
    return -1;
}

int KojiEstim_Tag::LabourColumn() const
{
    // This is the 0-based column of a kind-8 row: "B3" gives 2, and any other row gives -1.
    return ExpenseRowKind() == 8 ? LabourReference(name2) - 1 : -1;
}

void KojiEstim_Tag::SetLabourColumn(int column)
{
    char reference[decltype(name2)::kLimit];
    // This is the inverse of LabourColumn: column 2 is stored as "B3".
    std::snprintf(reference, sizeof reference, "B%d", column + 1);
    name2.Set(reference);
}

fixed KojiEstim_Tag::ExpenseRate() const
{
    if (kind != RowExpense || name2[0] < '0' || name2[0] > '9')
        return fixed();
    const std::string_view text = name2.View();
    fixed value = sorvi::estimate::ParseFixed(text);
    // "10%" gives 10 / 100, which is 0.1. A name2 without '%', such as "0.05", is taken as the
    // fraction itself.
    if (text.find('%') != std::string_view::npos)
        value = value / 100; // a percentage as a fraction
    return value;
}

int KojiEstim_Tag::HasLabourAmounts() const
{
    if (labourAmounts == nullptr)
        return 0;
    const int columns = LabourColumns();
    return std::any_of(labourAmounts, labourAmounts + columns, [](fixed v) { return !v.IsZero(); }) ? 1 : 0;
}

int KojiEstim_Tag::IsLumpSum() const
{
    // The unit is measured with strnlen because it may fill its array with no NUL after it.
    return sorvi::estimate::ContainsSjis(std::string_view(unit, strnlen(unit, sizeof unit)), "式"_sj) ? 1 : 0;
}

void KojiEstim_Tag::SetCostRate(int mode, fixed rate)
{
    costRate = rate;
    // Mode 1 derives the standard side from the budget side, and any other mode derives the budget
    // side from the standard side. For example, budget price 800 at rate 80 % (factor 0.8) gives a
    // standard price of 1000.
    if (mode == 1) {
        // A rate below 0.01 % has no factor: like rate 0, it is only stored.
        const fixed factor = RateFactor(rate);
        if (factor.IsZero())
            return;
        standardUnitPrice = RoundYen(DivideTruncated(budgetUnitPrice, factor));
        standardQuantity = budgetQuantity;
        if (AmountsFollow(kind))
            standardAmount = MultiplyFixed(standardQuantity, standardUnitPrice);
    } else {
        // For example, rate raw 800000 (80 %) and standard price raw 10000000 (1000) give 8e12 /
        // 1e6 = raw 8000000, a budget price of 800.
        const Wide scaled = static_cast<Wide>(rate.Raw()) * standardUnitPrice.Raw() / 10000 * 10000 / 1000000;
        budgetUnitPrice = RoundYen(fixed::Saturated(scaled));
        budgetQuantity = standardQuantity;
        if (AmountsFollow(kind))
            budgetAmount = MultiplyFixed(budgetQuantity, budgetUnitPrice);
    }
}

void KojiEstim_Tag::DeriveFromBudget()
{
    const fixed factor = RateFactor(costRate);
    // Without a usable rate nothing changes, not even the submitted side.
    if (costRate.IsZero() || factor.IsZero())
        return;
    standardUnitPrice = RoundYen(DivideTruncated(budgetUnitPrice, factor));
    submittedUnitPrice = *AdjustedUnitPrice(&adjustRate, &standardUnitPrice);
    standardQuantity = budgetQuantity;
    submittedQuantity = budgetQuantity;
    if (AmountsFollow(kind)) {
        standardAmount = MultiplyFixed(standardQuantity, standardUnitPrice);
        submittedAmount = MultiplyFixed(submittedQuantity, submittedUnitPrice);
    }
}

void KojiEstim_Tag::DeriveFromStandard()
{
    const double real =
        static_cast<double>(standardUnitPrice.Raw()) / 10000.0 * static_cast<double>(costRate.Raw()) / 10000.0 * 0.01;
    budgetUnitPrice = RoundYen(sorvi::money::ScaleToFixed(AddRoundingEpsilon(real)));
    const fixed oldBudgetQuantity = budgetQuantity;
    budgetQuantity = standardQuantity;
    // Element quantities that are empty, unpriced or equal to the old budget quantity follow the
    // new budget quantity. An element with a quantity of its own and a price keeps that quantity.
    for (int e = 0; e < 4; ++e)
        if (elementQuantity[e].IsZero() || ElementUnitPrice(e).IsZero() || elementQuantity[e] == oldBudgetQuantity)
            elementQuantity[e] = budgetQuantity;
    submittedUnitPrice = *AdjustedUnitPrice(&adjustRate, &standardUnitPrice);
    submittedQuantity = standardQuantity;
    if (AmountsFollow(kind)) {
        budgetAmount = MultiplyFixed(budgetQuantity, budgetUnitPrice);
        submittedAmount = MultiplyFixed(submittedQuantity, submittedUnitPrice);
    }
}

void KojiEstim_Tag::DeriveSubmitted()
{
    submittedUnitPrice = *AdjustedUnitPrice(&adjustRate, &standardUnitPrice);
    submittedQuantity = standardQuantity;
    if (AmountsFollow(kind))
        submittedAmount = MultiplyFixed(submittedQuantity, submittedUnitPrice);
}

void KojiEstim_Tag::UpdateCostRate()
{
    // With a zero standard price the rate is left as it is. Otherwise budget 800 over standard
    // 1000 gives 0.8 x 100 = 80.
    if (standardUnitPrice.IsZero())
        return;
    costRate = DivideTruncated(budgetUnitPrice, standardUnitPrice) * 100;
}

void KojiEstim_Tag::UpdateAdjustRate()
{
    if (standardUnitPrice.IsZero())
        return;
    adjustRate = DivideTruncated(submittedUnitPrice, standardUnitPrice) * 100;
}

void KojiEstim_Tag::ApplyBreakdownQuantity()
{
    // A zero breakdown quantity leaves the prices and amounts untouched. A quantity of exactly 1
    // only rounds the prices.
    if (breakdownQuantity.IsZero())
        return;
    fixed* prices[3] = {&budgetUnitPrice, &standardUnitPrice, &submittedUnitPrice};
    for (fixed* price : prices) {
        if (breakdownQuantity == fixed::FromUnits(1))
            *price = RoundYen(*price);
        else
            *price = RoundYen(DivideTruncated(*price, breakdownQuantity));
    }
    if (AmountsFollow(kind)) {
        budgetAmount = MultiplyFixed(budgetQuantity, budgetUnitPrice);
        standardAmount = MultiplyFixed(standardQuantity, standardUnitPrice);
        submittedAmount = MultiplyFixed(submittedQuantity, submittedUnitPrice);
    }
}

void KojiEstim_Tag::SetBreakdownUnitPrices(fixed& budget, fixed& standard, fixed& submitted)
{
    budgetUnitPrice = budget;
    standardUnitPrice = standard;
    submittedUnitPrice = submitted;
    ApplyBreakdownQuantity();
    // The sheet's totals go in and the row's amounts come back through the same references. For
    // rows that are neither item nor expense rows, those are the amounts the row already held.
    budget = budgetAmount;
    standard = standardAmount;
    submitted = submittedAmount;
}

fixed KojiEstim_Tag::CostElementAmount(int element)
{
    // Elements 0 to 3 give that element's amount without storing anything. Any other value sums
    // all four elements into budgetAmount and returns it.
    if (element >= 0 && element < 4)
        return MultiplyFixed(elementQuantity[element], ElementUnitPrice(element));
    // Summed wide and held in range once, at the end.
    Wide sum = 0;
    for (int e = 0; e < 4; ++e)
        sum += MultiplyFixed(elementQuantity[e], ElementUnitPrice(e)).Raw();
    budgetAmount = fixed::Saturated(sum);
    return budgetAmount;
}

const fixed* AdjustedUnitPrice(const fixed* rate, const fixed* price)
{
    // The result lives in a thread-local slot that the next call on the same thread overwrites.
    // Callers copy it at once.
    thread_local fixed result;
    const fixed factor = RateFactor(*rate);
    // A zero price, or a rate of exactly 100 %, returns the price unchanged.
    if (price->IsZero() || factor == fixed::FromUnits(1)) {
        result = *price;
        return &result;
    }
    const double real = static_cast<double>(factor.Raw()) / 10000.0 * static_cast<double>(price->Raw()) / 10000.0;
    const fixed product = sorvi::money::ScaleToFixed(AddRoundingEpsilon(real));
    const int digits = CountTrailingZeros(*price);
    int unit = sorvi::settings::CurrentInform().adjustedPriceUnit;
    // A settings value outside 0..3 is treated as 3.
    if (unit < 0 || unit > 3)
        unit = 3;
    // n is the smaller of unit + 4 and the price's trailing-zero count, less one. For example,
    // unit 3 with 2 trailing zeros gives n = 1.
    const int n = std::min(unit + 4, digits) - 1;
    // A price with a non-zero digit below the first decimal has no step to
    // round to: the product stays as it is.
    result = n >= 1 ? RoundFixedMode(product, sorvi::money::kRoundHalfUp, n) : product;
    return &result;
}

ItemCodeKey::ItemCodeKey(const char* text)
{
    // A null text gives the same key as an empty one. The text is copied into kSize bytes.
    sorvi::estimate::CopyField(code, kSize, text != nullptr ? std::string_view(text) : std::string_view());
}

void ItemCodeKey::Clear()
{
    std::memset(code, 0, kSize);
}

bool ItemCodeKey::operator==(const ItemCodeKey& other) const
{
    // The comparison stops at the first NUL or after kSize bytes, so bytes after a NUL do not
    // count.
    return std::strncmp(code, other.code, kSize) == 0;
}

bool ItemCodeKey::operator>(const ItemCodeKey& other) const
{
    const std::size_t a = strnlen(code, kSize);
    const std::size_t b = strnlen(other.code, kSize);
    // Codes are ordered first by length and only then byte by byte. "ABC" is therefore greater
    // than "ZZ", and "AB" is less than "AC".
    if (a != b)
        return a > b;
    return std::memcmp(code, other.code, a) > 0;
}
