#include "shell/dialogs/KojiInformationModel.h"

#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::dialogs;
using sorvi::test::Lines;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;

namespace {

fs::path Native(const char* cp932)
{
    return *sorvi::sjis::PathFromSjis(cp932);
}

ino_t Inode(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class KojiInformationModelTest : public ::testing::Test {
protected:
    KojiInformationModelTest() : model_([this] { return folder_.Path(); }) {}

    fs::path ListFile(const char* name) const { return folder_ / Native(name); }

    sorvi::test::TempFolder folder_{"koji-info"};
    KojiInformationModel model_;
    KojiInformation header_;
};

} // namespace

TEST(KojiInformationNumbers, RatesAndTaxAsTyped)
{
    struct Case {
        const char* text;
        std::int64_t rate;
        int tax;
    };
    for (const Case& c : std::vector<Case>{{"85.5", 855000, 85},
                                           {"abc", 0, 0},
                                           {"1000", 10000000, 1000},
                                           {"8.9", 89000, 8},
                                           {"80", 800000, 80},
                                           {"", 0, 0},
                                           {"-3.5", -35000, -3},
                                           {"12.34567", 123457, 12}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadRateText(c.text).Raw(), c.rate);
        EXPECT_EQ(ReadTaxText(c.text), c.tax);
    }
}

TEST_F(KojiInformationModelTest, SetHeaderShowsRatesDatesAndTexts)
{
    header_.costRate = fixed(800000);
    header_.adjustRate = fixed(855000);
    header_.taxRate = 8;
    header_.priorityMode = 1;
    header_.submissionDate = {5, 1, 7};
    std::strcpy(header_.customer, "山田建設"_sj);
    model_.SetHeader(header_);
    const KojiInformationFields& f = model_.Fields();
    EXPECT_EQ(f.Rate(KojiRate::Cost), "80");
    EXPECT_EQ(f.Rate(KojiRate::Adjust), "85.5");
    EXPECT_EQ(f.Rate(KojiRate::Tax), "8");
    EXPECT_EQ(f.steps, (std::array<int, 3>{80, 85, 8}));
    EXPECT_EQ(f.dates[0], "07/01/05");
    EXPECT_EQ(f.dates[1], "");
    EXPECT_EQ(f.Text(KojiText::Customer), "山田建設"_sj);
    EXPECT_EQ(f.priorityMode, 1);
}

TEST_F(KojiInformationModelTest, OkStoresTextsCutOnWholeCharactersDatesRatesAndPriority)
{
    header_.periodStart = {1, 4, 2007};
    header_.periodEnd = {30, 9, 2007};
    model_.SetHeader(header_);
    KojiInformationFields& f = model_.Fields();
    // 39 single bytes and a double-byte character: only the 39 bytes fit.
    f.Text(KojiText::Customer) = std::string(39, 'a') + "山"_sj;
    f.Text(KojiText::EstimateClass) = "工事見積書分類"_sj;
    f.Date(KojiDate::Submission) = "2007/12/15";
    f.Date(KojiDate::PeriodStart) = "";         // no date
    f.Date(KojiDate::PeriodEnd) = "2007/13/40"; // no valid date: kept
    f.Rate(KojiRate::Cost) = "85.5";
    f.Rate(KojiRate::Adjust) = "abc";
    f.Rate(KojiRate::Tax) = "8.9";
    f.priorityMode = 1;
    model_.Ok(header_);
    EXPECT_EQ(std::string(header_.customer), std::string(39, 'a'));
    EXPECT_EQ(std::string(header_.estimateClass), "工事見積書分類"_sj);
    EXPECT_EQ(header_.submissionDate, (sorvi::date::PackedDate{15, 12, 2007}));
    EXPECT_TRUE(header_.periodStart.IsEmpty());
    EXPECT_EQ(header_.periodEnd, (sorvi::date::PackedDate{30, 9, 2007}));
    EXPECT_EQ(header_.costRate.Raw(), 855000);
    EXPECT_EQ(header_.adjustRate.Raw(), 0);
    EXPECT_EQ(header_.taxRate, 8);
    EXPECT_EQ(header_.priorityMode, 1);
}

TEST_F(KojiInformationModelTest, ConfirmedEntryMovesToTheTopAndOnlyAChangedListIsWritten)
{
    const fs::path customers = ListFile("顧客名.txt"_sj);
    WriteWholeFile(customers, Lines({"A社"_sj, "B社"_sj, "C社"_sj}));
    model_.SetHeader(header_);
    model_.Activate();
    ASSERT_EQ(model_.List(1), (PickList{"A社"_sj, "B社"_sj, "C社"_sj}));

    model_.Fields().Text(KojiText::Customer) = "C社"_sj;
    model_.Ok(header_);
    EXPECT_EQ(ReadWholeFile(customers), Lines({"C社"_sj, "A社"_sj, "B社"_sj}));
    EXPECT_EQ(model_.List(1).front(), "C社"_sj);
    // Boxes left empty write no file.
    EXPECT_FALSE(fs::exists(ListFile("敬称.txt"_sj)));

    // The top entry again: the file is not replaced.
    const ino_t before = Inode(customers);
    model_.Activate();
    model_.Ok(header_);
    EXPECT_EQ(Inode(customers), before);
    EXPECT_EQ(ReadWholeFile(customers), Lines({"C社"_sj, "A社"_sj, "B社"_sj}));
}

TEST_F(KojiInformationModelTest, FullListDropsItsLastEntryAndAChangedListLosesEmptyLines)
{
    std::vector<std::string> honorifics;
    for (int i = 0; i < 20; ++i)
        honorifics.push_back("h" + std::to_string(i));
    WriteWholeFile(ListFile("敬称.txt"_sj), Lines(honorifics));
    WriteWholeFile(ListFile("担当者.txt"_sj), Lines({"", "佐藤"_sj, "", "鈴木"_sj, ""}));
    model_.SetHeader(header_);
    model_.Activate();
    model_.Fields().Text(KojiText::Honorific) = "御中"_sj;
    model_.Fields().Text(KojiText::PersonInCharge) = "鈴木"_sj;
    model_.Ok(header_);

    std::vector<std::string> expected = {"御中"_sj};
    expected.insert(expected.end(), honorifics.begin(), honorifics.end() - 1);
    EXPECT_EQ(ReadWholeFile(ListFile("敬称.txt"_sj)), Lines(expected));
    EXPECT_EQ(ReadWholeFile(ListFile("担当者.txt"_sj)), Lines({"鈴木"_sj, "佐藤"_sj}));
}

// The lists are shared by everyone who uses the layout folder: a write that
// fails leaves the old list whole.
TEST_F(KojiInformationModelTest, FailedWriteLeavesTheOldListWhole)
{
    const std::string old = Lines({"営業一課の見積書分類"_sj, "営業二課の見積書分類"_sj});
    const fs::path classes = ListFile("見積書分類.txt"_sj);
    WriteWholeFile(classes, old);
    model_.SetHeader(header_);
    model_.Activate();
    model_.Fields().Text(KojiText::EstimateClass) = "新しい分類"_sj;
    {
        sorvi::test::FileWriteFailure failure;
        ASSERT_TRUE(failure.Installed());
        model_.Ok(header_);
    }
    EXPECT_EQ(ReadWholeFile(classes), old);
}

TEST_F(KojiInformationModelTest, UnreadableListFileKeepsTheListLoadedBefore)
{
    const fs::path numbers = ListFile("見積書No.txt"_sj);
    WriteWholeFile(numbers, Lines({"No.1", "No.2"}));
    model_.Activate();
    fs::remove(numbers);
    fs::create_directory(numbers); // no regular file: cannot be read
    model_.Activate();
    EXPECT_EQ(model_.List(0), (PickList{"No.1", "No.2"}));
}

// The master-file tool makes a missing 「担当者.txt」 empty; a list whose
// file is empty or missing starts with the first value confirmed.
TEST_F(KojiInformationModelTest, AnEmptyOrMissingListFileGetsItsFirstEntry)
{
    WriteWholeFile(ListFile("担当者.txt"_sj), "");
    model_.SetHeader(header_);
    model_.Activate();
    model_.Fields().Text(KojiText::PersonInCharge) = "佐藤"_sj;
    model_.Fields().Text(KojiText::Honorific) = "様"_sj;
    model_.Ok(header_);
    EXPECT_EQ(ReadWholeFile(ListFile("担当者.txt"_sj)), Lines({"佐藤"_sj}));
    EXPECT_EQ(ReadWholeFile(ListFile("敬称.txt"_sj)), Lines({"様"_sj}));
    EXPECT_EQ(model_.List(3), PickList{"佐藤"_sj});
}

// The lists are shared: a file that is there but cannot be read (here one
// larger than a list file is read) keeps its entries; no confirmation
// writes the list without them over it. Once it can be read, it grows.
TEST_F(KojiInformationModelTest, AListFileThatCouldNotBeReadIsNeverWrittenOver)
{
    std::vector<std::string> customers;
    for (int i = 0; i < 50; ++i)
        customers.push_back("顧客"_sj + std::to_string(i));
    const fs::path file = ListFile("顧客名.txt"_sj);
    const std::string old = Lines(customers) + std::string(kPickListFileMaxBytes, ' ');
    WriteWholeFile(file, old);
    model_.SetHeader(header_);
    model_.Activate();
    EXPECT_TRUE(model_.List(1).empty());
    model_.Fields().Text(KojiText::Customer) = "新しい顧客"_sj;
    model_.Ok(header_);
    EXPECT_EQ(ReadWholeFile(file), old);
    model_.Activate();
    model_.Ok(header_);
    EXPECT_EQ(ReadWholeFile(file), old);

    WriteWholeFile(file, Lines(customers));
    model_.Activate();
    model_.Ok(header_);
    customers.insert(customers.begin(), "新しい顧客"_sj);
    EXPECT_EQ(ReadWholeFile(file), Lines(customers));
}

// A list file just as large as a read accepts (one customer line of 1 MiB)
// takes a new customer; its last entries go so that it is never written
// larger than the next read accepts, which would refuse it from then on.
TEST_F(KojiInformationModelTest, AListAtTheReadLimitDropsItsLastEntriesAndStaysReadable)
{
    const fs::path file = ListFile("顧客名.txt"_sj);
    WriteWholeFile(file, Lines({"A社"_sj, std::string(kPickListFileMaxBytes - 7, 'B')}));
    ASSERT_EQ(fs::file_size(file), kPickListFileMaxBytes);
    model_.SetHeader(header_);
    model_.Activate();
    ASSERT_EQ(model_.List(1).size(), 2u);
    model_.Fields().Text(KojiText::Customer) = "新しい顧客"_sj;
    model_.Ok(header_);
    EXPECT_EQ(ReadWholeFile(file), Lines({"新しい顧客"_sj, "A社"_sj}));
    EXPECT_EQ(ReadPickList(file).file, PickListFileState::Read);
}
