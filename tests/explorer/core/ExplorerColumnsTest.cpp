// The explorer's stored columns and sort keys, the header clicks and the
// row comparison.
#include "explorer/core/ExplorerColumns.h"
#include "explorer/core/ExplorerList.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

namespace {

using namespace sorvi::explorer;

using Ints = std::array<int, 10>;

class ExplorerColumnsTest : public sorvi::test::SettingsTestEnvironment {
protected:
    // Writes ten integers under the form's key name with the suffix, as a stored setting the next
    // LoadSettings reads.
    static void Store(const char* suffix, const Ints& values)
    {
        const std::string bytes = ValueOfIntegers(values);
        ASSERT_TRUE(RegWriteBinary(std::string("SelectEstimFileForm") + suffix, bytes.data(), bytes.size()));
    }
    // Gives an empty string when the value is missing, so a check can tell a missing value apart
    // from one that is all zero.
    static std::string Stored(const char* suffix)
    {
        std::string bytes(40, '\0');
        if (!RegReadBinary(std::string("SelectEstimFileForm") + suffix, bytes.data(), bytes.size()))
            return {};
        return bytes;
    }
};

const Ints kIdentity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST_F(ExplorerColumnsTest, NothingStoredGivesTheIdentityFiftyPixelsAndTheProjectName)
{
    // With no stored values, the order is the identity, each width is 50, and the sort key is 1,
    // the project name ascending.
    ExplorerColumns columns;
    columns.LoadSettings();
    EXPECT_EQ(columns.Order(), kIdentity);
    EXPECT_EQ(columns.Widths(), (Ints{50, 50, 50, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(columns.SortKeys(), ExplorerSortKeys{1});
}

TEST_F(ExplorerColumnsTest, AStoredOrderIsUsedOnlyWhenItHoldsEveryFieldOnce)
{
    const struct {
        Ints stored;
        Ints expected;
    } cases[] = {
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kIdentity},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 8}, kIdentity},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 11}, kIdentity},
        {{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kIdentity},
    };
    for (const auto& c : cases) {
        Store("ColumnOrder", c.stored);
        ExplorerColumns columns;
        columns.LoadSettings();
        EXPECT_EQ(columns.Order(), c.expected) << c.stored[9];
    }
}

TEST_F(ExplorerColumnsTest, StoredSortKeysKeepTheFirstValidKeyOfEachField)
{
    const struct {
        Ints stored;
        ExplorerSortKeys expected;
    } cases[] = {
        {{3, -3, 0, 11, 2}, {3, 2}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1}},
        {{-10, 10, -11, 5}, {-10, 5}},
        {{std::numeric_limits<int>::min(), 7}, {7}},
    };
    for (const auto& c : cases) {
        Store("SortOrder", c.stored);
        ExplorerColumns columns;
        columns.LoadSettings();
        EXPECT_EQ(columns.SortKeys(), c.expected) << c.stored[0];
    }
}

