#pragma once
// One row of an estimate or item-master document: an item with its names,
// unit, codes and the three parallel amount sets (execution budget, standard
// estimate, submitted estimate), or a subtotal, total, expense or
// labour-rate row, comment, discount or consumption-tax row.
//
// Amounts, quantities, unit prices and rates are fixed-point values (value x
// 10000; rates are percentages held the same way, 80 % is 800000). Texts are
// Shift-JIS, NUL-terminated, the width including the NUL. The document, the
// calculation, the editor, printing and the exchange formats read and write
// the fields directly; the names, the remark and the item path code, mostly
// far shorter than their widths, are row texts (RowText.h) that keep a short
// text in the row and a longer one on the heap, and are written with Set.
#include "common/money/Amount.h"
#include "estimate/document/RowSideValues.h"
#include "estimate/document/RowText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The fixed-point amount of the rows, the document and everything that reads
// them. The short name stays the one the estimate code has always used, so
// that the fields read as they did; the type is sorvi::money::Amount.
using fixed = sorvi::money::Amount;

namespace sorvi::estimate::legacy {
struct LegacyRecord;
}

// Kind of a row.
enum RowKind : std::int32_t {
    RowItem = 0, // the only kind that may have child rows
    RowSubtotal = 1,
    RowTotal = 2,
    RowExpense = 3, // expense, rate or labour-rate row (see ExpenseRowKind)
    RowComment = 4,
    RowDiscount = 5,
    RowTax = 6, // only at level 0
};

// The savedSequence of a row that has none: a row made after the vendor
// filter came into force, or a cleared or reused row.
inline constexpr std::int32_t kNoSavedSequence = INT32_MIN;

// The plain fields of a row, in their order; the labour-rate block is held
// by KojiEstim_Tag itself, so that a copy of these never shares it. The
// flags that no file stores (inUse, changed, marked, hidden, pathCodeLent,
// and the print's mark) are single bytes, 0 or 1: a document holds up to
// 30000 rows, and every byte of a row is 30 KB of it.
struct KojiEstimRowFields {
    // The amounts first, then the integers, the flags and the texts, so
    // that no padding lies between them.
    fixed budgetQuantity{};
    fixed budgetUnitPrice{};
    fixed budgetAmount{};
    fixed elementQuantity[4] = {}; // 0 material, 1 labour, 2 subcontract, 3 expenses
    fixed costRate{};              // percent
    fixed standardQuantity{};
    fixed standardUnitPrice{};
    fixed standardAmount{};
    fixed adjustRate{}; // percent
    fixed submittedQuantity{};
    fixed submittedUnitPrice{};
    fixed submittedAmount{};
    fixed breakdownQuantity{};
    // The element unit prices and the carried value, mostly 0: read and
    // written through the functions below.
    sorvi::estimate::RowSideValues sideValues;
    std::int32_t parentId = -1;     // -1 at level 0; not stored in files
    std::int32_t sequence = 0;      // order among siblings
    std::int32_t savedSequence = 0; // sequence kept while a vendor filter is on; kNoSavedSequence for none
    std::int32_t isBreakdownSheet = 0;
    std::int32_t kind = 0; // RowKind
    std::int32_t childCount = 0;
    std::int32_t level = 0; // 0..6; the root row has -1
    std::int8_t inUse = 0;  // 1 live row, 0 free pool slot
    std::int8_t changed = 0;
    std::int8_t marked = 0;
    std::int8_t hidden = 0;
    std::int8_t pathCodeLent = 0;
    sorvi::estimate::RowText<61, 24> name;
    sorvi::estimate::RowText<61, 16> name2; // for kind 3 also the rate or labour-rate reference
    char unit[8] = {};
    char dnKoshuCode[9] = {};
    char itemCode[8] = {};
    sorvi::estimate::RowText<32, 16> itemPathCode;
    sorvi::estimate::RowText<31, 16> remark;

    // element: 0 material, 1 labour, 2 subcontract, 3 expenses.
    fixed ElementUnitPrice(int element) const { return sideValues.ElementUnitPrice(element); }
    void SetElementUnitPrice(int element, fixed value) { sideValues.SetElementUnitPrice(element, value); }
    // A value carried through files and copies only.
    fixed AuxValue() const { return sideValues.AuxValue(); }
    void SetAuxValue(fixed value) { sideValues.SetAuxValue(value); }
};

// A row text keeps the address of a long text at the first word of its room
// aligned for a pointer. Every row lies at such an address, so that word is
// the same place of every row: a row whose bytes are copied to another row
// keeps its texts' addresses where they are read.
static_assert(alignof(KojiEstimRowFields) % alignof(char*) == 0);

struct KojiEstim_Tag : KojiEstimRowFields {
    std::int32_t labourSlot = -1;   // block id in the labour-rate pool, -1 for none
    fixed* labourAmounts = nullptr; // one amount per labour-rate column; null reads as all 0
    char bunruiCode[7] = {};        // vendor code
    // The estimate print's mark: 1 while the row prints, 0 otherwise. Set
    // and cleared by the print; not stored in files.
    std::int8_t printMark = 0;

