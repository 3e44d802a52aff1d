// Reading estimate files of the older product generation ("Sorvi.Data")
// into the current document: the header into the project header, record i
// into pool row i. The caller of LoadLegacy repairs the links and
// recalculates, as after any load.
#include "estimate/files/FileFields.h"
#include "estimate/document/BugakariArray.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/KojiEstimTag.h"
#include "estimate/document/KojiInformation.h"
#include "estimate/files/LegacyFormat.h"
#include "common/io/FD.h"

#include <algorithm>
#include <climits>
#include <sys/stat.h>

namespace legacy = sorvi::estimate::legacy;

namespace {

// Copies the field's text, up to its first NUL within `size` bytes, into a char array of N bytes:
// at most N - 1 bytes, and never ending on a lone lead byte.
template <std::size_t N>
void CopyText(char (&field)[N], const std::uint8_t* block, std::size_t offset, std::size_t size)
{
    sorvi::estimate::CopyField(field, N, legacy::TextAt(block, offset, size));
}

// The same field text handed to a row text's Set, for fields that are RowText rather than plain
// arrays.
template <std::size_t Limit, std::size_t Room>
void CopyText(sorvi::estimate::RowText<Limit, Room>& field, const std::uint8_t* block, std::size_t offset,
              std::size_t size)
{
    field.Set(legacy::TextAt(block, offset, size));
}

// The signed 32-bit word is cast to unsigned so that FromWord gets the same bit pattern, even when
// the top bit is set.
sorvi::date::PackedDate DateAt(const std::uint8_t* block, std::size_t offset)
{
    return sorvi::date::PackedDate::FromWord(static_cast<std::uint32_t>(legacy::Int32At(block, offset)));
}

} // namespace

// Reset comes first, so every header field the legacy layout lacks keeps its reset value; every
// field below is then taken from its fixed offset.
void KojiInformation::FromLegacy(const legacy::LegacyHeader& legacyHeader)
{
    namespace h = legacy::header;
    const std::uint8_t* b = legacyHeader.bytes;
    Reset();
    CopyText(estimateNo, b, h::kEstimateNo, h::kEstimateNoSize);
    CopyText(projectName, b, h::kProjectName, h::kTextSize);
    CopyText(site, b, h::kSite, h::kTextSize);
    CopyText(customer, b, h::kCustomer, h::kTextSize);
    periodStart = DateAt(b, h::kPeriodStart);
    periodEnd = DateAt(b, h::kPeriodEnd);
    submissionDate = DateAt(b, h::kSubmissionDate);
    CopyText(paymentTerms, b, h::kPaymentTerms, h::kTextSize);
    for (int i = 0; i < 3; ++i)
        CopyText(notes[i], b, h::kNotes[i], h::kTextSize);
    costRate = legacy::RateAt(b, h::kCostRate);
    adjustRate = legacy::RateAt(b, h::kAdjustRate);
    priorityMode = legacy::Int32At(b, h::kPriorityMode);
    lastInputScreen = legacy::Int32At(b, h::kLastInputScreen);
    // For example, 1050 gives 10 and -150 gives -1.
    taxRate = legacy::Int32At(b, h::kTaxRate) / 100; // toward zero, to a whole percent
    submittedTotal = legacy::DoubleAt(b, h::kSubmittedTotal);
    submittedTax = legacy::DoubleAt(b, h::kSubmittedTax);
    standardTotal = legacy::DoubleAt(b, h::kStandardTotal);
    standardTax = legacy::DoubleAt(b, h::kStandardTax);
    budgetTotal = legacy::DoubleAt(b, h::kBudgetTotal);
    budgetTax = legacy::DoubleAt(b, h::kBudgetTax);
    CopyText(validity, b, h::kValidity, h::kValiditySize);
}

// Reads exactly the 696 header bytes. A short read, a missing mark or a version above the newest
// known gives 0 and leaves the header as it was. On success the file stands at the first record,
// where LoadLegacy goes on reading.
int KojiInformation::ReadLegacy(FD& file)
{
    legacy::LegacyHeader raw;
    if (file.Read(raw.bytes, sizeof raw.bytes) != sizeof raw.bytes)
        return 0;
    if (!legacy::IsLegacyHeader(raw))
        return 0;
    FromLegacy(raw);
    return 1;
}

