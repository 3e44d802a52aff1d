#include "tests/support/CookieFile.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "common/clipboard/ClipboardStream.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/MessageLine.h"
#include "common/io/MemoryStream.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using sorvi::estimate::test::EstimateTest;
using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;

// A row line of the file with the given level, kind and name; every other
// field empty or 0 (the default rates 80 and 100, five labour-rate columns).
std::string RowLine(int level, int kind, const std::string& name)
{
    std::string line = std::to_string(level) + "\t0\t" + std::to_string(kind) + "\t" + name + "\t\t\t";
    line += "\t0\t0\t0\t80\t0\t0\t0\t100\t0\t0\t0\t0\t0\t\t\t\t\t0";
    for (int i = 0; i < 8 + 5; ++i)
        line += "\t0";
    return line;
}

// The file text: the mark, a header that counts storedRows rows and the
// given lines, CR LF ended.
std::string EstimateText(const std::vector<std::string>& lines, int storedRows = 0)
{
    KojiInformation header;
    header.rowCount = storedRows;
    std::string content = "QzDat300\r\n" + header.Write() + "\r\n";
    for (const std::string& line : lines)
        content += line + "\r\n";
    return content;
}

// n row lines of level 0, named r0, r1, ...
std::vector<std::string> NumberedRows(int n)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        lines.push_back(RowLine(0, 4, "r" + std::to_string(i)));
    return lines;
}

class EstimateFileTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        tree.Reset();
    }
    fs::path Path(const std::string& name) const { return folder / name; }
    // The live children of a row (-1 the level-0 rows) in sibling order.
    std::vector<int> Children(int parent)
    {
        doc.BuildChildOrder(parent, 1);
        return std::vector<int>(doc.Items, doc.Items + doc.Used);
    }
    std::string Name(int id) const { return doc.Row(id)->name.c_str(); }
    std::vector<std::string> Names(const std::vector<int>& ids) const
    {
        std::vector<std::string> names;
        for (int id : ids)
            names.push_back(Name(id));
        return names;
    }
    // A file of the mark, an empty header and the given lines, CR LF ended.
    fs::path WriteEstimate(const std::string& name, const std::vector<std::string>& lines, int storedRows = 0)
    {
        WriteWholeFile(Path(name), EstimateText(lines, storedRows));
        return Path(name);
    }
    void ExpectReadInPart(int held, int read)
    {
        sorvi::estimate::test::ExpectLoadedInPart(*services.boxes, doc, held, read);
    }

    sorvi::test::TempFolder folder{"sorvi-estimate-file"};
    sorvi::platform::ScopedRecordingServices services;
    sorvi::estimate::RecordingMessageLine messages;
    KojiEstim doc{&messages};
    TreeBuilder tree{doc};
};

TEST_F(EstimateFileTest, AFixtureLoadsAndSavesToTheSameBytes)
{
    const fs::path fixture = fs::path(SORVI_TEST_DATA_DIR) / "fixtures" / "Sample.qzDat";
    const std::string original = ReadWholeFile(fixture);
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(doc.Load(fixture), 1);
    EXPECT_EQ(doc.fileName, fixture.string());
    EXPECT_EQ(doc.changed, 0);
    EXPECT_EQ(messages.events.front(), "データ読込中..."_sj);
    EXPECT_EQ(messages.events.back(), "");

    ASSERT_EQ(doc.Save(Path("copy.qzDat")), 1);
    EXPECT_EQ(ReadWholeFile(Path("copy.qzDat")), original);
    EXPECT_EQ(doc.fileName, Path("copy.qzDat").string());
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(EstimateFileTest, AHeaderOnlyFileIsAnEstimateWithoutRows)
{
    const fs::path path = WriteEstimate("empty.qzDat", {});
    const std::string original = ReadWholeFile(path);
    ASSERT_EQ(doc.Load(path), 1);
    EXPECT_EQ(doc.UsedRowCount(), 0);
    ASSERT_EQ(doc.Save(path), 1);
    EXPECT_EQ(ReadWholeFile(path), original);
}

// A load grows the pool of a new document at once for the rows the header
// announces, to the size that keeping 100 spare rows ahead of each row read
// gives; a header that announces more rows than the file holds leaves the
// pool that much larger, never beyond the document's limit.
TEST_F(EstimateFileTest, LoadingGrowsThePoolForTheRowsTheHeaderAnnounces)
{
    struct Case {
        int announced;
        int rows;
        int pool;
    };
    const Case cases[] = {{0, 0, 100},   {250, 250, 400}, {300, 300, 400}, {301, 301, 500},
                          {0, 250, 400}, {-7, 3, 200},    {5000, 3, 5100}, {99999, 3, KojiEstim::kMaxRows}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.announced << " announced, " << c.rows << " rows");
        KojiInformation header;
        header.rowCount = c.announced;
        std::string content = "QzDat300\r\n" + header.Write() + "\r\n";
        for (int i = 0; i < c.rows; ++i)
            content += RowLine(0, 0, "R" + std::to_string(i)) + "\r\n";
        WriteWholeFile(Path("announced.qzDat"), content);

        KojiEstim fresh;
        ASSERT_EQ(fresh.Load(Path("announced.qzDat")), 1);
        EXPECT_EQ(fresh.RowCount(), c.pool);
        EXPECT_EQ(fresh.UsedRowCount(), c.rows);
        for (int i = 0; i < c.rows; ++i)
            ASSERT_EQ(fresh.Row(i)->name, "R" + std::to_string(i));
    }
}

