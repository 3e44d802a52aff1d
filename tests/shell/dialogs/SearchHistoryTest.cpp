// The find-string dialog's history file: what a run reads, the OK rule, and
// what it leaves for the next run.
#include "shell/dialogs/SearchHistory.h"
#include "shell/dialogs/PickListFile.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using sorvi::dialogs::SearchHistory;
using sorvi::test::Lines;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;
using Items = std::vector<std::string>;

namespace {

class SearchHistoryTest : public ::testing::Test {
protected:
    SearchHistory Loaded() const
    {
        SearchHistory history(file_);
        history.Load();
        return history;
    }

    sorvi::test::TempFolder folder_{"search-history"};
    fs::path file_ = folder_ / "history.txt";
};

} // namespace

TEST_F(SearchHistoryTest, ReadsTheLinesNewestFirstAndLeavesOutWhatIsNoCp932Text)
{
    // A stray lead byte at a line's end, an unassigned code, an empty line
    // and a last line without its end.
    WriteWholeFile(file_, std::string("基礎"_sj) + "\r\nAB\x82\r\n\r\n\x85\x40\r\nabc\r\n" + "鉄筋"_sj);
    EXPECT_EQ(Loaded().Items(), (Items{"基礎"_sj, "abc", "鉄筋"_sj}));

    // Missing, or a folder where the file should be: an empty history.
    fs::remove(file_);
    EXPECT_TRUE(Loaded().Items().empty());
    fs::create_directory(file_);
    EXPECT_TRUE(Loaded().Items().empty());
}

TEST_F(SearchHistoryTest, OkPutsTheTextFirstAndAListedOneKeepsItsStoredCase)
{
    WriteWholeFile(file_, Lines({"型枠"_sj, "xyz", "abc", "ｱｲ"_sj}));
    SearchHistory history = Loaded();
    struct Step {
        std::string typed;
        std::optional<std::string> searched;
        Items after;
    };
    // clang-format off
    const std::vector<Step> steps{
        {"", std::nullopt,   {"型枠"_sj, "xyz", "abc", "ｱｲ"_sj}},
        {"ABC", "abc",       {"abc", "型枠"_sj, "xyz", "ｱｲ"_sj}},
        // The first text typed in another case: searched as typed.
        {"Abc", "Abc",       {"abc", "型枠"_sj, "xyz", "ｱｲ"_sj}},
        // Full-width letters and half-width kana are no other case.
        {"ＡＢＣ"_sj, "ＡＢＣ"_sj, {"ＡＢＣ"_sj, "abc", "型枠"_sj, "xyz", "ｱｲ"_sj}},
        {"ｱｲ"_sj, "ｱｲ"_sj,   {"ｱｲ"_sj, "ＡＢＣ"_sj, "abc", "型枠"_sj, "xyz"}},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        EXPECT_EQ(history.Confirm(step.typed), step.searched);
        EXPECT_EQ(history.Items(), step.after);
    }
}

TEST_F(SearchHistoryTest, OnlyAChangedHistoryIsWrittenWithAtMostOneHundredTexts)
{
    WriteWholeFile(file_, Lines({"abc", "def"}));
    SearchHistory unchanged = Loaded();
    EXPECT_EQ(unchanged.Confirm("ABC"), "ABC");
    fs::remove(file_);
    EXPECT_TRUE(unchanged.Save());
    EXPECT_FALSE(fs::exists(file_));

    SearchHistory history(file_);
    std::vector<std::string> newestFirst;
    for (int i = 1; i <= 101; ++i) {
        const std::string text = "検索"_sj + std::to_string(i);
        history.Confirm(text);
        newestFirst.insert(newestFirst.begin(), text);
    }
    EXPECT_TRUE(history.Save());
    newestFirst.resize(100);
    EXPECT_EQ(ReadWholeFile(file_), Lines(newestFirst));
    EXPECT_EQ(Loaded().Items(), newestFirst);
}

TEST_F(SearchHistoryTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    const std::string old = Lines({"鉄骨"_sj, "基礎"_sj});
    WriteWholeFile(file_, old);
    SearchHistory history = Loaded();
    history.Confirm("型枠工事の追加分"_sj);
    {
        sorvi::test::FileWriteFailure failure;
        ASSERT_TRUE(failure.Installed());
        EXPECT_FALSE(history.Save());
    }
    EXPECT_EQ(ReadWholeFile(file_), old);
}

// A history file the program cannot read (here one too large to read) is
// still the user's: the run goes on with an empty history and the file is
// never replaced by it. A missing file is made.
TEST_F(SearchHistoryTest, AFileThatCouldNotBeReadIsNeverWrittenOver)
{
    const std::string old = Lines({"鉄骨"_sj, "基礎"_sj}) + std::string(sorvi::dialogs::kPickListFileMaxBytes, ' ');
    WriteWholeFile(file_, old);
    SearchHistory history = Loaded();
    EXPECT_TRUE(history.Items().empty());
    EXPECT_EQ(history.Confirm("型枠"_sj), "型枠"_sj);
    EXPECT_FALSE(history.Save());
    EXPECT_EQ(ReadWholeFile(file_), old);

    fs::remove(file_);
    SearchHistory fresh = Loaded();
    fresh.Confirm("型枠"_sj);
    EXPECT_TRUE(fresh.Save());
    EXPECT_EQ(ReadWholeFile(file_), Lines({"型枠"_sj}));
}

// A history that is just as large as a read accepts grows by the confirmed
// text; the oldest texts go so that the next start can read it again. It
// used to be written larger, refused at the next start and then, being
// unreadable, never written again: no search was remembered from then on.
TEST_F(SearchHistoryTest, AHistoryAtTheReadLimitDropsItsOldestTextsAndStaysReadable)
{
    constexpr std::size_t kMax = sorvi::dialogs::kPickListFileMaxBytes;
    // Sixteen lines of 64 KiB with their line ends fill the limit exactly.
    Items sixteen;
    for (char c = 'a'; c < 'a' + 16; ++c)
        sixteen.push_back(std::string(65534, c));
    Items fifteenAfterX{"x"};
    fifteenAfterX.insert(fifteenAfterX.end(), sixteen.begin(), sixteen.end() - 1);
    struct Case {
        const char* what;
        std::string file;
        Items after;
    };
    const std::vector<Case> cases{
        {"one line without its end", std::string(kMax, 'A'), {"x"}},
        {"sixteen lines", Lines(sixteen), fifteenAfterX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.file.size(), kMax);
        WriteWholeFile(file_, c.file);
        SearchHistory history = Loaded();
        ASSERT_FALSE(history.Items().empty());
        EXPECT_EQ(history.Confirm("x"), "x");
        EXPECT_TRUE(history.Save());
        EXPECT_LE(fs::file_size(file_), kMax);
        SearchHistory next = Loaded();
        EXPECT_EQ(next.Items(), c.after);
        // The next run's search is remembered too.
        next.Confirm("y");
        EXPECT_TRUE(next.Save());
        EXPECT_EQ(Loaded().Items().front(), "y");
    }
}

class SearchHistoryFile : public sorvi::test::SettingsTestEnvironment {};

TEST_F(SearchHistoryFile, LivesInTheDataFolder)
{
    SearchHistory history = SearchHistory::OfDataFolder();
    history.Confirm("abc");
    ASSERT_TRUE(history.Save());
    EXPECT_TRUE(fs::exists(dataFolder_ / *sorvi::sjis::PathFromSjis("検索文字列.txt"_sj)));
}