// Clear comes first, so fields the record does not carry start from their cleared values.
void KojiEstim_Tag::FromLegacy(const legacy::LegacyRecord& record)
{
    namespace r = legacy::record;
    const std::uint8_t* b = record.bytes;
    Clear();
    parentId = legacy::Int32At(b, r::kParent);
    sequence = legacy::Int32At(b, r::kSequence);
    childCount = legacy::Int32At(b, r::kChildCount);
    // The byte is read as signed, so 0x80 to 0xFF become negative indexes, and KindOfIndex turns
    // them into comment rows: 0xFF gives -1, which gives kind 4.
    kind = legacy::KindOfIndex(static_cast<std::int8_t>(b[r::kKindIndex]));
    // Also read as signed: 0xFE gives -2 units.
    SetAuxValue(fixed::FromUnits(static_cast<std::int8_t>(b[r::kAuxValue])));
    // The low four bits are the level (0 to 15) and bits 4 to 7 are single flags. For example,
    // 0x93 gives level 3 with inUse and marked set.
    const std::uint8_t flags = b[r::kFlags];
    level = flags & 0x0F;
    inUse = (flags >> 4) & 1;
    isBreakdownSheet = (flags >> 5) & 1;
    changed = (flags >> 6) & 1;
    marked = (flags >> 7) & 1;
    // The hidden bit was the vendor filter of the older program: no filter is
    // in force after an import, so every row shows.
    hidden = 0;
    CopyText(name, b, r::kName, r::kNameSize);
    CopyText(unit, b, r::kUnit, r::kUnitSize);
    budgetQuantity = legacy::NumberAt(b, r::kBudgetQuantity);
    budgetUnitPrice = legacy::NumberAt(b, r::kBudgetUnitPrice);
    budgetAmount = legacy::DoubleAt(b, r::kBudgetAmount);
    // Four 6-byte numbers each: quantities at offsets 106, 112, 118 and 124, unit prices at 130 to
    // 148.
    for (std::size_t e = 0; e < 4; ++e) {
        elementQuantity[e] = legacy::NumberAt(b, r::kElementQuantities + e * r::kNumberSize);
        SetElementUnitPrice(e, legacy::NumberAt(b, r::kElementUnitPrices + e * r::kNumberSize));
    }
    costRate = legacy::RateAt(b, r::kCostRate);
    standardQuantity = legacy::NumberAt(b, r::kStandardQuantity);
    standardUnitPrice = legacy::NumberAt(b, r::kStandardUnitPrice);
    standardAmount = legacy::DoubleAt(b, r::kStandardAmount);
    adjustRate = legacy::RateAt(b, r::kAdjustRate);
    submittedQuantity = legacy::NumberAt(b, r::kSubmittedQuantity);
    submittedUnitPrice = legacy::NumberAt(b, r::kSubmittedUnitPrice);
    submittedAmount = legacy::DoubleAt(b, r::kSubmittedAmount);
    breakdownQuantity = legacy::NumberAt(b, r::kBreakdownQuantity);
    CopyText(remark, b, r::kRemark, r::kRemarkSize);
    fixed amounts[kMaxLabourColumns];
    // Only the first `columns` entries are filled, from floats 4 bytes apart starting at offset
    // 229, and only that many are passed on.
    const int columns = std::min({LabourColumns(), r::kLabourColumns, kMaxLabourColumns});
    for (int c = 0; c < columns; ++c)
        amounts[c] = legacy::FloatAt(b, r::kLabourAmounts + static_cast<std::size_t>(c) * 4);
    SetLabourAmounts(amounts, columns);
}

// A missing file gives an empty, unnamed document and 1. A file that cannot be opened or has no
// valid header gives 0, with the rows already cleared and the header reset.
int KojiEstim::LoadLegacy(const std::filesystem::path& name, RowsRead* read)
{
    FD file(name);
    if (!file.Exists()) {
        Clear();
        fileName.clear();
        return 1;
    }

    changed = 0;
    // The pool is first brought up to at least kSpareRows rows.
    if (rows.Count < kSpareRows)
        GrowPool(kSpareRows - rows.Count);
    ClearRows();
    IndexIterator::Clear();
    SyncIdRange();

    // A file that is there but cannot be read is no empty estimate: a save
    // would put an empty one in its place.
    if (!file.OpenRead()) {
        header.Reset();
        return 0;
    }
    if (header.ReadLegacy(file) != 1) {
        file.Close();
        header.Reset();
        return 0;
    }
    legacy::LegacyRecord record;
    int records = 0;
    // Reading stops at 30000 records, at a short read, or when the pool cannot grow past the
    // record's id. Growing by kSpareRows whenever fewer than kSpareRows rows remain ahead keeps
    // the pool in front of the records.
    for (; records < legacy::kMaxRecords; ++records) {
        if (file.Read(record.bytes, sizeof record.bytes) != sizeof record.bytes)
            break;
        if (records + kSpareRows > rows.Count)
            GrowPool(kSpareRows);
        if (records >= rows.Count)
            break;
        Row(records)->FromLegacy(record);
    }
    if (read != nullptr) {
        // The file's records end with the file: bytes left behind the
        // records read are a cut record, a failed read or records beyond
        // what a document holds.
        struct stat info {};
        const long long size = ::fstat(file.Handle(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
        constexpr auto recordBytes = static_cast<long long>(legacy::kRecordBytes);
        // For example, 3 records read from a file of 696 + 3 x 249 + 100 bytes leave rest = 100.
        // That gives held = 3 + 1 = 4 and whole = false.
        const long long rest =
            std::max(0LL, size - static_cast<long long>(legacy::kHeaderBytes) - records * recordBytes);
        read->read = records;
        // The division rounds up, so any partial record counts as one held; the sum is capped at
        // INT_MAX.
        read->held = static_cast<int>(std::min<long long>(records + (rest + recordBytes - 1) / recordBytes, INT_MAX));
        read->whole = rest == 0;
    }
    NoteRowEdit();
    file.Close();
    return 1;
}
