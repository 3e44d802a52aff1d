#pragma once
// The options of the estimate print as the set-up dialog keeps them: 24
// 32-bit values stored as the 96-byte binary setting "EstimPrintParam".
// Check boxes are 0 or 1, the up-downs their number and the row-number
// combo boxes their item index (-1 when none is selected).
#include <array>
#include <cstddef>
#include <cstdint>

namespace sorvi::estimprint {

// The sheets of an estimate print, each printed only when its check box is
// set.
enum SheetKind : int {
    kCoverSheet = 0,         // 表紙
    kSummarySheet = 1,       // 総括書
    kSummaryDetailSheet = 2, // 総括明細書
    kBreakdownSheet = 3,     // 内訳書
    kUnitPriceSheet = 4,     // 代価表, the children of a cost-breakdown row
};

// How the rows of a level are numbered: the item index of its combo box.
enum RowNumberStyle : int {
    kLetterNumbers = 0,  // "A,B,C ..."
    kDecimalNumbers = 1, // "1,2,3 ..."
    kRomanNumbers = 2,   // Roman numeral characters, I II III ...
    kNoNumbers = 3,      // none: the combo box item (なし)
};

struct EstimPrintParam {
    static constexpr int kCount = 24;
    static constexpr std::size_t kBytes = kCount * sizeof(std::int32_t); // 96
    static constexpr const char* kValueName = "EstimPrintParam";

    // The indexes of the values.
    enum Index : int {
        PrintCover = 0,         // 表紙を印刷する
        PrintSummary = 1,       // 総括書を印刷する
        PrintSummaryDetail = 2, // 総括明細書を印刷する
        PrintBreakdown = 3,     // 内訳書を印刷する
        PrintUnitPrice = 4,     // 代価表を印刷する (and keep the rows below cost-breakdown rows)
        WithoutZeroQuantity = 5,
        UseSameMark = 6,  // 〃 for a repeated unit
        UseMinusMark = 7, // △ for negative amounts
        PackFewLines = 8,
        TotalLevel = 9, // 1..7: rows of levels 0 to TotalLevel - 1 print
        Copies = 10,    // 1..5
        BlankQuantity = 11,
        BlankUnitPrice = 12,
        BlankAmount = 13,
        FirstRowNumberStyle = 14, // 14..20: levels 0..6
        FirstReserved = 21,       // 21..23: written back as read
    };
    static constexpr int kLevels = 7;
    static constexpr int kMinTotalLevel = 1;
    static constexpr int kMaxTotalLevel = 7;
    static constexpr int kMinCopies = 1;
    static constexpr int kMaxCopies = 5;

    std::array<std::int32_t, kCount> values{};

    // A fresh record: the four sheets before 代価表 on, zero quantities
    // dropped, 〃 and △ on, no packing, total level 7, one copy, nothing
    // blanked, level 1 lettered and the others numbered, reserved values 1.
    static EstimPrintParam Defaults();

    // The stored record; the defaults when there is none or the stored value
    // is not 96 bytes.
    static EstimPrintParam Load();
    // Stores the record; false when the settings could not be written.
    bool Save() const;

    std::int32_t operator[](int index) const { return values[static_cast<std::size_t>(index)]; }
    std::int32_t& operator[](int index) { return values[static_cast<std::size_t>(index)]; }
    bool On(int index) const { return (*this)[index] != 0; }

    // Whether the sheet kind prints (its check box).
    bool PrintsSheet(int sheet) const { return sheet >= kCoverSheet && sheet <= kUnitPriceSheet && On(sheet); }
    // The style of a level: its combo box's item, 3 for none selected (or
    // an index outside the list), 0 for a level outside 0..6.
    int RowNumberStyle(int level) const;
    // The total level kept within 1..7.
    int TotalLevelValue() const;

    friend bool operator==(const EstimPrintParam&, const EstimPrintParam&) = default;
};

static_assert(sizeof(EstimPrintParam) == EstimPrintParam::kBytes);

} // namespace sorvi::estimprint
