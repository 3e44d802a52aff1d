// The submitted estimate screen in the real editor: what a typed adjust
// rate, quantity, unit price or amount does to the row and to the rows
// below it, the questions asked before a rate is passed down, and what the
// screen shows where.
#include "tests/editor/screens/InputScreenFixture.h"

#include "common/text/SjisLiteral.h"

#include <cstring>
#include <string>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::MessageAnswer;

constexpr int kRateCell = 2;
constexpr int kAmountCell = 5;

class SubmittedScreenTest : public InputScreenTest {
protected:
    // What typing into a cell of a row asks.
    struct Question {
        int index; // the row's view index
        int cell;
        const char* typed;
        std::string text;
        MessageAnswer answer;
    };
    // Types into the cell of the row, answers the question that must come
    // with its caption, and checks that No leaves the row's adjust rate and
    // submitted amount as they were.
    void Ask(const Question& q, const char* caption)
    {
        GoTo(q.index);
        const KojiEstim_Tag before = RowAt(q.index);
        services.boxes->Clear();
        services.boxes->QueueAnswer(q.answer);
        Feed(Key(VK_LEFT, false, true));
        ToCell(q.cell);
        Enter(q.typed);
        ASSERT_EQ(Boxes().size(), 1u) << q.typed;
        EXPECT_EQ(Boxes()[0].text, q.text);
        EXPECT_EQ(Boxes()[0].caption, caption);
        if (q.answer == MessageAnswer::No) {
            EXPECT_EQ(RowAt(q.index).adjustRate, before.adjustRate) << q.typed;
            EXPECT_EQ(RowAt(q.index).submittedAmount, before.submittedAmount) << q.typed;
        }
    }
};

// 「基礎工事」 and more, 31 bytes: the question cuts it to 30 bytes without
// splitting the last character, to 29.
const std::string kLongName = "A"_sj + std::string("基礎工事の内訳と鉄筋型枠足場仮設"_sj);
const std::string kCutName = "A"_sj + std::string("基礎工事の内訳と鉄筋型枠足場"_sj);

TEST_F(SubmittedScreenTest, AdjustRatePricesAnItemFromItsStandardPriceAndWarnsWhenThePriceStays)
{
    const int item = tree->Add(-1, RowItem, Yen(3), Yen(1000));
    StartOn(3, 0);
    ToCell(2);
    Enter("110");
    const KojiEstim_Tag& r = *document->Row(item);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(r.submittedUnitPrice, Yen(1100));
    EXPECT_EQ(r.submittedAmount, Yen(3300));
    EXPECT_EQ(r.standardAmount, Yen(3000));
    EXPECT_EQ(Row(kFirstLine, 90, 99), "      3300");
    EXPECT_EQ(Row(kTotalLine, 90, 99), "      3300");
    EXPECT_EQ(Row(2, 56, 68), "        3,300");

    // 1,100.11 rounds to the same price: the rate stays, the amount is not
    // recomputed.
    Feed(Key(VK_LEFT));
    ASSERT_EQ(Cell(), 2);
    Enter("110.01");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "この比率では金額は変わりません."_sj);
    EXPECT_EQ(Boxes()[0].caption, "調整率の変更"_sj);
    EXPECT_EQ(r.adjustRate, fixed(1100100));
    EXPECT_EQ(r.submittedUnitPrice, Yen(1100));

    // Back to 100 %: the standard price again, without a warning.
    services.boxes->Clear();
    Feed(Key(VK_LEFT));
    Enter("100");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(r.submittedUnitPrice, Yen(1000));
    EXPECT_EQ(r.submittedAmount, Yen(3000));
}

