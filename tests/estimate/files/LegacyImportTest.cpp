/*
 * Tests import of the older binary estimate format, which is a fixed-size header block followed by
 * fixed-size records. Bytes builds little-endian images of these blocks. HeaderBytes and
 * RecordBytes give a recognisable header and a minimal record. The tests feed them to
 * KojiInformation, to KojiEstim_Tag::FromLegacy and, through files in a temporary folder, to
 * KojiEstim::LoadLegacy and Load. The fixture replaces the FD system calls so that sleeps return
 * at once, and restores the earlier calls in TearDown. LoadLegacy only fills pool rows by record
 * index; Load also repairs links, recalculates and builds the view.
 */
#include "estimate/document/KojiEstim.h"
#include "estimate/document/KojiInformation.h"
#include "estimate/files/LegacyFormat.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/estimate/ViewReference.h"
#include "common/io/FD.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;
namespace legacy = sorvi::estimate::legacy;
namespace hdr = sorvi::estimate::legacy::header;
namespace rec = sorvi::estimate::legacy::record;

// A block of file bytes, filled field by field in little-endian order.
class Bytes {
public:
    // The block is zero-filled, so any field left unset reads as zero or as empty text.
    explicit Bytes(std::size_t size) : data_(size, '\0') {}

    // Bytes are written low first whatever the host's byte order. A negative value goes in as its
    // two's-complement pattern, so -1 becomes FF FF FF FF.
    Bytes& I32(std::size_t offset, std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            data_[offset + static_cast<std::size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xFF);
        return *this;
    }
    Bytes& I16(std::size_t offset, std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        data_[offset] = static_cast<char>(u & 0xFF);
        data_[offset + 1] = static_cast<char>(u >> 8);
        return *this;
    }
    Bytes& U8(std::size_t offset, std::uint8_t v)
    {
        data_[offset] = static_cast<char>(v);
        return *this;
    }
    // No NUL is added. A shorter text relies on the zero fill to end it, and a text that fills its
    // field has no terminator at all.
    Bytes& Text(std::size_t offset, std::string_view text)
    {
        std::memcpy(data_.data() + offset, text.data(), text.size());
        return *this;
    }
    // A 6-byte number: whole part, then ten-thousandths.
    Bytes& Number(std::size_t offset, std::int32_t whole, std::int16_t tenThousandths)
    {
        // Both parts are signed and written as given: (12, 5000) stands for 12.5, and (-3, -5000)
        // for -3.5.
        return I32(offset, whole).I16(offset + 4, tenThousandths);
    }
    Bytes& Double(std::size_t offset, double v)
    {
        // The IEEE-754 bit pattern is split: the low 32 bits go at offset and the high 32 bits at
        // offset + 4.
        const auto u = std::bit_cast<std::uint64_t>(v);
        return I32(offset, static_cast<std::int32_t>(u & 0xFFFFFFFFu))
            .I32(offset + 4, static_cast<std::int32_t>(u >> 32));
    }
    Bytes& Float(std::size_t offset, float v) { return I32(offset, std::bit_cast<std::int32_t>(v)); }

    const std::string& str() const { return data_; }

private:
    std::string data_;
};

// Version 103 is the highest that the reader accepts. The mark text is what makes the header
// recognisable.
Bytes HeaderBytes(std::int32_t version = 103)
{
    Bytes b(legacy::kHeaderBytes);
    b.I32(hdr::kVersion, version).Text(hdr::kMarkText, "Sorvi.Data");
    return b;
}

Bytes RecordBytes(std::int32_t parent, std::int32_t sequence, std::uint8_t kindIndex, std::uint8_t flags,
                  std::string_view name)
{
    Bytes b(legacy::kRecordBytes);
    b.I32(rec::kParent, parent).I32(rec::kSequence, sequence).U8(rec::kKindIndex, kindIndex).U8(rec::kFlags, flags);
    b.Text(rec::kName, name);
    return b;
}