TEST_F(ExplorerColumnsTest, HeaderClicksBuildTheKeysThatAreSaved)
{
    ExplorerColumns columns;
    columns.LoadSettings();
    // A click on a new column puts its key first, ascending, ahead of the keys already there.
    columns.ListView1ColumnClick(kSubmittedAmount);
    EXPECT_EQ(columns.SortKeys(), (ExplorerSortKeys{7, 1}));
    // A second click on the same column negates its key.
    columns.ListView1ColumnClick(kSubmittedAmount);
    EXPECT_EQ(columns.SortKeys(), (ExplorerSortKeys{-7, 1}));
    // A click on the project name moves key 1 to the front, and -7 follows it.
    columns.ListView1ColumnClick(kProjectName);
    EXPECT_EQ(columns.SortKeys(), (ExplorerSortKeys{1, -7}));
    columns.Widths()[2] = 120;
    columns.SaveSettings();

    // The two keys fill the first 8 bytes, and the eight unused slots of the 40 stored bytes are
    // zero.
    const std::string expected = std::string("\x01\x00\x00\x00\xF9\xFF\xFF\xFF", 8) + std::string(32, '\0');
    EXPECT_EQ(Stored("SortOrder"), expected);
    EXPECT_EQ(IntegersOfValue(Stored("ColumnWidth")), (Ints{50, 50, 120, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(IntegersOfValue(Stored("ColumnOrder")), kIdentity);

    ExplorerColumns again;
    again.LoadSettings();
    EXPECT_EQ(again.SortKeys(), (ExplorerSortKeys{1, -7}));
    EXPECT_EQ(again.Widths()[2], 120);
    // The reloaded widths differ from the defaults, so they count as stored; the object that did
    // the saving was loaded with nothing stored, and saving does not change that.
    EXPECT_TRUE(again.WidthsStored());
    EXPECT_FALSE(columns.WidthsStored());
}

TEST_F(ExplorerColumnsTest, TenDefaultWidthsCountAsNoneStored)
{
    struct Case {
        Ints widths;
        bool stored;
    };
    const Case cases[] = {
        {{50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, false},
        {{50, 50, 50, 50, 50, 50, 50, 50, 50, 51}, true},
        {{140, 90, 60, 60, 70, 60, 100, 150, 120, 70}, true},
    };
    for (const Case& c : cases) {
        const std::string bytes = ValueOfIntegers(c.widths);
        ASSERT_TRUE(RegWriteBinary("SelectEstimFileFormColumnWidth", bytes.data(), bytes.size()));
        ExplorerColumns columns;
        columns.LoadSettings();
        EXPECT_EQ(columns.WidthsStored(), c.stored) << c.widths[9];
        EXPECT_EQ(columns.Widths(), c.widths);
    }
}

TEST_F(ExplorerColumnsTest, TakeColumnOrderAcceptsOnlyAPermutation)
{
    ExplorerColumns columns;
    columns.TakeColumnOrder({1, 0, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(columns.Order(), (Ints{1, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A duplicate field and a list of only two entries are both refused, leaving the earlier
    // accepted order.
    columns.TakeColumnOrder({1, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    columns.TakeColumnOrder({1, 0});
    EXPECT_EQ(columns.Order(), (Ints{1, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A row whose only text is in the given field, so a comparison sees just that field.
RowTexts RowWith(int field, std::string text)
{
    RowTexts texts;
    texts[static_cast<std::size_t>(field)] = std::move(text);
    return texts;
}

TEST(ExplorerCompareTest, TextsCompareByteByByteWithTheYearTurnOfTheUpdateDate)
{
    const struct {
        int key;
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        // Amounts as their texts: a minus sign falls between the digits.
        {7, "       5,000", "      -1,000", -1},
        {7, "      -1,000", "      10,000", -1},
        {-7, "       5,000", "      -1,000", 1},
        // The update date's 99 comes before 00; the submission date's not.
        {10, "99/12/31", "00/01/01", -1},
        {-10, "99/12/31", "00/01/01", 1},
        {5, "99/12/31", "00/01/01", 1},
        {1, "AB", "ABC", -1},
        {1, "ア"_sj, "A", 1}, // 83 41: bytes compare unsigned
        {1, "same", "same", 0},
    };
    for (const auto& c : cases) {
        // The key's absolute value minus one is the field index, so key -7 fills field 6.
        const int field = (c.key < 0 ? -c.key : c.key) - 1;
        EXPECT_EQ(CompareRows(RowWith(field, c.a), RowWith(field, c.b), {c.key}), c.expected) << c.key << c.a;
    }
    RowTexts a = RowWith(0, "X");
    RowTexts b = RowWith(0, "X");
    a[6] = "           1";
    b[6] = "           2";
    // Field 0 is equal, so key -7 decides: field 6 in descending order puts "2" before "1", and a
    // therefore comes after b.
    EXPECT_EQ(CompareRows(a, b, {1, -7}), 1) << "equal primary keys fall to the next";
    EXPECT_EQ(CompareRows(a, a, {1, -7, 3}), 0);
}

} // namespace
