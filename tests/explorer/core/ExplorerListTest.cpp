// The explorer's listing on a real folder with a header reader that counts
// its reads: which files get rows and with which texts, and what a second
// pass reads again after files were saved, renamed, deleted or spoilt.
#include "explorer/core/ExplorerList.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "estimate/files/LegacyFormat.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using sorvi::explorer::test::CountingReader;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;
using sorvi::test::ScopedEnv;

// Sets a file's write time to the given second.
void SetListWriteTime(const fs::path& path, std::time_t seconds)
{
    // Both entries get the same second with zero nanoseconds, so the access and modification times
    // match; AT_FDCWD with flags 0 resolves the path against the working directory and follows
    // symlinks.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // An ASSERT in a void helper leaves only this helper when it fails, so the calling test goes
    // on with the old write time.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// 5 July 2008, 12:00 UTC.
constexpr std::time_t kJuly2008 = 1215259200;

class ExplorerListTest : public sorvi::test::SettingsTestEnvironment {
protected:
    // tz is a member, so it is already built when SetUp runs; tzset makes the C library read the
    // TZ value tz was given, and kJuly2008 then prints as 08/07/05 whatever the machine's zone.
    void SetUp() override { ::tzset(); }
    void TearDown() override { ::tzset(); }

    // Members start in declaration order: the folder exists and the counter exists before the list
    // is built around the counter's reader, so every header read the list makes adds to
    // counter.Reads().
    fs::path folder = Made(root_ / "estimates");
    CountingReader counter;
    ExplorerList list{counter.Reader()};
    ScopedEnv tz{"TZ", "UTC"};

    // The names of the rows in list order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ExplorerRow& row : list.Rows())
            names.push_back(list.Record(row.record).name);
        return names;
    }
    // Null when no row carries that name, which the tests use to check that a row has gone.
    const ExplorerRow* RowOf(const std::string& name) const
    {
        for (const ExplorerRow& row : list.Rows())
            if (list.Record(row.record).name == name)
                return &row;
        return nullptr;
    }
    // Each file gets the same write time unless a caller passes a later one, so a rewrite only
    // looks changed to the next pass when its time moves.
    void Estimate(const std::string& name, std::string_view project, std::time_t written = kJuly2008)
    {
        WriteEstimate(folder / name, Header(project));
        SetListWriteTime(folder / name, written);
    }
};

TEST_F(ExplorerListTest, ListsEstimatesAndLegacyFilesWithTheirTenTextsAndNothingElse)
{
    KojiInformation full = Header("本社ビル改修"_sj);
    std::strcpy(full.customer, "山田商事"_sj);
    std::strcpy(full.estimateNo, "A-001");
    std::strcpy(full.estimateClass, "改修"_sj);
    full.submissionDate = {5, 7, 8};
    std::strcpy(full.personInCharge, "佐藤"_sj);
    full.submittedTotal = sorvi::money::Amount(12345670000);
    std::strcpy(full.site, "東京都港区"_sj);
    WriteEstimate(folder / "a.qzDat", full);
    SetListWriteTime(folder / "a.qzDat", kJuly2008);
    Estimate("b.QZDAT", "倉庫"_sj);
    // c.qzDat holds a mark line but no header that parses: it is read, so it counts among the four
    // reads, yet it gets no row.
    sorvi::test::WriteWholeFile(folder / "c.qzDat", "QzDat301\r\nnot an estimate\r\n");
    sorvi::estimate::legacy::LegacyHeader legacyBytes;
    // The legacy header is filled at its known offsets with version bytes, mark text and project
    // name; every other byte stays as LegacyHeader's constructor leaves it.
    std::memcpy(legacyBytes.bytes + sorvi::estimate::legacy::header::kVersion, "\x67\0\0\0", 4);
    std::memcpy(legacyBytes.bytes + sorvi::estimate::legacy::header::kMarkText, "Sorvi.Data", 10);
    std::memcpy(legacyBytes.bytes + sorvi::estimate::legacy::header::kProjectName, "Old", 3);
    sorvi::test::WriteWholeFile(folder / "old.qzDat", std::string_view(reinterpret_cast<const char*>(legacyBytes.bytes),
                                                                       sizeof legacyBytes.bytes));
    sorvi::test::WriteWholeFile(folder / "notes.txt", "QzDat300\r\n\r\n");
    // A pipe named like an estimate: reading it would wait for a writer.
    ASSERT_EQ(::mkfifo((folder / "f.qzDat").c_str(), 0600), 0);
    fs::create_directory(folder / "sub.qzDat");

    // Three rows: a, b (the extension matched in any case) and the legacy file; the text file,
    // pipe and folder are passed over without a read.
    EXPECT_EQ(list.ListFiles(folder), 3);
    list.Sort({1});
    EXPECT_EQ(Names(), (std::vector<std::string>{"old.qzDat", "b.QZDAT", "a.qzDat"}));
    EXPECT_EQ(counter.Reads(), 4) << "the three .qzDat and the legacy file, not the text, pipe or folder";
    // The amount 12345670000 is expected as 1,234,567, right-aligned in twelve characters; the
    // submission date and the file's write time both come out as 08/07/05.
    const RowTexts expected = {"本社ビル改修"_sj, "山田商事"_sj,  "A-001",         "改修"_sj, "08/07/05",
                               "佐藤"_sj,         "   1,234,567", "東京都港区"_sj, "a.qzDat", "08/07/05"};
    EXPECT_EQ(RowOf("a.qzDat")->texts, expected);
    // A zero total is still a right-aligned twelve-character text, while a zero date gives an
    // empty text.
    EXPECT_EQ(RowOf("b.QZDAT")->texts[kSubmittedAmount], "           0");
    EXPECT_EQ(RowOf("b.QZDAT")->texts[kSubmissionDate], "");
    EXPECT_EQ(RowOf("old.qzDat")->texts[kProjectName], "Old");
}