// Only the first sizeof r.bytes bytes of the image are copied into the record.
legacy::LegacyRecord ToRecord(const Bytes& b)
{
    legacy::LegacyRecord r;
    std::memcpy(r.bytes, b.str().data(), sizeof r.bytes);
    return r;
}

legacy::LegacyHeader ToHeader(const Bytes& b)
{
    legacy::LegacyHeader h;
    std::memcpy(h.bytes, b.str().data(), sizeof h.bytes);
    return h;
}

// Flag bit for a record in use. The low nibble of the same byte holds the level, so kInUse | 1 is
// an in-use row at level 1.
constexpr std::uint8_t kInUse = 0x10;

class LegacyImportTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        sorvi::io::FdSystem calls;
        // With a no-op sleep, any wait that the FD layer asks for costs no time in tests.
        calls.sleep = [](std::chrono::milliseconds) {};
        previous_ = sorvi::io::SetFdSystem(std::move(calls));
    }
    void TearDown() override
    {
        sorvi::io::SetFdSystem(previous_);
        EstimateTest::TearDown();
    }
    std::filesystem::path Write(const std::string& name, const std::string& bytes)
    {
        const auto path = folder_ / name;
        sorvi::test::WriteWholeFile(path, bytes);
        return path;
    }
    sorvi::test::TempFolder folder_{"legacy"};
    // Members are built in declaration order, so folder_ exists before its path is put into
    // SORVIMAX_HOME.
    sorvi::test::ScopedEnv home_{"SORVIMAX_HOME", folder_.Path().c_str()};
    sorvi::io::FdSystem previous_;
};

TEST_F(LegacyImportTest, HeaderFieldsAreConverted)
{
    Bytes b = HeaderBytes();
    b.Text(hdr::kEstimateNo, "E-0001").Text(hdr::kProjectName, "本社ビル改修"_sj).Text(hdr::kSite, "Site");
    b.Text(hdr::kCustomer, "Customer").Text(hdr::kPaymentTerms, "Terms").Text(hdr::kNotes[0], "N1");
    b.Text(hdr::kNotes[2], "N3").Text(hdr::kValidity, "30 days");
    // Dates are packed as year, month and day in falling byte order: 0x07D30401 is 2003, month 4,
    // day 1.
    b.I32(hdr::kPeriodStart, 0x07D30401).I32(hdr::kPeriodEnd, 0x07D30C1F).I32(hdr::kSubmissionDate, 0x07D3030F);
    // Rates are stored in hundredths of a percent: 8050 is 80.5 %, which is fixed(805000).
    b.I32(hdr::kCostRate, 8050).I32(hdr::kAdjustRate, 9500).I32(hdr::kPriorityMode, 1);
    b.I32(hdr::kLastInputScreen, 3).I32(hdr::kTaxRate, 550);
    // Doubles become ten-thousandths: 61728.35 becomes 617283500.
    b.Double(hdr::kSubmittedTotal, 1234567.0).Double(hdr::kSubmittedTax, 61728.35);
    b.Double(hdr::kStandardTotal, 1500000.5).Double(hdr::kStandardTax, 0.0);
    b.Double(hdr::kBudgetTotal, 1000000.0).Double(hdr::kBudgetTax, 50000.0);

    KojiInformation h;
    h.Reset();
    // Writing a stale value after Reset shows that FromLegacy clears fields that the legacy header
    // cannot fill.
    std::strcpy(h.customer2, "stale");
    h.FromLegacy(ToHeader(b));
    EXPECT_STREQ(h.estimateNo, "E-0001");
    EXPECT_STREQ(h.projectName, "本社ビル改修"_sj);
    EXPECT_STREQ(h.site, "Site");
    EXPECT_STREQ(h.customer, "Customer");
    EXPECT_STREQ(h.paymentTerms, "Terms");
    EXPECT_STREQ(h.notes[0], "N1");
    EXPECT_STREQ(h.notes[1], "");
    EXPECT_STREQ(h.notes[2], "N3");
    EXPECT_STREQ(h.validity, "30 days");
    EXPECT_EQ(h.periodStart, (sorvi::date::PackedDate{1, 4, 2003}));
    EXPECT_EQ(h.periodEnd, (sorvi::date::PackedDate{31, 12, 2003}));
    EXPECT_EQ(h.submissionDate, (sorvi::date::PackedDate{15, 3, 2003}));
    EXPECT_EQ(h.costRate, fixed(805000));   // 80.5 %
    EXPECT_EQ(h.adjustRate, fixed(950000)); // 95 %
    EXPECT_EQ(h.priorityMode, 1);
    EXPECT_EQ(h.lastInputScreen, 3);
    EXPECT_EQ(h.taxRate, 5); // 5.5 % cut to a whole percent
    EXPECT_EQ(h.submittedTotal, fixed(12345670000));
    EXPECT_EQ(h.submittedTax, fixed(617283500));
    EXPECT_EQ(h.standardTotal, fixed(15000005000));
    EXPECT_EQ(h.budgetTotal, fixed(10000000000));
    EXPECT_EQ(h.budgetTax, fixed(500000000));
    // What the legacy header does not hold keeps its reset value.
    EXPECT_STREQ(h.customer2, "");
    EXPECT_STREQ(h.honorific, "");
    EXPECT_STREQ(h.personInCharge, "");
    EXPECT_STREQ(h.estimateClass, "");
    EXPECT_EQ(h.rowCount, 0);
    EXPECT_EQ(h.hasTaxRow, 0);
}

