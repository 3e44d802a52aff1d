// The detailed estimate report of the fixture estimate.
#include "printing/reports/DetailedReport.h"
#include "tests/printing/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::reports::PrintDetailedReport;
using sorvi::test::ReportTest;

namespace {

// Exact match of a whole line, so every tab field, including empty trailing ones, must agree.
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Prefix match, so a test can pin a line's leading fields and leave the rest unchecked.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
}

} // namespace

TEST_F(ReportTest, TheDetailedReportComparesTheThreeAmountSets)
{
    // Level 3 reaches the report through the scripted printer dialog. Lines keeps only text ended
    // by CRLF, so the fixture file is split the same way as the clipboard.
    const std::vector<std::string> lines = Lines(ToClipboard(PrintDetailedReport, 3));
    EXPECT_EQ(lines, Lines(Expected("ReportSample-detailed-3.txt")));
    EXPECT_EQ(lines.front(), "見積詳細報告書"_sj);
    // Profit = submitted - budget, its rate over the standard amount.
    EXPECT_TRUE(HasLine(lines, "電気設備\t\t80000\t100000\t95.0\t95000\t15000\t15.0"_sj));
    // A zero-quantity item is printed; a subtotal has no adjust rate; a
    // discount no adjust rate, profit or rate.
    EXPECT_TRUE(HasLineStarting(lines, "型枠\t\t0\t0\t95.0"_sj));
    // The fields after the name run budget, standard, adjust rate, submitted, profit, rate, as
    // 電気設備 shows: 95000 - 80000 = 15000, and 15000 / 100000 = 15.0. A subtotal's adjust-rate field
    // is empty, and the prefix leaves its profit unchecked.
    EXPECT_TRUE(HasLineStarting(lines, "小計\t\t150000\t187500\t\t"_sj));
    // Checked whole: budget, standard and submitted are -5000, while adjust rate, profit and rate
    // stay empty.
    EXPECT_TRUE(HasLine(lines, "値引き\t\t-5000\t-5000\t\t-5000\t\t"_sj));
    // The closing line from the header's totals.
    EXPECT_TRUE(lines.back().starts_with("合      計\t\t"_sj)) << lines.back();
}

// Level 0 (建築工事) prints at every choice. Choosing 2 adds 基礎工事 and choosing 3 adds コンクリート, so each
// chosen level shows the levels above it.
TEST_F(ReportTest, TheChosenDetailedLevelPrintsTheLevelsAboveIt)
{
    struct Case {
        int chosen;
        bool level1;
        bool level2;
    };
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        const std::vector<std::string> lines = Lines(ToClipboard(PrintDetailedReport, c.chosen));
        // Streaming the chosen level names the failing case.
        EXPECT_TRUE(HasLineStarting(lines, "建築工事\t"_sj)) << c.chosen;
        EXPECT_EQ(HasLineStarting(lines, "基礎工事\t"_sj), c.level1) << c.chosen;
        EXPECT_EQ(HasLineStarting(lines, "コンクリート\t"_sj), c.level2) << c.chosen;
    }
}

TEST_F(ReportTest, TheDetailedReportPrintsGroupedAmountsAndAThickRuleBeforeItsClosingLine)
{
    // Target 0 draws on the fake device, where ToClipboard uses target 2, so the page's display
    // list can be inspected.
    engine_->Conditions.OutputTarget = 0;
    Answer(3);
    PrintDetailedReport(*engine_, doc_);
    ASSERT_FALSE(device_->pages.empty());
    // The closing line is looked for on the last page only.
    const auto& page = device_->pages.back()->Items();
    std::vector<std::string> texts;
    int closingY = -1;
    std::vector<int> thickRules; // from the left edge
    // A line's width is the width of the last SetPenItem before it in the list, so pen is updated
    // in drawing order.
    int pen = 0;
    for (const auto& item : page) {
        if (const auto* p = std::get_if<sorvi::canvas::SetPenItem>(&item))
            pen = p->pen.width;
        if (const auto* t = std::get_if<sorvi::canvas::TextItem>(&item)) {
            texts.push_back(t->text);
            if (t->text == "  合      計"_sj)
                closingY = t->at.y;
        }
        // Only rules drawn from the left edge with the engine's thick pen count.
        if (const auto* l = std::get_if<sorvi::canvas::LineItem>(&item))
            if (l->from.x == 0 && pen == engine_->ThickLine())
                thickRules.push_back(l->from.y);
    }
    // On the page, amounts are grouped ("15,000"), unlike the clipboard's 15000.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "15,000"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "15.0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "95.0"), texts.end());
    // closingY starts at -1, so this also proves the closing label was drawn.
    ASSERT_GT(closingY, 0);
    // The last thick rule stands within two lines above the closing line.
    ASSERT_FALSE(thickRules.empty());
    // The largest y is the lowest thick rule. It must fall strictly between closingY - 2 line
    // heights and closingY.
    const int last = *std::max_element(thickRules.begin(), thickRules.end());
    EXPECT_LT(last, closingY);
    EXPECT_GT(last, closingY - 2 * engine_->BaseLineHeight());
}
