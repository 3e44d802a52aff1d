// The number fields of the dialogs: what typing may put into them and what
// their OK takes.
#include "shell/dialogs/NumberField.h"

#include "shell/dialogs/KojiInformationModel.h"
#include "shell/dialogs/SystemSettingsModel.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvi::dialogs {
namespace {

// Complete means the text is already a number in range. Refused means no further typing can make
// it one: a sign, a space, a comma, an exponent, a second point, too many decimals or a value
// above the maximum. Unfinished covers what is left. That includes values below the minimum, such
// as 4.99 or 0 for the 5..500 field, because other digits may still come into them.
TEST(NumberField, TypingRefusesWhatCanNeverBeANumberOfTheRange)
{
    // The two fields differ in range, in decimals (85.555 is refused here, 1.23456 in price) and
    // in empty text, which is Unfinished here but Complete in price.
    constexpr NumberField rate{5, 500, 2, 0, false};
    // The maximum needs a 64-bit value: ten nines are Complete, eleven are Refused.
    constexpr NumberField price{0, 9'999'999'999LL, 4, 10, true};
    struct Case {
        const char* text;
        const NumberField* field;
        NumberEntry entry;
    };
    const Case cases[] = {
        {"", &rate, NumberEntry::Unfinished},          {"", &price, NumberEntry::Complete},
        {"abc", &rate, NumberEntry::Refused},          {"8a", &rate, NumberEntry::Refused},
        {"-5", &rate, NumberEntry::Refused},           {"-5", &price, NumberEntry::Refused},
        {"-", &price, NumberEntry::Refused},           {"+5", &rate, NumberEntry::Refused},
        {"1,000", &price, NumberEntry::Refused},       {" 80", &rate, NumberEntry::Refused},
        {"1e3", &rate, NumberEntry::Refused},          {"85.5", &rate, NumberEntry::Complete},
        {"85.", &rate, NumberEntry::Complete},         {"85.55", &rate, NumberEntry::Complete},
        {"85.555", &rate, NumberEntry::Refused},       {"8.5.", &rate, NumberEntry::Refused},
        {"0", &rate, NumberEntry::Unfinished},         {"0.00", &rate, NumberEntry::Unfinished},
        {"0.001", &rate, NumberEntry::Refused},        {".", &rate, NumberEntry::Unfinished},
        {"4.99", &rate, NumberEntry::Unfinished},      {"5", &rate, NumberEntry::Complete},
        {"500", &rate, NumberEntry::Complete},         {"500.00", &rate, NumberEntry::Complete},
        {"500.01", &rate, NumberEntry::Refused},       {"501", &rate, NumberEntry::Refused},
        {"0000500", &rate, NumberEntry::Complete},     {"99999999999999999999", &rate, NumberEntry::Refused},
        {"9999999999", &price, NumberEntry::Complete}, {"99999999999", &price, NumberEntry::Refused},
        {"12500.5", &price, NumberEntry::Complete},    {"1.23456", &price, NumberEntry::Refused},
        {"0", &price, NumberEntry::Complete},
    };
    // Streaming the text names the failing case among the 33.
    for (const Case& c : cases)
        EXPECT_EQ(CheckNumberEntry(c.text, *c.field), c.entry) << c.text;
}

// RateOutOfRange returns the first bad rate in the order Cost, Adjust, Tax. The steps spoil Tax,
// then Adjust, then Cost, so each result shows that an earlier rate wins over later ones that are
// still bad.
TEST(NumberField, ProjectRatesOutOfRangeAreNamedInTabOrder)
{
    KojiInformationFields fields;
    fields.Rate(KojiRate::Cost) = "80";
    fields.Rate(KojiRate::Adjust) = "100";
    fields.Rate(KojiRate::Tax) = "8.9";
    EXPECT_EQ(RateOutOfRange(fields), std::nullopt);
    // Empty text counts as out of range here.
    fields.Rate(KojiRate::Tax) = "";
    EXPECT_EQ(RateOutOfRange(fields), KojiRate::Tax);
    fields.Rate(KojiRate::Adjust) = "1000";
    EXPECT_EQ(RateOutOfRange(fields), KojiRate::Adjust);
    fields.Rate(KojiRate::Cost) = "0.001";
    EXPECT_EQ(RateOutOfRange(fields), KojiRate::Cost);
    EXPECT_EQ(RateRangeMessage(KojiRate::Cost), "原価率は5から500までの数で入力してください."_sj);
    EXPECT_EQ(RateRangeMessage(KojiRate::Tax), "消費税率は0から30までの数で入力してください."_sj);
}

// Rows and columns count from 1; in a line, columns 3 and 4 hold the two prices and column 1 the
// name. Cells are searched row by row, so row 3 column 4 is named before row 5 column 3.
TEST(NumberField, LabourRatePricesOutOfRangeAreNamedByRowAndColumn)
{
    LabourRateGrid grid;
    // Row B's empty price cells are not out of range.
    grid.SetLines({"A\tAA\t15000\t18000\t", "B\tBB\t\t\t"});
    EXPECT_FALSE(grid.PriceOutOfRange());
    grid.SetCellText(3, 1, "abc"); // a name is no price
    EXPECT_FALSE(grid.PriceOutOfRange());
    // Rows 3 and 5 lie past the two set lines; setting a cell there is enough for it to be
    // checked.
    grid.SetCellText(3, 4, "abc");
    grid.SetCellText(5, 3, "-5");
    const std::optional<LabourRateGrid::Cell> wrong = grid.PriceOutOfRange();
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->row, 3);
    EXPECT_EQ(wrong->column, 4);
    EXPECT_EQ(LabourRateGrid::PriceRangeMessage(*wrong),
              "3行目の見積単価は0から9,999,999,999までの数で入力してください."_sj);
    // An emptied price is accepted again, so the next wrong cell, row 5 column 3, is named.
    grid.SetCellText(3, 4, "");
    ASSERT_TRUE(grid.PriceOutOfRange());
    EXPECT_EQ(grid.PriceOutOfRange()->row, 5);
    EXPECT_EQ(grid.PriceOutOfRange()->column, 3);
}

} // namespace
} // namespace sorvi::dialogs