TEST_F(LegacyImportTest, OnlyTheMarkAndAVersionUpTo103AreRecognised)
{
    struct Case {
        std::string bytes;
        int expected;
    };
    Bytes longMark = HeaderBytes();
    longMark.Text(hdr::kMarkText, "Sorvi.Data2");
    Bytes otherMark = HeaderBytes();
    otherMark.Text(hdr::kMarkText, "sorvi.data");
    // Kept whole so that a copy one byte short of a full header can be cut from it.
    const std::string whole = HeaderBytes(103).str();
    const std::vector<Case> cases = {
        {HeaderBytes(103).str(), 1},
        {HeaderBytes(0).str(), 1},
        {HeaderBytes(-5).str(), 1}, // a signed comparison
        {HeaderBytes(104).str(), 0},
        {HeaderBytes(0x7FFFFFFF).str(), 0},
        {longMark.str(), 0},
        {otherMark.str(), 0},
        {whole.substr(0, legacy::kHeaderBytes - 1), 0}, // one byte short
        {"", 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto path = Write("case" + std::to_string(i) + ".dat", cases[i].bytes);
        FD file(path);
        ASSERT_TRUE(file.OpenRead());
        KojiInformation h;
        h.Reset();
        // A failed read must leave the header as it was. A successful one replaces it, and this
        // header has no project name.
        std::strcpy(h.projectName, "untouched");
        EXPECT_EQ(h.ReadLegacy(file), cases[i].expected) << i;
        EXPECT_STREQ(h.projectName, cases[i].expected == 1 ? "" : "untouched") << i;
    }
}

TEST_F(LegacyImportTest, HeaderCheckOfAFileTellsALegacyFile)
{
    Bytes b = HeaderBytes();
    b.Text(hdr::kProjectName, "Old project");
    KojiInformation h;
    // Read tells the legacy format by its header and fills the fields. An unrecognised file comes
    // back as kUnknownFile with the header cleared.
    EXPECT_EQ(h.Read(Write("old.dat", b.str())), KojiInformation::kLegacyFile);
    EXPECT_STREQ(h.projectName, "Old project");
    EXPECT_EQ(h.Read(Write("new.dat", HeaderBytes(104).str())), KojiInformation::kUnknownFile);
    EXPECT_STREQ(h.projectName, "");
}

TEST_F(LegacyImportTest, RecordFlagsKindsAndNumbersAreConverted)
{
    Bytes b = RecordBytes(7, 3, 1, 0x12, "Item");
    // An auxiliary byte of 0xFD is the signed value -3, which gives a whole -3, that is
    // fixed(-30000). The hidden bits are all set but must not be carried over.
    b.I32(rec::kChildCount, 2).U8(rec::kAuxValue, 0xFD).U8(rec::kHiddenFlags, 0xFF);
    b.Text(rec::kUnit, "m2").Text(rec::kRemark, "Remark");
    b.Number(rec::kBudgetQuantity, 12, 5000).Number(rec::kBudgetUnitPrice, 1000, 0).Double(rec::kBudgetAmount, 12500.0);
    b.Number(rec::kStandardQuantity, 12, 0).Number(rec::kStandardUnitPrice, -3, -5000);
    b.Double(rec::kStandardAmount, -0.00005);
    // The two parts are combined without limiting the fraction to under 10000. So 32767
    // ten-thousandths is simply added to 2147483647 whole units.
    b.Number(rec::kSubmittedQuantity, 0, 1).Number(rec::kSubmittedUnitPrice, 2147483647, 32767);
    b.Double(rec::kSubmittedAmount, 99.99);
    b.Number(rec::kBreakdownQuantity, 10, 0);
    b.I32(rec::kCostRate, 8050).I32(rec::kAdjustRate, 10000);
    // Each element number takes 6 bytes. The unit prices are 100 plus e ten-thousandths, which
    // gives fixed(1000000 + e).
    for (std::size_t e = 0; e < 4; ++e) {
        b.Number(rec::kElementQuantities + 6 * e, static_cast<std::int32_t>(e + 1), 0);
        b.Number(rec::kElementUnitPrices + 6 * e, 100, static_cast<std::int16_t>(e));
    }
    // The legacy file holds 5 labour floats, 4 bytes each. Columns beyond those must come out as
    // zero.
    for (std::size_t c = 0; c < 5; ++c)
        b.Float(rec::kLabourAmounts + 4 * c, 1.5f * static_cast<float>(c + 1));

    KojiEstim_Tag row;
    // The stale texts show that fields with no legacy counterpart are cleared.
    row.name2.SetCut("stale");
    std::strcpy(row.itemCode, "stale");
    row.FromLegacy(ToRecord(b));
    EXPECT_EQ(row.parentId, 7);
    EXPECT_EQ(row.sequence, 3);
    EXPECT_EQ(row.childCount, 2);
    EXPECT_EQ(row.kind, RowSubtotal);
    EXPECT_EQ(row.AuxValue(), fixed(-30000));
    // 0x12: level 2, in use; not a sheet, not changed, not marked.
    EXPECT_EQ(row.level, 2);
    EXPECT_EQ(row.inUse, 1);
    EXPECT_EQ(row.isBreakdownSheet, 0);
    EXPECT_EQ(row.changed, 0);
    EXPECT_EQ(row.marked, 0);
    EXPECT_EQ(row.hidden, 0); // the hidden bit is not taken over
    EXPECT_STREQ(row.name, "Item");
    EXPECT_STREQ(row.unit, "m2");
    EXPECT_STREQ(row.remark, "Remark");
    EXPECT_STREQ(row.name2, "");                  // the legacy format has no second name
    EXPECT_STREQ(row.itemCode, "");               // nor codes
    EXPECT_EQ(row.budgetQuantity, fixed(125000)); // 12.5
    EXPECT_EQ(row.budgetUnitPrice, fixed(10000000));
    EXPECT_EQ(row.budgetAmount, fixed(125000000));
    EXPECT_EQ(row.standardQuantity, fixed(120000)); // 12
    EXPECT_EQ(row.standardUnitPrice, fixed(-35000));
    EXPECT_EQ(row.standardAmount, fixed(0)); // -0.5 ten-thousandths rounds to even
    EXPECT_EQ(row.submittedQuantity, fixed(1));
    EXPECT_EQ(row.submittedUnitPrice, fixed(2147483647LL * 10000 + 32767));
    EXPECT_EQ(row.submittedAmount, fixed(999900));
    EXPECT_EQ(row.breakdownQuantity, fixed(100000));
    EXPECT_EQ(row.costRate, fixed(805000));
    EXPECT_EQ(row.adjustRate, fixed(1000000));
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(row.elementQuantity[e], fixed((e + 1) * 10000));
        EXPECT_EQ(row.ElementUnitPrice(e), fixed(1000000 + e));
    }
    ASSERT_NE(row.labourAmounts, nullptr);
    for (int c = 0; c < KojiEstim_Tag::LabourColumns(); ++c)
        EXPECT_EQ(row.labourAmounts[c], fixed(c < 5 ? 15000 * (c + 1) : 0)) << c;

    // Every flag bit, and a level in the low nibble.
    row.FromLegacy(ToRecord(RecordBytes(-1, 0, 0, 0xF5, "")));
    EXPECT_EQ(row.level, 5);
    EXPECT_EQ(row.inUse, 1);
    EXPECT_EQ(row.isBreakdownSheet, 1);
    EXPECT_EQ(row.changed, 1);
    EXPECT_EQ(row.marked, 1);
    EXPECT_EQ(row.parentId, -1);
}