    // A cleared row without a labour-rate block (its amounts all 0).
    KojiEstim_Tag();
    // A copy; its labour-rate amounts in a block of its own (never the
    // other row's), taken only when they are not all 0.
    KojiEstim_Tag(const KojiEstim_Tag& other);
    // Copies every field and the labour-rate amounts (SetLabourAmounts). A
    // self-assignment changes nothing.
    KojiEstim_Tag& operator=(const KojiEstim_Tag& other);
    ~KojiEstim_Tag();

    // Makes the row a free, empty row with the default rates of the settings
    // record and no saved sequence; a block the row has stays, all 0.
    void Clear();

    // The amount of a labour-rate column: 0 for a row without a block.
    fixed LabourAmount(int column) const;
    // The row's block to write amounts into, taken (all 0) when the row has
    // none; null when memory runs out.
    fixed* LabourAmountsToWrite();
    // The first `count` labour-rate amounts from `amounts`, the others 0. A
    // row without a block takes one only for a non-zero amount; when memory
    // runs out for it, throws std::bad_alloc with the row unchanged. 1.
    int SetLabourAmounts(const fixed* amounts, int count);
    // The quantities and amounts (and the element quantities) become 0; the
    // row becomes live and changed.
    void ClearQuantities();
    // The unit prices and amounts (and the element unit prices) become 0; the
    // row becomes live and changed.
    void ClearUnitPrices();

    // Clear, then the fields of a row record of a legacy estimate file. A
    // kind index outside the legacy table makes a comment row; the hidden
    // bit is not taken over; numbers that are no number or beyond the
    // fixed-point range become 0.
    void FromLegacy(const sorvi::estimate::legacy::LegacyRecord& record);

    // Fills the row from a row line: 0, row untouched, when the line does not
    // begin with a decimal digit; else 1.
    [[nodiscard]] int ParseLine(std::string_view line);
    [[nodiscard]] int ParseLine(const char* line) { return ParseLine(std::string_view(line != nullptr ? line : "")); }
    // The row line: 33 fields plus one per labour-rate column, TAB-separated,
    // no TAB at the end.
    std::string FormatLine() const;
    // The row line appended to out (the text of FormatLine).
    void AppendLine(std::string& out) const;
    // Bytes a row line takes at most with the labour-rate columns in force.
    static std::size_t MaxLineBytes();
    // The row line written at `at` (MaxLineBytes of room); its end.
    char* WriteLine(char* at) const;
    // The row line into a buffer of `size` bytes: 1 when it fits, else 0 and
    // an empty text.
    [[nodiscard]] int FormatLine(char* buffer, std::size_t size) const;

    // Kind-3 flavour: 8 labour-rate row, 7 rate row, -1 otherwise.
    int ExpenseRowKind() const;
    // For a labour-rate row the column index, else -1.
    int LabourColumn() const;
    // Makes name2 the labour-rate reference of the column index.
    void SetLabourColumn(int column);
    // The rate or factor of a rate row (a value with "%" as a fraction: 5%
    // and 0.05 both give 500); 0 for any other row.
    fixed ExpenseRate() const;
    int HasLabourAmounts() const;
    int IsLumpSum() const;

    // Derivations between the three amount sets.
    void SetCostRate(int mode, fixed rate);
    void DeriveFromBudget();
    void DeriveFromStandard();
    void DeriveSubmitted();
    void UpdateCostRate();
    void UpdateAdjustRate();
    void ApplyBreakdownQuantity();
    void SetBreakdownUnitPrices(fixed& budget, fixed& standard, fixed& submitted);
    // 0..3: that element's amount; any other index: the sum of the four,
    // which also becomes budgetAmount.
    fixed CostElementAmount(int element);

    // Labour-rate columns the row's block holds (0 without a block).
    static int LabourColumns();
};

// The submitted unit price for an adjust rate: price x rate / 100, rounded
// half up to the adjusted-price unit of the settings record but never to a
// step coarser than the price's last non-zero digit. A zero price or a rate
// of exactly 100 % gives the price unchanged. The result lies in a value of
// the calling thread, valid until its next call.
const fixed* AdjustedUnitPrice(const fixed* rate, const fixed* price);

// An item code or item path code as a sort key: a longer code sorts after a
// shorter one, codes of equal length compare byte by byte. Holds any item
// path code of a row (31 bytes of text).
struct ItemCodeKey {
    static constexpr std::size_t kSize = 32;
    char code[kSize] = {};

    ItemCodeKey() = default;
    explicit ItemCodeKey(const char* text);
    void Clear();
    bool operator==(const ItemCodeKey& other) const;
    bool operator>(const ItemCodeKey& other) const;
};
