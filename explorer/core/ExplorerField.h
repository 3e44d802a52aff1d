#pragma once
// The ten fields of a row of the estimate file explorer: their captions,
// alignment and the texts a row shows, made from a file's project header,
// its name and its write time. The texts are CP932; the file name is kept as
// CP932 for ordering only (a name CP932 cannot hold still gets a row: its
// characters become "?" there), and the window shows the native name.
#include "estimate/document/KojiInformation.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sorvi::explorer {

// The field ids, as the stored column settings number them.
enum ExplorerField : int {
    kProjectName = 0,
    kCustomer = 1,
    kEstimateNo = 2,
    kEstimateClass = 3,
    kSubmissionDate = 4,
    kPersonInCharge = 5,
    kSubmittedAmount = 6,
    kSite = 7,
    kFileName = 8,
    kUpdateDate = 9,
};
inline constexpr int kFieldCount = 10;

using RowTexts = std::array<std::string, kFieldCount>;

// The column header of a field (CP932); "" for an id outside 0..9.
const char* FieldCaption(int field);
// Submission date, submitted amount and update date stand on the right.
bool FieldRightAligned(int field);
// The width a field's column is given before anyone sized it or rows
// came, in characters of the list's font (a kanji counts two): room for
// its caption and a short text.
int FieldWidthChars(int field);

// The submitted total in whole yen with thousands separators, right-aligned
// to 12 characters: 12345670000 (1,234,567 yen) gives "   1,234,567".
std::string SubmittedAmountText(sorvi::money::Amount amount);
// A write time (nanoseconds since the epoch) as the local date
// "yy/mm/dd", the year modulo 100.
std::string UpdateDateText(std::int64_t writeTimeNs);

// The ten texts of a row, by field id.
RowTexts FieldTexts(const KojiInformation& header, const std::filesystem::path& fileName, std::int64_t writeTimeNs);

} // namespace sorvi::explorer