TEST_F(ExplorerListTest, ASecondPassReadsOnlyWhatChangedAndKeepsRowsAndSelection)
{
    Estimate("a.qzDat", "A");
    Estimate("b.qzDat", "B");
    Estimate("c.qzItm", "C");
    // The first pass reads all three headers; after Sort({1}) the row at index 1 is b, which
    // SelectRows then marks.
    list.ListFiles(folder);
    list.Sort({1});
    list.SelectRows({1});
    const std::size_t recordOfB = RowOf("b.qzDat")->record;
    counter.Reset();

    // b saved again: its header alone is read, its row changes in place.
    Estimate("b.qzDat", "B2", kJuly2008 + 60);
    list.ListFiles(folder);
    EXPECT_EQ(counter.Reads(), 1);
    ASSERT_NE(RowOf("b.qzDat"), nullptr);
    // The same record index shows the row was updated in place, not removed and added again.
    EXPECT_EQ(RowOf("b.qzDat")->record, recordOfB);
    EXPECT_EQ(RowOf("b.qzDat")->texts[kProjectName], "B2");
    EXPECT_TRUE(RowOf("b.qzDat")->selected);
    EXPECT_EQ(list.SelectedFiles(), std::vector<fs::path>{folder / "b.qzDat"});

    // Nothing changed: nothing is read.
    counter.Reset();
    list.ListFiles(folder);
    EXPECT_EQ(counter.Reads(), 0);

    // Renamed: the old row goes, the new name is read.
    fs::rename(folder / "a.qzDat", folder / "d.qzDat");
    list.ListFiles(folder);
    EXPECT_EQ(counter.Reads(), 1);
    EXPECT_EQ(RowOf("a.qzDat"), nullptr);
    ASSERT_NE(RowOf("d.qzDat"), nullptr);

    // A rename in letter case only is another file.
    counter.Reset();
    // Names are compared with case, so D.qzDat is a new file read once, and the row for d.qzDat is
    // dropped.
    fs::rename(folder / "d.qzDat", folder / "D.qzDat");
    list.ListFiles(folder);
    EXPECT_EQ(counter.Reads(), 1);
    EXPECT_EQ(RowOf("d.qzDat"), nullptr);
    EXPECT_NE(RowOf("D.qzDat"), nullptr);

    // Deleted: the row goes.
    fs::remove(folder / "c.qzItm");
    list.ListFiles(folder);
    EXPECT_EQ(RowOf("c.qzItm"), nullptr);
    // Two rows are left: b.qzDat and D.qzDat.
    EXPECT_EQ(list.GetFileCount(), 2);

    // Spoilt: the header cannot be read any more, the row keeps its texts.
    counter.Reset();
    sorvi::test::WriteWholeFile(folder / "b.qzDat", "garbage");
    SetListWriteTime(folder / "b.qzDat", kJuly2008 + 120);
    // The newer write time makes the pass read b again; the read fails, and the expectations below
    // require the row to keep its texts from the last good read.
    list.ListFiles(folder);
    EXPECT_EQ(counter.Reads(), 1);
    ASSERT_NE(RowOf("b.qzDat"), nullptr);
    EXPECT_EQ(RowOf("b.qzDat")->texts[kProjectName], "B2");
}

TEST_F(ExplorerListTest, AnotherFolderReadsEverythingAndAnEmptyPathClears)
{
    Estimate("a.qzDat", "A");
    list.ListFiles(folder);
    const fs::path other = Made(root_ / "other");
    WriteEstimate(other / "x.qzDat", Header("X"));
    WriteEstimate(other / "y.qzDat", Header("Y"));
    counter.Reset();
    // A different folder keeps none of the first folder's records, so both headers are read.
    EXPECT_EQ(list.ListFiles(other), 2);
    EXPECT_EQ(counter.Reads(), 2);
    EXPECT_EQ(list.ListedFolder(), other);

    counter.Reset();
    EXPECT_EQ(list.ListFiles(folder), 1);
    EXPECT_EQ(counter.Reads(), 1) << "back to the first folder: read again";

    // An empty path clears the list and lists nothing.
    EXPECT_EQ(list.ListFiles({}), 0);
    EXPECT_EQ(list.GetFileCount(), 0);
}

TEST_F(ExplorerListTest, ANameCp932CannotHoldIsListedUnderItsOwnName)
{
    // Copies the UTF-8 bytes unchanged into a std::string, which is the path's native form here.
    const auto native = [](std::u8string_view name) { return std::string(name.begin(), name.end()); };
    const std::string korean = native(u8"한국.qzDat");
    const std::string japanese = native(u8"見積.qzDat");
    Estimate(korean, "K");
    Estimate(japanese, "M");
    list.ListFiles(folder);
    ASSERT_NE(RowOf(korean), nullptr);
    // The displayed name replaces each character CP932 cannot hold with a question mark, but the
    // record keeps the native name, so RowOf and SelectedFiles still find the file.
    EXPECT_EQ(RowOf(korean)->texts[kFileName], "??.qzDat");
    EXPECT_EQ(RowOf(japanese)->texts[kFileName], std::string("見積"_sj) + ".qzDat");
    list.SelectRows({0, 1});
    EXPECT_EQ(list.SelectedFiles().size(), 2u);
}

TEST_F(ExplorerListTest, AFolderThatCannotBeReadListsNothing)
{
    Estimate("a.qzDat", "A");
    list.ListFiles(folder);
    fs::remove_all(folder);
    // With the folder removed, the pass returns zero instead of failing.
    EXPECT_EQ(list.ListFiles(folder), 0);
}

} // namespace
