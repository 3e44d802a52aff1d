// The estimate print's job on the fake printer with scripted requests:
// copies, the checked sheets, the warnings that abandon the job, a cancel
// in the middle and the PDF's title and notice.
#include "estimate/document/KojiEstim.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/PrintEstimateJob.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace sorvi::sjis_literal;
using sorvi::estimprint::EstimPrintChoice;
using sorvi::estimprint::EstimPrintParam;
using sorvi::test::EstimateTree;

class PrintEstimateJobTest : public sorvi::test::EngineTest {
protected:
    // Two level-0 rows, the first with one group of six items: a cover, a
    // summary-detail page and the items over two breakdown pages of five
    // lines.
    void SetUp() override
    {
        const int first = tree_.Add(-1);
        tree_.Add(-1);
        tree_.AddItems(tree_.Add(first), 6);
        ASSERT_TRUE(sorvi::test::WriteRowLayout(layout_, 3, 5));
    }
    void Choose(int target, int copies = 1, EstimPrintParam options = EstimPrintParam::Defaults(),
                std::filesystem::path layout = {})
    {
        options[EstimPrintParam::Copies] = copies;
        EstimPrintChoice choice;
        choice.options = options;
        choice.layoutPath = layout.empty() ? layout_ : layout;
        choice.target = target;
        sorvi::estimprint::SetEstimPrintChoice(choice);
        ui_->AnswerPrintConditions(1);
    }
    std::vector<std::string> PageDumps() const
    {
        std::vector<std::string> dumps;
        for (std::size_t i = 0; i < device_->pages.size(); ++i)
            dumps.push_back(device_->PageDump(i));
        return dumps;
    }

    EstimateTree tree_;
    std::filesystem::path layout_ = tmp_.Path() / "rows.qzLay";
};

TEST_F(PrintEstimateJobTest, CopiesRepeatEveryPrintedPageOnThePrinterOnly)
{
    KojiEstim& doc = tree_.Doc();
    Choose(sorvi::printing::kPrinterMode);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    const std::vector<std::string> once = PageDumps();
    ASSERT_EQ(once.size(), 4u);

    Choose(sorvi::printing::kPrinterMode, 3);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    std::vector<std::string> thrice = PageDumps();
    ASSERT_EQ(thrice.size(), 12u);
    for (std::size_t i = 0; i < thrice.size(); ++i)
        EXPECT_EQ(thrice[i], once[i % 4]) << "page " << i;

    Choose(sorvi::printing::kPreviewMode, 3);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    EXPECT_EQ(ui_->Previews(), 1);
    EXPECT_EQ(engine_->Pages(), 4);
    EXPECT_TRUE(ui_->Boxes().empty());
}

TEST_F(PrintEstimateJobTest, UncheckedSheetsAreSkipped)
{
    KojiEstim& doc = tree_.Doc();
    EstimPrintParam options = EstimPrintParam::Defaults();
    options[EstimPrintParam::PrintCover] = 0;
    options[EstimPrintParam::PrintSummary] = 0;
    options[EstimPrintParam::PrintSummaryDetail] = 0;
    Choose(sorvi::printing::kPrinterMode, 1, options);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    EXPECT_EQ(device_->pages.size(), 2u);
}

TEST_F(PrintEstimateJobTest, AnUnreadableLayoutOrNothingToPrintWarnsAndAbandonsTheJob)
{
    KojiEstim& doc = tree_.Doc();
    Choose(sorvi::printing::kPrinterMode, 1, EstimPrintParam::Defaults(), tmp_.Path() / "missing.qzLay");
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);

    EstimateTree empty;
    KojiEstim& none = empty.Doc();
    Choose(sorvi::printing::kPrinterMode);
    sorvi::estimprint::PrintEstimate(*engine_, none, false);

    using Box = sorvi::test::ScriptedPrintUi::Box;
    EXPECT_EQ(ui_->Boxes(),
              (std::vector<Box>{
                  {sorvi::printing::BoxKind::Warning, "見積書レイアウトファイルが開けませんでした."_sj,
                   "Sorvi見積書の印刷"_sj},
                  {sorvi::printing::BoxKind::Warning, "対象データがありません."_sj, "Sorvi見積書の印刷"_sj},
              }));
    EXPECT_EQ(device_->endedDocuments, 0);
}

TEST_F(PrintEstimateJobTest, ACancelDuringTheSecondCopyPrintsNothingMoreAndRestoresTheView)
{
    KojiEstim& doc = tree_.Doc();
    doc.BuildChildOrder(-1, 1);
    const std::vector<int> before(doc.Items, doc.Items + doc.Used);
    Choose(sorvi::printing::kPrinterMode, 2);
    // Cancelled at the second page of the second copy.
    std::size_t atCancel = 0;
    ui_->OnEvents([this, &atCancel] {
        if (device_->pages.size() == 6 && atCancel == 0) {
            atCancel = device_->pages.size();
            engine_->RequestCancel();
        }
    });
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    EXPECT_EQ(atCancel, 6u);
    EXPECT_EQ(device_->pages.size(), atCancel);
    EXPECT_EQ(ui_->Previews(), 0);
    const std::vector<int> after(doc.Items, doc.Items + doc.Used);
    EXPECT_EQ(after, before);
    for (int id = 0; id < doc.RowCount(); ++id)
        EXPECT_EQ(doc.Row(id)->printMark, 0);
}

TEST_F(PrintEstimateJobTest, APdfGetsItsTitleAndTheNoticeWithItsPath)
{
    KojiEstim& doc = tree_.Doc();
    std::snprintf(doc.header.projectName, sizeof doc.header.projectName, "%s", "新築工事"_sj);
    std::snprintf(doc.header.customer, sizeof doc.header.customer, "%s", "山田建設"_sj);
    std::snprintf(doc.header.honorific, sizeof doc.header.honorific, "%s", "様"_sj);
    const auto pdf = tmp_.Path() / "estimate.pdf";
    Choose(sorvi::printing::kPdfMode, 3);
    ui_->AnswerPdfPath(pdf);
    ui_->AnswerPdfWritten(1);
    const auto result = sorvi::estimprint::PrintEstimate(*engine_, doc, true);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.path, pdf);
    EXPECT_EQ(result.subject, "新築工事 お見積書"_sj);
    EXPECT_EQ(result.body, "山田建設 様"_sj);
    const std::string bytes = [&pdf] {
        std::ifstream in(pdf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // One pass of four pages whatever the copies.
    EXPECT_NE(bytes.find("/Count 4"), std::string::npos);
    EXPECT_EQ(device_->documents, 0);

    // Closed with Esc: the path is given but nothing is accepted.
    Choose(sorvi::printing::kPdfMode);
    ui_->AnswerPdfPath(tmp_.Path() / "second.pdf");
    ui_->AnswerPdfWritten(0);
    EXPECT_FALSE(sorvi::estimprint::PrintEstimate(*engine_, doc, true).accepted);
}

} // namespace