TEST_F(LegacyImportTest, KindIndexesMapToTheCurrentKindsAndStrangersBecomeComments)
{
    // Indexes 0 to 5 map to kinds. Any other index, including 6 and values with the top bit set,
    // falls back to a comment.
    const std::vector<std::pair<std::uint8_t, int>> cases = {
        {0, RowItem}, {1, RowSubtotal}, {2, RowTotal},      {3, RowComment},    {4, RowDiscount},
        {5, RowTax},  {6, RowComment},  {0x7F, RowComment}, {0xFF, RowComment}, {0x80, RowComment},
    };
    for (const auto& [index, kind] : cases) {
        KojiEstim_Tag row;
        row.FromLegacy(ToRecord(RecordBytes(-1, 0, index, kInUse, "x")));
        EXPECT_EQ(row.kind, kind) << int(index);
    }
}

TEST_F(LegacyImportTest, NumbersThatAreNoNumberOrTooBigBecomeZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 9e14 becomes 9e18 ten-thousandths, which still fits in 64 bits, while -1e16 would need -1e20
    // and so gives zero. -1.23456 is -12345.6 units and rounds to -12346.
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
        {1e300, 0},
        {-1e16, 0},
        {9e14, 9000000000000000000},
        {0.00004, 0},
        {-1.23456, -12346},
        {123.45678, 1234568},
    };
    for (const auto& [value, expected] : cases) {
        Bytes b = RecordBytes(-1, 0, 0, kInUse, "");
        // The float copy is written as well, but only the budget amount is checked in this loop.
        b.Double(rec::kBudgetAmount, value).Float(rec::kLabourAmounts, static_cast<float>(value));
        KojiEstim_Tag row;
        row.FromLegacy(ToRecord(b));
        EXPECT_EQ(row.budgetAmount, fixed(expected)) << value;
    }
    Bytes b = RecordBytes(-1, 0, 0, kInUse, "");
    // A float NaN and 3.0e38 become zero, since 3.0e38 is far beyond what ten-thousandths can hold
    // in 64 bits.
    b.Float(rec::kLabourAmounts, std::numeric_limits<float>::quiet_NaN()).Float(rec::kLabourAmounts + 4, 3.0e38f);
    b.Float(rec::kLabourAmounts + 8, -2.25f);
    KojiEstim_Tag row;
    row.FromLegacy(ToRecord(b));
    EXPECT_EQ(row.labourAmounts[0], fixed(0));
    EXPECT_EQ(row.labourAmounts[1], fixed(0));
    EXPECT_EQ(row.labourAmounts[2], fixed(-22500));
}