TEST_F(SubmittedScreenTest, RateOnATotalOrParentRowIsAskedForAndPassedDownOrRestored)
{
    const int parent = tree->Add(-1, RowItem);
    document->Row(parent)->name.SetCut(kLongName.c_str());
    const int a = tree->Add(parent, RowItem, Yen(1), Yen(1000));
    const int b = tree->Add(parent, RowItem, Yen(2), Yen(1000));
    const int total = tree->Add(-1, RowTotal);
    const int other = tree->Add(-1, RowItem, Yen(1), Yen(400));
    StartOn(3, 0);
    const std::string parentQuestion = kCutName + "\nの調整率を 95% にしますか？"_sj;
    const std::string wholeQuestion = "見積書全体の調整率を 95% にしますか？"_sj;
    const Question questions[] = {
        {0, kRateCell, "95", parentQuestion, MessageAnswer::No},
        {1, kRateCell, "95", wholeQuestion, MessageAnswer::No},
        {0, kRateCell, "95", parentQuestion, MessageAnswer::Yes},
    };
    for (const Question& q : questions)
        Ask(q, "調整率による単価の変更"_sj);
    // Passed down: the rows below price themselves at 95 %, the rest of the
    // estimate keeps its rate.
    for (int id : {a, b}) {
        EXPECT_EQ(document->Row(id)->adjustRate, Yen(95));
        EXPECT_EQ(document->Row(id)->submittedUnitPrice, Yen(950));
    }
    EXPECT_EQ(document->Row(parent)->adjustRate, Yen(95));
    EXPECT_EQ(document->Row(parent)->submittedAmount, Yen(2850));
    EXPECT_EQ(document->Row(other)->submittedUnitPrice, Yen(400));
    EXPECT_EQ(Row(kFirstLine, 90, 99), "      2850");
    EXPECT_EQ(Row(kTotalLine, 90, 99), "      3250");

    // On the total row every item row of the estimate takes it.
    Ask({1, kRateCell, "110", "見積書全体の調整率を 110% にしますか？"_sj, MessageAnswer::Yes},
        "調整率による単価の変更"_sj);
    EXPECT_EQ(document->Row(total)->adjustRate, Yen(110));
    EXPECT_EQ(document->Row(a)->submittedUnitPrice, Yen(1100));
    EXPECT_EQ(document->Row(other)->submittedUnitPrice, Yen(440));
    EXPECT_EQ(document->Row(other)->submittedAmount, Yen(440));
}

TEST_F(SubmittedScreenTest, TargetAmountIsMetByTheClosestWholePercentAfterAQuestionWithTheYenSign)
{
    const int parent = tree->Add(-1, RowItem);
    document->Row(parent)->name.SetCut("KISO");
    const int a = tree->Add(parent, RowItem, Yen(1), Yen(1000));
    tree->Add(parent, RowItem, Yen(1), Yen(1000));
    const int empty = tree->Add(-1, RowItem);
    tree->Add(empty, RowItem, Yen(1), Yen(0));
    const int total = tree->Add(-1, RowTotal);
    StartOn(3, 0);
    // 2,166 lies closest to 108 % of 2,000; the whole estimate, 2,000 too,
    // is met best by 95 % for 1,904.
    const Question questions[] = {
        {0, kAmountCell, "2166", "KISO\nの内訳合計金額を \\2,160 にしますか？"_sj, MessageAnswer::No},
        {0, kAmountCell, "2166", "KISO\nの内訳合計金額を \\2,160 にしますか？"_sj, MessageAnswer::Yes},
        {2, kAmountCell, "1904", "見積書全体の合計金額を \\1,900 にしますか？"_sj, MessageAnswer::No},
    };
    for (const Question& q : questions)
        Ask(q, "指定の見積金額に調整"_sj);
    EXPECT_EQ(document->Row(parent)->adjustRate, Yen(108));
    EXPECT_EQ(document->Row(parent)->submittedAmount, Yen(2160));
    EXPECT_EQ(document->Row(a)->adjustRate, Yen(108));
    EXPECT_EQ(document->Row(a)->submittedUnitPrice, Yen(1080));
    EXPECT_EQ(document->Row(total)->adjustRate, Yen(100));

    // A breakdown that comes to nothing has no rate to fit: nothing is asked.
    GoTo(1);
    services.boxes->Clear();
    Feed(Key(VK_RIGHT, false, true));
    Enter("500");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->Row(empty)->adjustRate, Yen(100));
}

TEST_F(SubmittedScreenTest, PricesOfARowWithChildrenAreRefusedUnlessItIsACostBreakdownSheetsQuantity)
{
    const int parent = tree->Add(-1, RowItem);
    tree->Add(parent, RowItem, Yen(1), Yen(1000));
    const int sheet = tree->Add(-1, RowItem, Yen(1));
    tree->Add(sheet, RowItem, Yen(1), Yen(700));
    document->Row(sheet)->isBreakdownSheet = 1;
    document->Row(sheet)->breakdownQuantity = Yen(1);
    StartOn(3, 0);
    const KojiEstim_Tag& p = *document->Row(parent);
    const fixed quantity = p.submittedQuantity;
    ToCell(3);
    Enter("5");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "下位のデータがあるので、調整率か見積金額を調整してください."_sj);
    EXPECT_EQ(Boxes()[0].caption, "金額の変更"_sj);
    EXPECT_EQ(p.submittedQuantity, quantity);

    // The unit price of a row with children is its breakdown's: the cell
    // shows nothing and takes nothing.
    services.boxes->Clear();
    ASSERT_EQ(Cell(), 4);
    EXPECT_EQ(Row(kFirstLine, 80, 88), std::string(9, ' '));
    Feed(Chars("5"));
    Feed(Char(13));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(p.submittedUnitPrice, Yen(1000));

    // A cost-breakdown sheet has a quantity of its own.
    GoTo(1);
    Feed(Key(VK_LEFT, false, true));
    ToCell(3);
    Enter("2");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->Row(sheet)->submittedQuantity, Yen(2));
    EXPECT_EQ(document->Row(sheet)->submittedAmount, Yen(1400));
    EXPECT_EQ(Row(kFirstLine + 1, 80, 88), "      700");
}

