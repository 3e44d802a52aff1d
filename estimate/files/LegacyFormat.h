#pragma once
// Estimate files of the older product generation, marked "Sorvi.Data": a
// 696-byte header followed by up to 30000 row records of 249 bytes, record i
// holding the row whose id is i. They are read, never written.
//
// Every field is taken from the file's bytes by its offset: integers are
// little-endian, texts Shift-JIS ending at their first NUL within the field,
// a 6-byte number is a signed 32-bit whole part followed by a signed 16-bit
// count of ten-thousandths, doubles and floats are IEEE 754.
#include "common/money/Amount.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvi::estimate::legacy {

inline constexpr std::size_t kHeaderBytes = 696;
inline constexpr std::size_t kRecordBytes = 249;
inline constexpr int kMaxRecords = 30000;
// Newest format version read; a newer file is not of this format.
inline constexpr std::int32_t kNewestVersion = 103;
inline constexpr std::string_view kMark = "Sorvi.Data";

// The raw header as it stands in the file.
struct LegacyHeader {
    std::uint8_t bytes[kHeaderBytes] = {};
};

// One raw row record as it stands in the file.
struct LegacyRecord {
    std::uint8_t bytes[kRecordBytes] = {};
};

// Field offsets of the header.
namespace header {
inline constexpr std::size_t kVersion = 0;
inline constexpr std::size_t kMarkText = 4, kMarkSize = 11;
inline constexpr std::size_t kEstimateNo = 15, kEstimateNoSize = 11;
inline constexpr std::size_t kProjectName = 26, kSite = 67, kCustomer = 108, kTextSize = 41;
inline constexpr std::size_t kPeriodStart = 153, kPeriodEnd = 157, kSubmissionDate = 165;
inline constexpr std::size_t kPaymentTerms = 169;
inline constexpr std::size_t kNotes[3] = {210, 251, 292};
inline constexpr std::size_t kCostRate = 357, kAdjustRate = 361, kPriorityMode = 365;
inline constexpr std::size_t kLastInputScreen = 381;
inline constexpr std::size_t kTaxRate = 441;
inline constexpr std::size_t kSubmittedTotal = 445, kSubmittedTax = 453;
inline constexpr std::size_t kStandardTotal = 461, kStandardTax = 469;
inline constexpr std::size_t kBudgetTotal = 477, kBudgetTax = 485;
inline constexpr std::size_t kValidity = 649, kValiditySize = 31;
} // namespace header

// Field offsets of a row record.
namespace record {
inline constexpr std::size_t kParent = 0, kSequence = 4, kChildCount = 8;
inline constexpr std::size_t kKindIndex = 12, kAuxValue = 13, kFlags = 14, kHiddenFlags = 15;
inline constexpr std::size_t kName = 20, kNameSize = 61;
inline constexpr std::size_t kUnit = 81, kUnitSize = 5;
inline constexpr std::size_t kBudgetQuantity = 86, kBudgetUnitPrice = 92, kBudgetAmount = 98;
inline constexpr std::size_t kElementQuantities = 106, kElementUnitPrices = 130; // 4 numbers each
inline constexpr std::size_t kCostRate = 154;
inline constexpr std::size_t kStandardQuantity = 158, kStandardUnitPrice = 164, kStandardAmount = 170;
inline constexpr std::size_t kAdjustRate = 178;
inline constexpr std::size_t kSubmittedQuantity = 182, kSubmittedUnitPrice = 188, kSubmittedAmount = 194;
inline constexpr std::size_t kBreakdownQuantity = 206;
inline constexpr std::size_t kRemark = 212, kRemarkSize = 17;
inline constexpr std::size_t kLabourAmounts = 229; // 5 floats
inline constexpr int kLabourColumns = 5;
inline constexpr std::size_t kNumberSize = 6;
} // namespace record

// Current row kinds of the legacy kind indexes 0 to 5.
inline constexpr std::int32_t kKindOfIndex[6] = {0, 1, 2, 4, 5, 6};

// The decoded fields. A fixed-point result is the value x 10000.
std::int32_t Int32At(const std::uint8_t* block, std::size_t offset);
// The text of a field of `size` bytes, up to its first NUL.
std::string_view TextAt(const std::uint8_t* block, std::size_t offset, std::size_t size);
// A 6-byte number as a fixed-point value (whole x 10000 + ten-thousandths).
sorvi::money::Amount NumberAt(const std::uint8_t* block, std::size_t offset);
// A double or a float as a fixed-point value rounded to the nearest; 0 for a
// NaN, an infinity or a value beyond the fixed-point range.
sorvi::money::Amount DoubleAt(const std::uint8_t* block, std::size_t offset);
sorvi::money::Amount FloatAt(const std::uint8_t* block, std::size_t offset);
// A rate stored in hundredths of a percent as a fixed-point percentage
// (8050 gives 80.5 %, 805000).
sorvi::money::Amount RateAt(const std::uint8_t* block, std::size_t offset);

// True when the header carries the mark and a version this reader knows.
bool IsLegacyHeader(const LegacyHeader& header);

// The current kind of a legacy kind index; an index outside the table makes
// a comment row.
std::int32_t KindOfIndex(int index);

} // namespace sorvi::estimate::legacy