TEST_F(LegacyImportTest, TextsStopAtTheirNulAndAreCutToTheirFieldWithoutSplittingACharacter)
{
    // A name filling all 61 bytes with no NUL: 60 are kept, and the last
    // character would be split, so it goes.
    std::string name(59, 'a');
    name += "\x82\xA0"; // a double-byte character at bytes 59 and 60
    Bytes b = RecordBytes(-1, 0, 0, kInUse, name);
    b.Text(rec::kUnit, "ABCDE"); // 5 bytes, no NUL: fits the wider unit field
    // The remark holds a NUL after "ab", and the text stops there even though more bytes follow.
    b.Text(rec::kRemark, std::string("ab\0cd", 5));
    KojiEstim_Tag row;
    row.FromLegacy(ToRecord(b));
    EXPECT_EQ(std::string(row.name), std::string(59, 'a'));
    EXPECT_STREQ(row.unit, "ABCDE");
    EXPECT_STREQ(row.remark, "ab");
}

TEST_F(LegacyImportTest, LoadReadsEveryWholeRecordIntoThePoolRowOfItsIndex)
{
    Bytes header = HeaderBytes(101);
    header.Text(hdr::kProjectName, "Old").I32(hdr::kCostRate, 7500);
    std::string file = header.str();
    file += RecordBytes(-1, 0, 0, kInUse, "Top").str();
    Bytes child = RecordBytes(0, 0, 0, kInUse | 1, "Child");
    child.Number(rec::kBudgetQuantity, 12, 5000).Number(rec::kBudgetUnitPrice, 1000, 0);
    file += child.str();
    file += RecordBytes(0, 1, 3, kInUse | 1, "Comment").str();
    // A record that is not in use is still read into its pool row, so row ids keep matching record
    // indexes.
    file += RecordBytes(0, 2, 0, 0x01, "Free").str();             // not in use
    file += RecordBytes(3, 0, 0, kInUse | 2, "Under free").str(); // its parent is free
    file += RecordBytes(-1, 1, 0, kInUse, "Second").str();
    // 100 bytes is less than a record, so this tail is not read as a row.
    file += std::string(100, '\x11'); // a short last record ends the reading

    KojiEstim doc;
    doc.Clear();
    // This earlier content must be gone after the load.
    doc.BuildChildOrder(-1, 1);
    doc.NewRow(0, -1, RowItem, 0); // earlier content goes
    ASSERT_EQ(doc.LoadLegacy(Write("old.dat", file)), 1);
    EXPECT_STREQ(doc.header.projectName, "Old");
    EXPECT_EQ(doc.header.costRate, fixed(750000));
    EXPECT_EQ(doc.changed, 0);
    EXPECT_EQ(doc.Used, 0); // the view is left for the caller to build
    EXPECT_GE(doc.RowCount(), 100);

    const char* names[] = {"Top", "Child", "Comment", "Free", "Under free", "Second"};
    for (int id = 0; id < 6; ++id)
        EXPECT_STREQ(doc.Row(id)->name, names[id]) << id;
    for (int id = 6; id < doc.RowCount(); ++id)
        ASSERT_EQ(doc.Row(id)->inUse, 0) << id;
    EXPECT_EQ(doc.Row(1)->budgetQuantity, fixed(125000));
    EXPECT_EQ(doc.Row(2)->kind, RowComment);

    // What the loader does next: the links are repaired and the view built.
    doc.RepairLinks();
    doc.BuildFullOrder();
    std::vector<int> view(doc.Items, doc.Items + doc.Used);
    EXPECT_EQ(view, (std::vector<int>{0, 5, 1, 2}));
    EXPECT_EQ(doc.Row(0)->childCount, 2);
    EXPECT_EQ(doc.Row(4)->inUse, 0);
}