TEST_F(SubmittedScreenTest, AmountOfADiscountRowBecomesQuantityOneAtThatPriceAndOfAnItemIsNotTaken)
{
    const int discount = tree->Add(-1, RowDiscount);
    const int kept = tree->WithAmount(-1, RowDiscount, -500);
    const int item = tree->Add(-1, RowItem, Yen(2), Yen(100));
    StartOn(3, 0);
    ToCell(5);
    Enter("-10000", true);
    const KojiEstim_Tag& d = *document->Row(discount);
    EXPECT_EQ(d.submittedQuantity, Yen(1));
    EXPECT_EQ(d.submittedUnitPrice, Yen(-10000));
    EXPECT_EQ(d.submittedAmount, Yen(-10000));
    EXPECT_EQ(d.standardAmount, Yen(-10000));
    EXPECT_EQ(Row(kFirstLine, 13, 22), "    -10000");

    // A standard amount of its own stays.
    ASSERT_EQ(CursorIndex(), 1);
    ToCell(5);
    // Emptied and typed as 0, over which the minus sign starts a number
    // rather than the calculator.
    Feed(std::vector<GETKEY>(4, Char(8)));
    Enter("0-800", true);
    EXPECT_EQ(document->Row(kept)->submittedUnitPrice, Yen(-800));
    EXPECT_EQ(document->Row(kept)->standardAmount, Yen(-500));

    // An item's amount is its quantity times its unit price.
    ToCell(5);
    Enter("999");
    EXPECT_EQ(document->Row(item)->submittedAmount, Yen(200));
    EXPECT_EQ(Row(kFirstLine + 2, 90, 99), "       200");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SubmittedScreenTest, BelowTheTopATotalRowHasNeitherRateNorAmount)
{
    const int parent = tree->Add(-1, RowItem);
    tree->Add(parent, RowItem, Yen(1), Yen(1000));
    const int lowerTotal = tree->Add(parent, RowTotal);
    StartOn(3, 0);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    GoTo(1);
    const KojiEstim_Tag before = *document->Row(lowerTotal);
    ToCell(2);
    Feed(Chars("50"));
    Feed(Char(13));
    ToCell(2);
    Feed(Chars("777"));
    Feed(Char(13));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->Row(lowerTotal)->adjustRate, before.adjustRate);
    EXPECT_EQ(document->Row(lowerTotal)->submittedAmount, before.submittedAmount);
    EXPECT_EQ(Row(kFirstLine + 2, 62, 68), std::string(7, ' '));
    // The screen draws the total's amount itself.
    EXPECT_EQ(Row(kFirstLine + 2, 90, 99), "      1000");
}

TEST_F(SubmittedScreenTest, RateUnderACostBreakdownSheetReachesTheSheetsOfTheSameItem)
{
    const int sheet = tree->Add(-1, RowItem, Yen(1));
    tree->Add(sheet, RowItem, Yen(1), Yen(1000));
    const int same = tree->Add(-1, RowItem, Yen(1));
    const int copied = tree->Add(same, RowItem, Yen(1), Yen(500));
    for (int id : {sheet, same}) {
        document->Row(id)->isBreakdownSheet = 1;
        document->Row(id)->breakdownQuantity = Yen(1);
        std::strcpy(document->Row(id)->itemCode, "S");
    }
    StartOn(3, 0);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    ToCell(2);
    Enter("110");
    // The other sheet's breakdown is this one's, priced anew.
    const KojiEstim_Tag& copy = *document->Row(copied);
    EXPECT_EQ(copy.adjustRate, Yen(110));
    EXPECT_EQ(copy.submittedUnitPrice, Yen(1100));
    EXPECT_EQ(document->Row(same)->submittedAmount, Yen(1100));
}

