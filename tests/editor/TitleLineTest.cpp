// The title line and the status line as the cells hold them: each total
// stands inside its own colour box, whatever its size; a value too long for
// its field is cut with a mark instead of running over its neighbour; the
// row count keeps its label; a click on a box chooses that box's screen.
#include "tests/editor/LevelFixture.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace sorvi::editor::test {
namespace {

// A colour box of the title line: its columns and palette colour, and the
// screen a click on it asks for.
struct TitleBox {
    int first;
    int last;
    int colour;
    int screen;
};
constexpr std::array<TitleBox, 3> kTitleBoxes = {{{26, 40, 13, 0}, {41, 54, 12, 2}, {55, 68, 11, 3}}};
constexpr int kTitleLine = 2; // the top level's title line

class TitleLineTest : public LevelTest {
protected:
    // The cells of the title line whose text is not blank, from column
    // first to last.
    std::vector<int> TextColumns(int first, int last) const
    {
        std::vector<int> columns;
        const std::string line = Row(kTitleLine);
        for (int c = first; c <= last; ++c)
            if (line[static_cast<std::size_t>(c - 1)] != ' ')
                columns.push_back(c);
        return columns;
    }

    // Every text cell of a box's span is painted in the box's colour, and
    // the box shows the total right-aligned at its last column.
    void ExpectTotalsInTheirBoxes(const std::string& total, const char* what)
    {
        for (const TitleBox& box : kTitleBoxes) {
            const int first = box.last - static_cast<int>(total.size()) + 1;
            EXPECT_EQ(Row(kTitleLine, first, box.last), total) << what << ", box from " << box.first;
            EXPECT_EQ(Row(kTitleLine, box.first, first - 1),
                      std::string(static_cast<std::size_t>(first - box.first), ' '))
                << what << ", box from " << box.first;
            for (int column = box.first; column <= box.last; ++column)
                EXPECT_EQ(Map(column, kTitleLine), box.colour) << what << ", column " << column;
        }
        // Nothing of a total reaches past the last box.
        EXPECT_TRUE(TextColumns(69, 75).empty()) << what;
    }

    void Click(int column, int line)
    {
        const int x = (column - 1) * screen->CharWidth + screen->CharWidth / 2;
        const int y = (line - 1) * screen->LineHeight + screen->LineHeight / 2;
        Feed(CommandRecord(CMD_MOUSE_CLICK, x, y));
    }
};

TEST_F(TitleLineTest, TotalsOfANewEstimateStandInsideTheirBoxes)
{
    StartEditor();
    ExpectTotalsInTheirBoxes("0", "a new estimate");
}

// Ten billion yen and more stand whole while they fit fourteen cells; longer
// totals are cut at the box's edge and end in the mark,
// negative ones too.
struct TitleTotalCase {
    const char* name;
    long long yen;
    const char* shown;
};

class TitleTotalTest : public TitleLineTest, public ::testing::WithParamInterface<TitleTotalCase> {};

TEST_P(TitleTotalTest, TotalStandsInsideItsBox)
{
    tree->Item(-1, GetParam().yen);
    StartEditor();
    ExpectTotalsInTheirBoxes(GetParam().shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TitleTotalTest,
                         ::testing::Values(TitleTotalCase{"TwelveBillion", 12'345'678'901LL, "12,345,678,901"},
                                           TitleTotalCase{"LongestWhole", 99'999'999'999LL, "99,999,999,999"},
                                           TitleTotalCase{"LongestNegative", -9'999'999'999LL, "-9,999,999,999"},
                                           TitleTotalCase{"TooLong", 123'456'789'012LL, "123,456,789,0>"},
                                           TitleTotalCase{"TooLongNegative", -12'345'678'901LL, "-12,345,678,9>"}),
                         [](const ::testing::TestParamInfo<TitleTotalCase>& param) { return param.param.name; });

// In a breakdown the total follows its "=" and the unit price ends before
// the unit; however long, neither runs into the other or past the unit.
TEST_F(TitleLineTest, BreakdownTotalAndUnitPriceKeepApart)
{
    const int parent = tree->Add(-1, RowItem);
    std::strcpy(document->Row(parent)->unit, "m");
    tree->Item(parent, 12'345'678'901LL);
    document->Row(parent)->isBreakdownSheet = 1;
    document->Row(parent)->breakdownQuantity = Yen(1);
    StartEditor();
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    const int line = Level()->headerLine - 2;
    const int tab = Level()->tabColumn;
    EXPECT_EQ(Row(line, tab + 26, tab + 41), "=12,345,678,901 ");
    EXPECT_EQ(Row(line, tab + 42, tab + 52), "12,345,678>");
    EXPECT_EQ(Row(line, tab + 53, tab + 57), "/m   ");
}

TEST_F(TitleLineTest, BreakdownQuantityTooLongForItsFieldIsCutBeforeTheEqualsSign)
{
    const int parent = tree->Add(-1, RowItem);
    std::strcpy(document->Row(parent)->unit, "m");
    tree->Item(parent, 1000);
    document->Row(parent)->isBreakdownSheet = 1;
    document->Row(parent)->breakdownQuantity = Yen(123'456'789'012LL);
    StartEditor();
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    const int line = Level()->headerLine - 2;
    const int tab = Level()->tabColumn;
    // The quantity's field ends at the cell before the "=".
    EXPECT_EQ(Row(line, tab + 15, tab + 20), "123456");
    EXPECT_EQ(Row(line, tab + 25, tab + 26), ">=");
}

TEST_F(TitleLineTest, ThirtyThousandRowsKeepTheCountApartFromItsLabel)
{
    for (int n = 0; n < KojiEstim::kMaxRows; ++n)
        tree->Add(-1, RowComment);
    StartEditor();
    ASSERT_EQ(document->UsedRowCount(), 30000);
    EXPECT_EQ(Row(1, 75, 85), "件数: 30000"_sj);
}

// Each box's first and last column choose its own screen: the cells where
// two boxes meet belong to the box whose colour they show.
TEST_F(TitleLineTest, ClicksOnTheBoxesFollowTheirColours)
{
    tree->Item(-1, 1000);
    document->header.lastInputScreen = 3;
    StartEditor();
    ASSERT_EQ(ScreenId(), 3);
    for (const TitleBox& box : kTitleBoxes) {
        Click(box.first, kTitleLine);
        EXPECT_EQ(ScreenId(), box.screen) << "box from " << box.first;
        Click(box.last, kTitleLine);
        EXPECT_EQ(ScreenId(), box.screen) << "box to " << box.last;
    }
}

} // namespace
} // namespace sorvi::editor::test