TEST_F(LegacyImportTest, TheRecordsReadShowInTheNextFullOrder)
{
    // The top-level records are written out of sequence order: B has sequence 0 but comes second
    // in the file.
    const std::string file = HeaderBytes().str() + RecordBytes(-1, 1, 0, kInUse, "A").str() +
                             RecordBytes(-1, 0, 0, kInUse, "B").str() + RecordBytes(0, 0, 0, kInUse | 1, "C").str();
    KojiEstim doc;
    doc.Clear();
    sorvi::estimate::test::ExpectEditShowsInFullOrder(doc,
                                                      [&] { ASSERT_EQ(doc.LoadLegacy(Write("few.dat", file)), 1); });
    EXPECT_EQ(std::vector<int>(doc.Items, doc.Items + doc.Used), (std::vector<int>{1, 0, 2}));
}

TEST_F(LegacyImportTest, ThePoolGrowsAheadOfTheRecords)
{
    std::string file = HeaderBytes().str();
    // 150 records leave a pool of 300 rows, with rows from 150 on not in use.
    for (int i = 0; i < 150; ++i)
        file += RecordBytes(-1, i, 0, kInUse, "R" + std::to_string(i)).str();
    KojiEstim doc;
    doc.Clear();
    ASSERT_EQ(doc.LoadLegacy(Write("many.dat", file)), 1);
    EXPECT_EQ(doc.RowCount(), 300);
    EXPECT_STREQ(doc.Row(149)->name, "R149");
    EXPECT_EQ(doc.Row(149)->inUse, 1);
    EXPECT_EQ(doc.Row(150)->inUse, 0);
}

