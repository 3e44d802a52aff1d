// The estimate print's entry takes the one job of the process and asks for
// its conditions with the estimate's title.
#include "printing/engine/PrintJobGuard.h"
#include "printing/entry/PrintingEntry.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;

class EstimatePrintConditionsTest : public sorvi::test::EngineTest {};

TEST_F(EstimatePrintConditionsTest, AsksForTheConditionsWhileItHoldsTheJob)
{
    ui_->AnswerPrintConditions(1);
    EXPECT_EQ(sorvi::printing::AskEstimatePrintConditions(*engine_, true), 1);
    EXPECT_EQ(sorvi::printing::AskEstimatePrintConditions(*engine_, false), 0); // cancelled
    EXPECT_EQ(ui_->Log(), (std::vector<std::string>{"2048 pdf Sorvi 見積書"_sj, "2048 Sorvi 見積書"_sj}));
    // The job is free again: a list print can take it.
    EXPECT_TRUE(sorvi::printing::PrintJobGuard(*engine_, "Sorvi test").Held());

    // While another job holds the engine nothing is asked.
    const sorvi::printing::PrintJobGuard other(*engine_, "Sorvi other");
    ASSERT_TRUE(other.Held());
    ui_->AnswerPrintConditions(1);
    EXPECT_EQ(sorvi::printing::AskEstimatePrintConditions(*engine_, false), 0);
    const std::vector<std::string> log = ui_->Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("2048"); }), 2);
    ASSERT_EQ(ui_->Boxes().size(), 1u);
    EXPECT_EQ(ui_->Boxes()[0].text, "他の印刷が終わってから実行して下さい."_sj);
}
