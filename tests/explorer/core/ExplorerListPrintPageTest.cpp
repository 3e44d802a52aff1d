// The printed list of estimate files as a reader sees its pages: its text
// stays a tenth of an inch off the paper's edge and no rule runs through
// it, also on a printer that prints to the edge (a PDF printer, the page
// without a printer), over pages enough for a page break.
#include "explorer/core/ExplorerListPrint.h"

#include "common/text/SjisLiteral.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/PrintedPageGeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace sorvi::sjis_literal;

class ExplorerListPrintPageTest : public sorvi::test::EngineTest {};

} // namespace

TEST_F(ExplorerListPrintPageTest, TheListStaysOffThePapersEdgeAndItsRulesOffItsText)
{
    sorvi::test::TempFolder estimates("sorvi-list-page");
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 60; ++i) {
        KojiInformation header = sorvi::explorer::test::Header("倉庫新築工事"_sj);
        std::strcpy(header.customer, "山田商事"_sj);
        header.budgetTotal = sorvi::money::Amount::FromUnits(384000);
        files.push_back(estimates.Path() / ("e" + std::to_string(100 + i) + ".qzDat"));
        sorvi::explorer::test::WriteEstimate(files.back(), header);
    }
    // A printer that prints to the paper's edge, and the grid's printer with
    // a margin of its own.
    for (const sorvi::canvas::DeviceMetrics& metrics :
         {sorvi::test::FakePrintDevice::EdgeToEdgeMetrics(), sorvi::test::FakePrintDevice::GridMetrics()}) {
        device_ = std::make_shared<sorvi::test::FakePrintDevice>(metrics);
        engine_ = std::make_unique<PrinterManager>(ui_, device_);
        engine_->Conditions.OutputTarget = 0;
        ui_->AnswerSelectPrinter(1);
        sorvi::explorer::PrintExplorerList(*engine_, files, sorvi::explorer::ProjectHeaderReader());
        ASSERT_GE(device_->pages.size(), 2u) << metrics.physicalOffsetX;
        for (std::size_t i = 0; i < device_->pages.size(); ++i)
            EXPECT_EQ(sorvi::test::PageFaults(device_->pages[i]->Items(), metrics), std::vector<std::string>{})
                << "page " << i + 1 << " of a printer with an offset of " << metrics.physicalOffsetX;
    }
}