TEST_F(LegacyImportTest, AMissingFileIsANewEstimateButAnUnreadableOrStrangeOneFails)
{
    KojiEstim doc;
    doc.Clear();
    doc.BuildChildOrder(-1, 1);
    doc.fileName = "before";
    // A missing file loads as an empty estimate and clears the previous file name.
    EXPECT_EQ(doc.LoadLegacy(folder_ / "missing.dat"), 1);
    EXPECT_EQ(doc.fileName, "");
    for (int id = 0; id < doc.RowCount(); ++id)
        ASSERT_EQ(doc.Row(id)->inUse, 0) << id;

    // A newer version: refused, the document empty.
    doc.BuildChildOrder(-1, 1);
    // A row and a project name are set so the test can see that the refused load clears them.
    ASSERT_GE(doc.NewRow(0, -1, RowItem, 0), 0);
    std::strcpy(doc.header.projectName, "before");
    const auto newer = Write("newer.dat", HeaderBytes(104).str() + RecordBytes(-1, 0, 0, kInUse, "R").str());
    EXPECT_EQ(doc.LoadLegacy(newer), 0);
    EXPECT_STREQ(doc.header.projectName, "");
    for (int id = 0; id < doc.RowCount(); ++id)
        ASSERT_EQ(doc.Row(id)->inUse, 0) << id;

    // A file that is there but that another handle keeps to itself cannot
    // be opened: the load fails instead of giving an empty estimate that a
    // save would write over the file.
    const auto held = Write("held.dat", HeaderBytes().str() + RecordBytes(-1, 0, 0, kInUse, "R").str());
    FD holder(held);
    ASSERT_TRUE(holder.Open(FD::AccessRead | FD::AccessWrite, 0, FD::ExistingOnly, false));
    EXPECT_EQ(doc.LoadLegacy(held), 0);
    EXPECT_EQ(doc.Row(0)->inUse, 0);
    holder.Close();
    EXPECT_EQ(doc.LoadLegacy(held), 1);
    EXPECT_STREQ(doc.Row(0)->name, "R");
}