TEST_F(SubmittedScreenTest, ColumnsTitlesAndTotalsStandWhereTheyBelong)
{
    const int sheet = tree->Add(-1, RowItem, Yen(2));
    tree->Add(sheet, RowItem, Yen(3), Yen(100));
    document->Row(sheet)->isBreakdownSheet = 1;
    document->Row(sheet)->breakdownQuantity = Yen(1);
    const int comment = tree->Add(-1, RowComment);
    document->Row(comment)->budgetAmount = Yen(5);
    const int item = tree->Add(-1, RowItem, Yen(1), Yen(1000));
    document->Row(item)->budgetUnitPrice = Yen(800);
    tree->Add(-1, RowTotal);
    struct Text {
        int line;
        int column;
        const char* text;
    };
    // clang-format off
    const Text texts[] = {
        {4, 24, "No."}, {4, 32, "項 目 名 称"_sj}, {4, 63, "調整率"_sj}, {4, 71, "見積数量"_sj},
        {4, 81, "見積単価"_sj}, {4, 90, "提出見積額"_sj}, {4, 13, "基準見積額"_sj}, {4, 2, "実行予算額"_sj},
        {kTotalLine, 39, "利益金額"_sj}, {kTotalLine, 60, "調整金額"_sj}, {kTotalLine, 81, "提出見積"_sj},
    };
    // clang-format on
    StartOn(3, 0);
    for (const Text& t : texts) {
        const int end = t.column + static_cast<int>(std::strlen(t.text)) - 1;
        EXPECT_EQ(Row(t.line, t.column, end), t.text) << t.column;
        EXPECT_EQ(Fore(t.column, t.line), 5) << t.column;
    }
    // The sheet: budget and standard amounts, its unit price from the
    // breakdown, the number of a row with children.
    EXPECT_EQ(Row(kFirstLine, 2, 11), "       600");
    EXPECT_EQ(Row(kFirstLine, 13, 22), "       600");
    EXPECT_EQ(Row(kFirstLine, 24, 26), "  1");
    EXPECT_EQ(Fore(26, kFirstLine), 0);
    EXPECT_EQ(Row(kFirstLine, 80, 88), "      300");
    // A comment shows no amounts.
    EXPECT_EQ(Row(kFirstLine + 1, 2, 22), std::string(21, ' '));
    // The total row's amount is drawn by the screen.
    EXPECT_EQ(Row(kFirstLine + 3, 90, 99), "      1600");
    EXPECT_EQ(Row(kFirstLine + 4, 24, 26), "   ");
    // Budget 1,400, standard and submitted 1,600.
    EXPECT_EQ(Row(kTotalLine, 2, 11), "      1400");
    EXPECT_EQ(Row(kTotalLine, 13, 22), "      1600");
    EXPECT_EQ(Row(kTotalLine, 48, 57), "       200");
    EXPECT_EQ(Row(kTotalLine, 69, 78), "         0");
    EXPECT_EQ(Row(kTotalLine, 90, 99), "      1600");
    EXPECT_EQ(Level()->CurrentScreen()->AmountKind(), 2);

    Feed(Key(VK_LEFT, true));
    EXPECT_EQ(ScreenId(), 2);
    Feed(Key(VK_RIGHT, true));
    EXPECT_EQ(ScreenId(), 3);
    Feed(Key(VK_RIGHT, true));
    EXPECT_EQ(ScreenId(), 5);
}

TEST_F(SubmittedScreenTest, CellsWalkAndTheCalculatorOffersTheRate)
{
    const int item = tree->Add(-1, RowItem, Yen(2), Yen(1000));
    tree->Add(-1, RowItem, Yen(1), Yen(100));
    StartOn(3, 0);
    Feed(Key(VK_RIGHT, false, true));
    ASSERT_EQ(Cell(), 5);
    Feed(Key(VK_RIGHT));
    EXPECT_EQ(Cell(), 5);
    Feed(Key(VK_LEFT));
    EXPECT_EQ(Cell(), 4);
    Feed(Char(13));
    Feed(Char(13));
    EXPECT_EQ(Cell(), 0);
    EXPECT_EQ(CursorIndex(), 1);

    Feed(Key(VK_UP));
    ToCell(2);
    Feed(Chars("+"));
    const Popup p = FindCalculator();
    ASSERT_NE(p.line, 0);
    EXPECT_EQ(Row(p.line + 1, p.column + 1, p.column + 5), "100+ ");
    Feed(Chars("5"));
    Feed(Char(13));
    Feed(Char(13));
    EXPECT_EQ(FindCalculator().line, 0);
    EXPECT_EQ(document->Row(item)->adjustRate, Yen(105));
    EXPECT_EQ(document->Row(item)->submittedAmount, Yen(2100));
}

} // namespace
} // namespace sorvi::editor::test
