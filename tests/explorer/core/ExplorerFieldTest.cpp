// The texts of an explorer row and of the details pane.
#include "explorer/core/ExplorerField.h"
#include "explorer/core/FileDetails.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "common/date/PackedDate.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace {

using namespace sorvi::explorer;
using sorvi::date::PackedDate;
using sorvi::money::Amount;

TEST(ExplorerFieldTest, AmountsAreRightAlignedTwelveCharacterTexts)
{
    // Raw amounts carry four decimals: 12345670000 is 1,234,567, and 15000 is 1.5, which rounds to
    // 2. Each text has thousands commas and is padded on the left to twelve characters.
    const struct {
        Amount amount;
        const char* text;
    } cases[] = {
        {Amount(12345670000), "   1,234,567"}, {Amount::FromUnits(-1000), "      -1,000"},
        {Amount(0), "           0"},           {Amount::FromUnits(999), "         999"},
        {Amount(15000), "           2"}, // 1.5 yen rounds half away from zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubmittedAmountText(c.amount), c.text) << c.amount.Raw();
}

TEST(ExplorerFieldTest, SubmissionAndUpdateDates)
{
    // A packed date is day, month, year. A day of 0 drops the day part, a year of 2008 is printed
    // whole, and an all-zero date gives an empty text.
    const struct {
        PackedDate date;
        const char* text;
    } cases[] = {
        {{5, 7, 8}, "08/07/05"},
        {{0, 7, 8}, "08/07"},
        {{0, 7, 2008}, "2008/07"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        KojiInformation h = sorvi::explorer::test::Header("P");
        h.submissionDate = c.date;
        EXPECT_EQ(FieldTexts(h, "p.qzDat", 0)[kSubmissionDate], c.text) << c.text;
    }

    {
        // UpdateDateText takes nanoseconds since the epoch and shows the day in the zone named by
        // TZ, which tzset reloads after each change.
        sorvi::test::ScopedEnv tz{"TZ", "Asia/Tokyo"};
        ::tzset();
        // 4 July 2008 20:00 UTC is 5 July 05:00 in Tokyo.
        EXPECT_EQ(UpdateDateText(1215201600LL * 1000000000), "08/07/05");
        // One nanosecond before midnight of 1 January 2000 in Tokyo still shows 31 December, so
        // the fraction of a second is cut off rather than rounded up.
        EXPECT_EQ(UpdateDateText(946684800LL * 1000000000 - 1000000000LL * 9 * 3600 - 1), "99/12/31");
        sorvi::test::ScopedEnv utc{"TZ", "UTC"};
        ::tzset();
        // In UTC the same instant as above is still 4 July.
        EXPECT_EQ(UpdateDateText(1215201600LL * 1000000000), "08/07/04");
    }
    ::tzset();
}

TEST(ExplorerFieldTest, CaptionsAndAlignment)
{
    EXPECT_STREQ(FieldCaption(kProjectName), "工事名称"_sj);
    EXPECT_STREQ(FieldCaption(kSubmittedAmount), "提出金額"_sj);
    EXPECT_STREQ(FieldCaption(kUpdateDate), "更新日"_sj);
    // A field number past the captions gives an empty text.
    EXPECT_STREQ(FieldCaption(10), "");
    // Only fields 4, 6 and 9 are right-aligned.
    for (int f = 0; f < kFieldCount; ++f)
        EXPECT_EQ(FieldRightAligned(f), f == 4 || f == 6 || f == 9) << f;
}

class FileDetailsTest : public sorvi::test::SettingsTestEnvironment {
protected:
    std::filesystem::path Write(const char* name, const KojiInformation& h)
    {
        const auto path = root_ / name;
        sorvi::explorer::test::WriteEstimate(path, h);
        return path;
    }
    // Counts header reads, so a test can check that none were made.
    sorvi::explorer::test::CountingReader counter;
};

TEST_F(FileDetailsTest, OneFileShowsItsHeaderInEightLines)
{
    KojiInformation h = sorvi::explorer::test::Header("本社ビル"_sj);
    std::strcpy(h.site, "港区"_sj);
    std::strcpy(h.customer, "山田"_sj);
    std::strcpy(h.customer2, "御中"_sj);
    h.rowCount = 12;
    h.budgetTotal = Amount::FromUnits(1000000);
    h.submittedTotal = Amount::FromUnits(1200000);
    h.submissionDate = {5, 7, 8};
    h.periodStart = {1, 8, 8};
    h.periodEnd = {30, 9, 8};
    std::strcpy(h.validity, "30日"_sj);
    std::strcpy(h.notes[0], "一"_sj);
    std::strcpy(h.notes[2], "三"_sj);
    const auto lines = ShowFileDetails({Write("a.qzDat", h)}, counter.Reader());
    // The profit is the submitted total less the budget: 1,200,000 − 1,000,000 = 200,000. Years,
    // months and days are padded to two places, the empty second note keeps its line, and the two
    // customer names are joined by two spaces.
    const std::vector<std::string> expected = {
        std::string("工事名称: 本社ビル"_sj) + "               " + "現場住所: 港区"_sj,
        "顧客名称: 山田  御中"_sj,
        std::string("見積書行数: 12"_sj) + "           " + "実行予算: 1,000,000"_sj + "           " +
            "見積金額: 1,200,000"_sj + "           " + "予定利益: 200,000"_sj,
        std::string("見積書提出日:  8年 7月 5日"_sj) + "           " + "予定工期:  8年 8月 1日～ 8年 9月30日"_sj,
        "見積書期限: 30日"_sj,
        "摘要１: 一"_sj,
        "摘要２: "_sj,
        "摘要３: 三"_sj,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(FileDetailsTest, SeveralFilesAreCountedAndNoneOrAnUnreadableOneShowNothing)
{
    const auto a = Write("a.qzDat", sorvi::explorer::test::Header("A"));
    const auto b = Write("b.qzDat", sorvi::explorer::test::Header("B"));
    // Two files give only a count line.
    EXPECT_EQ(ShowFileDetails({a, b}, counter.Reader()), std::vector<std::string>{"選択 2 件"_sj});
    EXPECT_EQ(counter.Reads(), 0) << "no header is read for a count";
    EXPECT_TRUE(ShowFileDetails({}, counter.Reader()).empty());
    sorvi::test::WriteWholeFile(root_ / "bad.qzDat", "nothing");
    // A file that isn't an estimate and one that doesn't exist both give no lines.
    EXPECT_TRUE(ShowFileDetails({root_ / "bad.qzDat"}, counter.Reader()).empty());
    EXPECT_TRUE(ShowFileDetails({root_ / "gone.qzDat"}, counter.Reader()).empty());
}

} // namespace