TEST_F(LegacyImportTest, LoadingALegacyFileGivesARepairedRecalculatedDocument)
{
    Bytes header = HeaderBytes();
    // The stored budget total of 999 is meant to be replaced by the recalculated one.
    header.Text(hdr::kProjectName, "Old").I32(hdr::kTaxRate, 500).Double(hdr::kBudgetTotal, 999.0);
    std::string file = header.str();
    file += RecordBytes(-1, 0, 0, kInUse, "Top").str();
    Bytes child = RecordBytes(0, 0, 0, kInUse | 1, "Child");
    child.Number(rec::kBudgetQuantity, 12, 5000).Number(rec::kBudgetUnitPrice, 1000, 0);
    child.Number(rec::kStandardQuantity, 12, 5000).Number(rec::kStandardUnitPrice, 1250, 0);
    child.Number(rec::kSubmittedQuantity, 12, 5000).Number(rec::kSubmittedUnitPrice, 1250, 0);
    file += child.str();
    // Record 7 does not exist, so Load must drop this row when it repairs the links.
    file += RecordBytes(7, 0, 0, kInUse | 1, "Orphan").str(); // its parent record is not in use
    const auto path = Write("old.dat", file);

    KojiEstim doc;
    ASSERT_EQ(doc.Load(path), 1);
    EXPECT_EQ(doc.fileName, path.string());
    EXPECT_EQ(doc.changed, 0);
    EXPECT_STREQ(doc.header.projectName, "Old");
    // Row 1's budget is 12.5 x 1,000 = 12,500 (fixed(125000000)), and its standard amount is 12.5
    // x 1,250 = 15,625. Row 0 carries the same budget as its only child.
    EXPECT_EQ(doc.Row(1)->budgetAmount, fixed(125000000)); // 12.5 x 1,000
    EXPECT_EQ(doc.Row(1)->standardAmount, fixed(156250000));
    EXPECT_EQ(doc.Row(0)->budgetAmount, fixed(125000000));
    EXPECT_EQ(doc.Row(0)->childCount, 1);
    EXPECT_EQ(doc.Row(2)->inUse, 0);
    EXPECT_EQ(doc.header.budgetTotal, fixed(125000000)); // recalculated, not the stored 999
    EXPECT_EQ(std::vector<int>(doc.Items, doc.Items + doc.Used), (std::vector<int>{0, 1}));

    // A newer version is no estimate file.
    EXPECT_EQ(doc.Load(Write("newer.dat", HeaderBytes(104).str() + RecordBytes(-1, 0, 0, kInUse, "R").str())), 0);
}

TEST_F(LegacyImportTest, ALegacyFileReadInPartIsReportedAndKeepsNoName)
{
    // Message boxes shown while loading are recorded, so the test can count the reports.
    sorvi::platform::ScopedRecordingServices services;
    std::string records;
    for (int i = 0; i < 3; ++i)
        records += RecordBytes(-1, i, 0, kInUse, "R" + std::to_string(i)).str();
    const std::string whole = HeaderBytes().str() + records;
    KojiEstim doc;

    // A whole file loads under its name without a word.
    const auto path = Write("whole.dat", whole);
    ASSERT_EQ(doc.Load(path), 1);
    EXPECT_EQ(services.boxes->Count(), 0u);
    EXPECT_EQ(doc.fileName, path.string());

    // A last record cut short.
    const auto cut = Write("cut.dat", whole + std::string(100, '\x11'));
    ASSERT_EQ(doc.Load(cut), 1);
    sorvi::estimate::test::ExpectLoadedInPart(*services.boxes, doc, 4, 3);

    // A read that fails from the second record on is no end of the file.
    sorvi::io::FdSystem calls;
    calls.sleep = [](std::chrono::milliseconds) {};
    // The read fails with EIO once the file position reaches the second record, so only the header
    // and one record can be read.
    calls.read = [](int fd, void* buffer, std::size_t n) -> ssize_t {
        if (::lseek(fd, 0, SEEK_CUR) >= static_cast<off_t>(legacy::kHeaderBytes + legacy::kRecordBytes)) {
            errno = EIO;
            return -1;
        }
        return ::read(fd, buffer, n);
    };
    sorvi::io::SetFdSystem(std::move(calls));
    ASSERT_EQ(doc.Load(path), 1);
    sorvi::estimate::test::ExpectLoadedInPart(*services.boxes, doc, 3, 1);
    // A load that is read only in part must not write anything back to the file.
    EXPECT_EQ(sorvi::test::ReadWholeFile(path), whole);
}

} // namespace