TEST_F(EstimateFileTest, RowsHangUnderTheRowBeforeThemOneLevelUp)
{
    // Levels 0, 1, 2, 1, 0; then a line two levels deeper is dropped and the
    // next level-1 line hangs under the level-0 row again.
    const fs::path path =
        WriteEstimate("tree.qzDat", {RowLine(0, 0, "A"), RowLine(1, 0, "A1"), RowLine(2, 0, "A1a"), RowLine(1, 0, "A2"),
                                     RowLine(0, 0, "B"), RowLine(2, 0, "lost"), RowLine(1, 0, "B1")});
    ASSERT_EQ(doc.Load(path), 1);
    const std::vector<int> top = Children(-1);
    ASSERT_EQ(Names(top), (std::vector<std::string>{"A", "B"}));
    const std::vector<int> underA = Children(top[0]);
    EXPECT_EQ(Names(underA), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(Names(Children(underA[0])), (std::vector<std::string>{"A1a"}));
    EXPECT_EQ(doc.Row(underA[0])->childCount, 1);
    EXPECT_EQ(Names(Children(top[1])), (std::vector<std::string>{"B1"}));
    EXPECT_EQ(doc.UsedRowCount(), 6);
}

TEST_F(EstimateFileTest, DamagedLinesAreSkippedOneByOneAndAnyOtherLineEndsTheRows)
{
    ItemParent_Tag record;
    std::strcpy(record.code, "X");
    std::strcpy(record.name, "Named");
    std::string kindSeven = RowLine(0, 7, "kind7");
    std::string levelEight = RowLine(8, 0, "level8");
    const fs::path path = WriteEstimate("damaged.qzDat", {RowLine(0, 0, "A"), kindSeven, levelEight, RowLine(0, 0, "B"),
                                                          record.FormatLine(), RowLine(0, 0, "after names")});
    ASSERT_EQ(doc.Load(path), 1);
    EXPECT_EQ(Names(Children(-1)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(doc.itemParents.Find("X"), 0);

    // An empty line ends the rows; rows and item names after it are not read.
    const fs::path cut = WriteEstimate("cut.qzDat", {RowLine(0, 0, "A"), "", RowLine(0, 0, "B"), record.FormatLine()});
    ASSERT_EQ(doc.Load(cut), 1);
    EXPECT_EQ(Names(Children(-1)), (std::vector<std::string>{"A"}));
    EXPECT_EQ(doc.itemParents.Find("X"), -1);

    // A NUL ends the text.
    WriteWholeFile(Path("nul.qzDat"), "QzDat300\r\n" + KojiInformation().Write() + "\r\n" + RowLine(0, 0, "A") +
                                          "\r\n" + std::string(1, '\0') + RowLine(0, 0, "B") + "\r\n");
    ASSERT_EQ(doc.Load(Path("nul.qzDat")), 1);
    EXPECT_EQ(Names(Children(-1)), (std::vector<std::string>{"A"}));
}

TEST_F(EstimateFileTest, LongRowLinesAreReadWholeAndOverLongOnesSkipped)
{
    // A row line of 3000 bytes (the name is cut to its field), then one far
    // beyond any row line: the rows after both still load, and so do the
    // item names.
    std::string longLine = RowLine(0, 0, std::string(3000, 'n'));
    std::string hugeLine = RowLine(0, 0, std::string(KojiEstim::kMaxFileLine + 10, 'h'));
    ItemParent_Tag record;
    std::strcpy(record.code, "X");
    const fs::path path =
        WriteEstimate("long.qzDat", {RowLine(0, 0, "A"), longLine, hugeLine, RowLine(0, 0, "B"), record.FormatLine()});
    ASSERT_EQ(doc.Load(path), 1);
    EXPECT_EQ(Names(Children(-1)), (std::vector<std::string>{"A", std::string(60, 'n'), "B"}));
    EXPECT_EQ(doc.itemParents.Find("X"), 0);
}

TEST_F(EstimateFileTest, ARowWhoseItemPathCodeNamesNoRecordLosesIt)
{
    ItemParent_Tag record;
    std::strcpy(record.code, "A-1");
    std::string named = RowLine(0, 0, "named");
    std::string orphan = RowLine(0, 0, "orphan");
    KojiEstim_Tag row;
    ASSERT_EQ(row.ParseLine(named), 1);
    row.itemPathCode.SetCut("A-1");
    named = row.FormatLine();
    ASSERT_EQ(row.ParseLine(orphan), 1);
    row.itemPathCode.SetCut("B-2");
    orphan = row.FormatLine();
    ASSERT_EQ(doc.Load(WriteEstimate("codes.qzDat", {named, orphan, record.FormatLine()})), 1);
    const std::vector<int> top = Children(-1);
    EXPECT_STREQ(doc.Row(top[0])->itemPathCode, "A-1");
    EXPECT_STREQ(doc.Row(top[1])->itemPathCode, "");
}

TEST_F(EstimateFileTest, AFullDocumentReadsNoFurtherRowsNorTheItemNamesAfterThem)
{
    doc.maxRows = 200;
    std::vector<std::string> lines;
    for (int i = 0; i < 250; ++i)
        lines.push_back(RowLine(0, 4, "r" + std::to_string(i)));
    ItemParent_Tag record;
    std::strcpy(record.code, "X");
    lines.push_back(record.FormatLine());
    ASSERT_EQ(doc.Load(WriteEstimate("full.qzDat", lines)), 1);
    EXPECT_EQ(doc.UsedRowCount(), 200);
    EXPECT_EQ(doc.itemParents.Find("X"), -1);
}

TEST_F(EstimateFileTest, AFileReadInPartIsReportedWithItsCountsAndKeepsNoName)
{
    ItemParent_Tag record;
    std::strcpy(record.code, "X");
    const std::string a = RowLine(0, 4, "A");
    const std::string b = RowLine(0, 4, "B");
    const std::string c = RowLine(0, 4, "C");
    // A raw LF inside a name splits its row line in two: the first part
    // still reads as a row, the second ends the rows.
    std::vector<std::string> splitName = NumberedRows(300);
    splitName[0] = RowLine(0, 4, "na\nme");
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int storedRows;
        int held;
        int read;
    } cases[] = {
        {"a damaged line skipped", {a, RowLine(0, 7, "kind7"), b}, 0, 3, 2},
        {"an over-long line skipped", {a, RowLine(0, 4, std::string(KojiEstim::kMaxFileLine, 'h')), b}, 0, 3, 2},
        {"a level that rises by two", {a, RowLine(2, 4, "deep"), b, record.FormatLine()}, 0, 3, 2},
        {"fewer rows than the header counts", {a, b, record.FormatLine()}, 5, 5, 2},
        {"an empty line with rows after it", {a, "", b, c}, 0, 3, 1},
        {"a line that is no row with rows after it", {a, "damaged", b, record.FormatLine()}, 0, 2, 1},
        {"a raw line end inside a field", splitName, 0, 300, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const fs::path path = WriteEstimate("part.qzDat", test.lines, test.storedRows);
        const std::string original = ReadWholeFile(path);
        ASSERT_EQ(doc.Load(path), 1);
        ExpectReadInPart(test.held, test.read);
        EXPECT_EQ(ReadWholeFile(path), original);
    }

    // Whole files are loaded unchanged and under their name, also when the
    // rows end with an empty line or at a last line that is no row.
    const std::vector<std::vector<std::string>> whole = {
        {}, {a, b, record.FormatLine()}, {a, b, ""}, {a, b, "", ""}, {a, b, "damaged"}, {a, "damaged", "", ""}};
    for (const auto& lines : whole) {
        const fs::path path = WriteEstimate("whole.qzDat", lines, 0);
        ASSERT_EQ(doc.Load(path), 1);
        EXPECT_EQ(services.boxes->Count(), 0u);
        EXPECT_EQ(doc.changed, 0);
        EXPECT_EQ(doc.fileName, path.string());
    }
    // A document filled by the file's last row still reads the item names.
    doc.maxRows = 200;
    ASSERT_EQ(doc.Load(WriteEstimate(
                  "exactly.qzDat",
                  [&] {
                      std::vector<std::string> lines = NumberedRows(200);
                      lines.push_back(record.FormatLine());
                      return lines;
                  }(),
                  200)),
              1);
    EXPECT_EQ(services.boxes->Count(), 0u);
    EXPECT_EQ(doc.UsedRowCount(), 200);
    EXPECT_EQ(doc.itemParents.Find("X"), 0);
}

TEST_F(EstimateFileTest, CutFailingAndOverfullFilesOfThirtyThousandRowsAreReportedAndKeptSafe)
{
    const std::vector<std::string> rows = NumberedRows(30000);
    const std::string full = EstimateText(rows, 30000);
    // Where the line of row i starts.
    auto rowStart = [&full](int i) {
        std::size_t pos = full.find("\r\n" + RowLine(0, 4, "r" + std::to_string(i)) + "\r\n");
        return pos + 2;
    };

    // Cut in the middle of the line of row 15000: that row's start reads as
    // a row, the rest of the file is gone.
    const fs::path cut = Path("cut.qzDat");
    WriteWholeFile(cut, full.substr(0, rowStart(15000) + 5));
    const std::string cutBytes = ReadWholeFile(cut);
    ASSERT_EQ(doc.Load(cut), 1);
    ExpectReadInPart(30000, 15001);

    // A read that fails after row 19999: the rows before are kept, and the
    // failure is not taken for the end of the file.
    const fs::path failing = Path("failing.qzDat");
    WriteWholeFile(failing, full);
    ASSERT_EQ(doc.Load(sorvi::test::OpenCookieFile(full, rowStart(20000)).get(), failing), 1);
    ExpectReadInPart(30000, 20000);
    // Also where all the rows the header counts came before the failure:
    // what followed them is unknown.
    const std::string three = EstimateText({rows[0], rows[1], rows[2]}, 3);
    ASSERT_EQ(doc.Load(sorvi::test::OpenCookieFile(three + "more", three.size()).get(), failing), 1);
    ExpectReadInPart(3, 3);

    // More rows than a document holds, with a header that does not count
    // them: the rows beyond are counted from the file.
    std::vector<std::string> more = rows;
    for (int i = 30000; i < 30500; ++i)
        more.push_back(RowLine(0, 4, "r" + std::to_string(i)));
    const fs::path overfull = WriteEstimate("overfull.qzDat", more, 0);
    const std::string overfullBytes = ReadWholeFile(overfull);
    ASSERT_EQ(doc.Load(overfull), 1);
    ExpectReadInPart(30500, 30000);

    // The save that follows goes where the user says; the files stay as
    // they were.
    ASSERT_EQ(doc.Save(Path("saved.qzDat")), 1);
    EXPECT_EQ(doc.fileName, Path("saved.qzDat").string());
    EXPECT_EQ(doc.changed, 0);
    EXPECT_EQ(ReadWholeFile(cut), cutBytes);
    EXPECT_EQ(ReadWholeFile(failing), full);
    EXPECT_EQ(ReadWholeFile(overfull), overfullBytes);
}

TEST_F(EstimateFileTest, MissingUnreadableAndForeignFiles)
{
    // A missing file is a new estimate without a file name.
    doc.fileName = "old";
    EXPECT_EQ(doc.Load(Path("missing.qzDat")), 1);
    EXPECT_EQ(doc.fileName, "");
    doc.BuildFullOrder();
    EXPECT_EQ(doc.Used, 0);

    // A path that exists but cannot be opened (a symbolic link to itself)
    // fails the load, so a later save cannot replace it with an empty
    // estimate; so does a file that is no estimate.
    fs::create_symlink(Path("loop.qzDat"), Path("loop.qzDat"));
    EXPECT_EQ(doc.Load(Path("loop.qzDat")), 0);
    EXPECT_EQ(doc.fileName, "");
    WriteWholeFile(Path("foreign.qzDat"), "Something else\r\n");
    EXPECT_EQ(doc.Load(Path("foreign.qzDat")), 0);
    EXPECT_EQ(doc.fileName, "");
    // A folder and a FIFO are no files: refused at once, without waiting
    // for a writer of the FIFO.
    fs::create_directory(Path("folder.qzDat"));
    ASSERT_EQ(::mkfifo(Path("fifo.qzDat").c_str(), 0600), 0);
    for (const char* name : {"folder.qzDat", "fifo.qzDat"}) {
        EXPECT_EQ(doc.Load(Path(name)), 0) << name;
        EXPECT_EQ(doc.fileName, "") << name;
    }
    if (::geteuid() != 0) {
        const fs::path locked = WriteEstimate("locked.qzDat", {RowLine(0, 0, "A")});
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(doc.Load(locked), 0);
    }
    EXPECT_EQ(messages.events.back(), ""); // the message line is cleared on every way out
}

TEST_F(EstimateFileTest, PastedRowsGoBeforeTheCursorRowAtTheEditingLevel)
{
    const int p = tree.Add(-1, RowItem);
    std::vector<int> old;
    for (int i = 0; i < 7; ++i)
        old.push_back(tree.Add(p, RowComment));
    for (int i = 0; i < 7; ++i)
        doc.Row(old[static_cast<std::size_t>(i)])->sequence = i;
    tree.Finish();

    // Copied at levels 2, 3, 3, 2, pasted at level 1 before sequence 5.
    const std::string copied = RowLine(2, 0, "first") + "\n" + RowLine(3, 0, "c1") + "\n" + RowLine(3, 0, "c2") + "\n" +
                               RowLine(2, 0, "second") + "\n";
    std::vector<int> added;
    EXPECT_EQ(doc.ReadRowsFromText(copied, 1, p, 5, 1, &added), 4);
    ASSERT_EQ(added.size(), 4u);
    const KojiEstim_Tag* first = doc.Row(added[0]);
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(first->parentId, p);
    EXPECT_EQ(first->sequence, 6);
    EXPECT_EQ(first->changed, 1);
    EXPECT_EQ(doc.Row(added[1])->parentId, added[0]);
    EXPECT_EQ(doc.Row(added[1])->level, 2);
    EXPECT_EQ(doc.Row(added[1])->sequence, 7);
    EXPECT_EQ(doc.Row(added[2])->sequence, 8);
    EXPECT_EQ(doc.Row(added[3])->parentId, p);
    EXPECT_EQ(doc.Row(added[3])->sequence, 7);
    EXPECT_EQ(doc.Row(old[4])->sequence, 4);
    EXPECT_EQ(doc.Row(old[5])->sequence, 10005);
    EXPECT_EQ(doc.Row(old[6])->sequence, 10006);
}

TEST_F(EstimateFileTest, PastedRowsAboveTheBaseLevelAreSkippedAndManyRowsNeverInterleave)
{
    const int p = tree.Add(-1, RowItem);
    const int sibling = tree.Add(p, RowComment);
    doc.Row(sibling)->sequence = 0;
    tree.Finish();

    // The second row would land one level above the editing level.
    std::vector<int> added;
    const std::string text = RowLine(2, 0, "a") + "\n" + RowLine(1, 0, "too high") + "\n" + RowLine(2, 0, "b") + "\n";
    EXPECT_EQ(doc.ReadRowsFromText(text, 1, p, 0, 1, &added), 2);
    EXPECT_EQ(Name(added[1]), "b");
    EXPECT_EQ(doc.Row(added[1])->parentId, p);

    // More rows than the usual room: the old sibling still comes after all.
    std::string many;
    for (int i = 0; i < 10050; ++i)
        many += RowLine(0, 4, "m") + "\n";
    const int before = doc.Row(sibling)->sequence;
    EXPECT_EQ(doc.ReadRowsFromText(many, 1, p, 0, 1, &added), 10050);
    int highest = 0;
    for (int id : added)
        highest = std::max(highest, doc.Row(id)->sequence);
    EXPECT_EQ(highest, 10050);
    EXPECT_GT(doc.Row(sibling)->sequence, highest);
    EXPECT_GT(doc.Row(sibling)->sequence, before);
}

TEST_F(EstimateFileTest, ThePasteReadsTheCopiedRowsFromTheClipboard)
{
    const int p = tree.Add(-1, RowItem);
    const int sibling = tree.Add(p, RowComment);
    tree.Finish();
    const int sequence = doc.Row(sibling)->sequence;

    // Nothing copied: nothing read and nothing moved.
    sorvi::clip::ResetFormatTable();
    std::vector<int> added{99};
    EXPECT_EQ(doc.ReadRows(nullptr, 1, p, 0, 1, &added), 0);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(doc.Row(sibling)->sequence, sequence);

    ItemParent_Tag record;
    std::strcpy(record.code, "K");
    sorvi::io::MemoryStream stream;
    stream.Write(RowLine(0, 0, "copied") + "\n" + record.FormatLine() + "\n" + std::string(1, '\0'));
    ASSERT_TRUE(ClipboardPutStream(stream, sorvi::clip::kEstimDataFormat));
    EXPECT_EQ(doc.ReadRows(nullptr, 1, p, 0, 1, &added), 1);
    EXPECT_EQ(Name(added[0]), "copied");
    EXPECT_EQ(doc.Row(added[0])->level, 1);
    EXPECT_EQ(doc.itemParents.Find("K"), 0);
}

TEST_F(EstimateFileTest, APasteTellsWhetherRowsWereLeftForWantOfFreeRows)
{
    ItemParent_Tag record;
    std::strcpy(record.code, "K");
    // The pool holds 200 rows; each case pastes some rows into the empty
    // document, with an item-name line after them.
    const struct {
        int rows;
        int read;
        bool full;
    } cases[] = {{199, 199, false}, {200, 200, false}, {201, 200, true}, {250, 200, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.rows);
        tree.Reset();
        doc.maxRows = 200;
        std::string text;
        for (int i = 0; i < test.rows; ++i)
            text += RowLine(0, 4, "r" + std::to_string(i)) + "\n";
        text += record.FormatLine() + "\n" + std::string(1, '\0');
        sorvi::io::MemoryStream stream;
        stream.Write(text);
        ASSERT_TRUE(ClipboardPutStream(stream, sorvi::clip::kEstimDataFormat));
        bool full = !test.full;
        EXPECT_EQ(doc.ReadRows(nullptr, 0, -1, 100000, 1, nullptr, &full), test.read);
        EXPECT_EQ(full, test.full);
    }
}

TEST_F(EstimateFileTest, TabsAndLineEndsInTextsAreWrittenAsBlanks)
{
    const int id = tree.Add(-1, RowItem);
    doc.Row(id)->name.SetCut("a\tb");
    doc.Row(id)->remark.SetCut("line\r\nend");
    std::strcpy(doc.header.projectName, "x\ty");
    ItemParent_Tag record;
    std::strcpy(record.code, "C");
    std::strcpy(record.name, "n\tm");
    doc.itemParents.Add(record);
    doc.Row(id)->itemPathCode.SetCut("C");
    tree.Finish();
    ASSERT_EQ(doc.Save(Path("blanks.qzDat")), 1);

    KojiEstim back;
    ASSERT_EQ(back.Load(Path("blanks.qzDat")), 1);
    back.BuildChildOrder(-1, 1);
    ASSERT_EQ(back.Used, 1);
    const KojiEstim_Tag* row = back.Row(back.Items[0]);
    EXPECT_STREQ(row->name, "a b");
    EXPECT_STREQ(row->remark, "line  end");
    EXPECT_STREQ(row->itemPathCode, "C");
    EXPECT_STREQ(back.header.projectName, "x y");
    EXPECT_STREQ(back.itemParents.Item(0)->name, "n m");
}

TEST_F(EstimateFileTest, SavingWithAVendorFilterWritesEveryRowAndKeepsTheFilter)
{
    sorvi::test::TempFolder vendors("estimate-file-vendors");
    std::ofstream(BUNRUI::VendorFile(vendors.Path(), vendors.Path()), std::ios::binary) << "V1,One\r\nV2,Two\r\n";
    BUNRUI master;
    master.Load(1, vendors.Path(), vendors.Path());

    const int a = tree.Item(-1, 100);
    const int b = tree.Item(-1, 200);
    const int c = tree.Item(-1, 300);
    std::strcpy(doc.Row(a)->bunruiCode, "V1");
    std::strcpy(doc.Row(b)->bunruiCode, "V2");
    std::strcpy(doc.Row(c)->bunruiCode, "V1");
    tree.Finish();
    // The filter came into force with the sequences 0, 1, 2 saved; under it
    // the rows were renumbered.
    for (int id : {a, b, c})
        doc.Row(id)->savedSequence = doc.Row(id)->sequence;
    std::strcpy(doc.vendorFilterCode, "V1");
    doc.Row(a)->sequence = 2;
    doc.Row(c)->sequence = 0;
    doc.FilterViewByVendor("V1");
    ASSERT_EQ(doc.Used, 2);

    ASSERT_EQ(doc.Save(Path("filtered.qzDat")), 1);
    EXPECT_EQ(doc.Row(a)->sequence, 2);
    EXPECT_EQ(doc.Row(c)->sequence, 0);
    EXPECT_EQ(doc.Row(b)->hidden, 1);
    EXPECT_EQ(doc.Used, 2);
    EXPECT_TRUE(doc.VendorFilterActive());

    KojiEstim back;
    ASSERT_EQ(back.Load(Path("filtered.qzDat")), 1);
    back.BuildChildOrder(-1, 1);
    ASSERT_EQ(back.Used, 3);
    EXPECT_EQ(back.Row(back.Items[0])->budgetAmount, Yen(100));
    EXPECT_EQ(back.Row(back.Items[1])->budgetAmount, Yen(200));
    EXPECT_EQ(back.Row(back.Items[2])->budgetAmount, Yen(300));
    EXPECT_EQ(back.header.budgetTotal, Yen(600));
}

TEST_F(EstimateFileTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    tree.Item(-1, 100);
    tree.Finish();
    const fs::path target = Path("estimate.qzDat");
    WriteWholeFile(target, "the old estimate\r\n");
    doc.fileName = Path("loaded.qzDat").string();

    // A folder that cannot be made: nothing is written and nothing shown
    // (the window reports the failed save).
    WriteWholeFile(Path("plain"), "x");
    EXPECT_EQ(doc.Save(Path("plain") / "estimate.qzDat"), 0);
    EXPECT_EQ(services.boxes->Count(), 0u);

    // A write that fails half-way: the error box, and the old file stays.
    {
        sorvi::test::FileWriteFailure failure;
        EXPECT_EQ(doc.Save(target), 0);
    }
    EXPECT_EQ(ReadWholeFile(target), "the old estimate\r\n");
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].caption, "Sorvi 見積書の保存"_sj);
    EXPECT_FALSE(services.boxes->Shown()[0].text.empty());
    // The document keeps the name of the file it still belongs to.
    EXPECT_EQ(doc.fileName, Path("loaded.qzDat").string());
    EXPECT_EQ(doc.UsedRowCount(), 1);
    std::vector<std::string> files; // no temporary file is left behind
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"estimate.qzDat", "plain"}));

    // A folder without write permission (permission bits do not stop root).
    if (::geteuid() != 0) {
        ::chmod(folder.Path().c_str(), 0555);
        EXPECT_EQ(doc.Save(target), 0);
        ::chmod(folder.Path().c_str(), 0755);
        EXPECT_EQ(ReadWholeFile(target), "the old estimate\r\n");
    }

    // A file marked read-only is not replaced, though the folder would allow it.
    ::chmod(target.c_str(), 0444);
    EXPECT_EQ(doc.Save(target), 0);
    EXPECT_EQ(ReadWholeFile(target), "the old estimate\r\n");
    ::chmod(target.c_str(), 0644);

    EXPECT_EQ(doc.Save(target), 1);
    EXPECT_NE(ReadWholeFile(target), "the old estimate\r\n");
    EXPECT_EQ(doc.changed, 0);
    EXPECT_EQ(doc.fileName, target.string());
}

TEST_F(EstimateFileTest, ASaveThroughASymbolicLinkWritesTheLinkedFileAndKeepsTheLink)
{
    // An estimate kept elsewhere and opened through a link beside the others.
    fs::create_directories(Path("kept"));
    const fs::path linked = Path("kept") / "estimate.qzDat";
    WriteWholeFile(linked, EstimateText({RowLine(0, 4, "old")}));
    const fs::path link = Path("estimate.qzDat");
    fs::create_symlink("kept/estimate.qzDat", link);
    ASSERT_EQ(doc.Load(link), 1);
    doc.Row(doc.Items[0])->name.SetCut("new");

    ASSERT_EQ(doc.Save(link), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "kept/estimate.qzDat");
    EXPECT_EQ(ReadWholeFile(linked), EstimateText({RowLine(0, 4, "new")}, 1));
    EXPECT_EQ(doc.fileName, link.string());
}

} // namespace
