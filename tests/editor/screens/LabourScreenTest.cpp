// The labour-productivity screen in the real editor: the row kinds in the
// column 「行属性」, the labour-rate columns five at a time with the window's
// horizontal scroll bar when the run has more, and a labour-rate row that
// keeps no amounts of its own.
#include "tests/editor/screens/InputScreenFixture.h"

#include "common/text/SjisLiteral.h"
#include "common/text/StringList.h"
#include "estimate/masters/Bugakari.h"
#include "screen/KeyCodes.h"
#include "screen/WindowMessages.h"

#include <string>
#include <vector>

namespace sorvi::editor::test {
namespace {

constexpr int kLabourTitleLine = 4;

class LabourScreenTest : public InputScreenTest {
protected:
    void SetUp() override
    {
        InputScreenTest::SetUp();
        if (KojiEstim_Tag::LabourColumns() != labourColumns)
            GTEST_SKIP() << "the labour-rate blocks of this process were made with another column count";
        // Short names 「列1」 to 「列8」.
        TStringList lines;
        for (int i = 1; i <= 8; ++i)
            lines.Add("列"_sj + std::to_string(i) + "\tlong");
        labourMaster.SetLines(&lines);
    }
    // The horizontal scroll-bar requests the screen sent.
    std::vector<sorvi::screen::ScrollBarRequest> BarRequests() const
    {
        std::vector<sorvi::screen::ScrollBarRequest> out;
        for (const sorvi::screen::HostRequest& r : host.RequestsFor(UM_SCROLLBAR))
            if (r.scroll && r.scroll->kind >= 10)
                out.push_back(*r.scroll);
        return out;
    }
    // Six cells at the labour-rate cell i (0 to 4).
    std::string LabourCell(int line, int i) const { return Row(line, 66 + 7 * i, 71 + 7 * i); }

    BUGAKARI labourMaster;
};

class EightColumnLabourScreenTest : public LabourScreenTest {
protected:
    EightColumnLabourScreenTest() { labourColumns = 8; }
};

TEST_F(EightColumnLabourScreenTest, TheWindowsHorizontalBarScrollsTheLabourColumnsAndIsHiddenOnLeaving)
{
    const int row = tree->Add(-1, RowItem, Yen(1), Yen(100));
    for (int i = 0; i < 8; ++i)
        document->Row(row)->LabourAmountsToWrite()[i] = Yen(i + 1);
    StartOn(4, 0);
    std::vector<sorvi::screen::ScrollBarRequest> bars = BarRequests();
    ASSERT_EQ(bars.size(), 1u);
    const sorvi::screen::ScrollBarRequest& shown = bars[0];
    EXPECT_EQ(shown.kind, 14);
    EXPECT_EQ(shown.unused1, 0);
    EXPECT_EQ(shown.unused2, 5);
    EXPECT_EQ(shown.range, 2);
    EXPECT_EQ(shown.page, 5);
    // Over the totals line, from the middle of column 65 to the middle of
    // column 100.
    const int cw = screen->CharWidth;
    EXPECT_EQ(shown.left, 64 * cw + cw / 2);
    EXPECT_EQ(shown.right, 99 * cw + cw / 2);
    EXPECT_EQ(shown.top, (kTotalLine - 1) * screen->LineHeight);
    EXPECT_EQ(shown.bottom, kTotalLine * screen->LineHeight - 1);
    EXPECT_EQ(LabourCell(kLabourTitleLine, 0), "列1   "_sj);
    EXPECT_EQ(LabourCell(kLabourTitleLine, 4), "列5   "_sj);
    EXPECT_EQ(LabourCell(kFirstLine, 0), "     1");
    EXPECT_EQ(LabourCell(kFirstLine, 4), "     5");

    // The window's bar at 3: columns 4 to 8.
    Feed(CommandRecord(CMD_HSCROLL, 3, 0));
    EXPECT_EQ(editing->labourColumnOffset, 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(LabourCell(kLabourTitleLine, i), "列"_sj + std::to_string(i + 4) + "   ") << i;
        EXPECT_EQ(LabourCell(kFirstLine, i), "     " + std::to_string(i + 4)) << i;
    }
    ToCell(4);
    Enter("9");
    EXPECT_EQ(document->Row(row)->labourAmounts[3], Yen(9));
    EXPECT_EQ(document->Row(row)->labourAmounts[0], Yen(1));

    // Leaving the screen hides the bar.
    Feed(Key(VK_RIGHT, true));
    ASSERT_EQ(ScreenId(), 6);
    bars = BarRequests();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].kind, 13);
}

TEST_F(LabourScreenTest, FiveColumnsNeedNoBarAndTheRowKindColumnNamesEveryKind)
{
    const int kinds[] = {RowItem, RowSubtotal, RowTotal, RowExpense, RowComment, RowDiscount, RowTax};
    for (int kind : kinds)
        tree->Add(-1, kind);
    tree->Add(-1, RowExpense, {}, {}, "B2");
    StartOn(4, 0);
    for (const sorvi::screen::ScrollBarRequest& r : BarRequests())
        EXPECT_NE(r.kind, 14);
    const char* const texts[] = {"ﾃﾞｰﾀ行"_sj, "小計行"_sj, "合計行"_sj, "経費行"_sj,
                                 "ｺﾒﾝﾄ行"_sj, "値引行"_sj, "消費税"_sj, "   列2"_sj};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Row(kFirstLine + i, 59, 64), texts[i]) << i;
    EXPECT_EQ(Row(kFirstLine + 8, 59, 64), std::string(6, ' '));
    EXPECT_EQ(Row(kLabourTitleLine, 59, 64), "行属性"_sj);
}

TEST_F(LabourScreenTest, ALabourRateRowKeepsNoAmountsAfterAnEdit)
{
    const int item = tree->Add(-1, RowItem, Yen(1), Yen(100));
    const int labour = tree->Add(-1, RowExpense, {}, {}, "B1");
    KojiEstim_Tag& rate = *document->Row(labour);
    rate.LabourAmountsToWrite()[1] = Yen(-5);
    rate.LabourAmountsToWrite()[3] = Yen(7);
    StartOn(4, 0);
    GoTo(1);
    ToCell(4);
    Enter("3");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rate.labourAmounts[i], fixed()) << i;
    // Any other row keeps what was typed.
    GoTo(0);
    Feed(Key(VK_LEFT, false, true));
    ToCell(5);
    Enter("2");
    EXPECT_EQ(document->Row(item)->labourAmounts[1], Yen(2));
}

} // namespace
} // namespace sorvi::editor::test
