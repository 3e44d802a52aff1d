// Every list report's printed pages as a reader sees them: no rule runs
// through a line of text (the closing rule once ran through the last row,
// and 384,000 read as 334,000), and no text stands nearer the paper's edge
// than a tenth of an inch, on a printer with a margin of its own and on one
// that prints to the edge, as a PDF printer and the page without a printer
// do.
#include "estimate/masters/Bunrui.h"
#include "printing/reports/BudgetElementReports.h"
#include "printing/reports/BudgetReports.h"
#include "printing/reports/DetailedReport.h"
#include "printing/reports/MaterialsReport.h"
#include "printing/reports/VendorReports.h"
#include "tests/printing/reports/ReportTestSupport.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/PrintedPageGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sorvi::sjis_literal;
using ReportFunction = std::function<void(PrinterManager&, KojiEstim&)>;

class ReportPageGeometryTest : public sorvi::test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The list fixture: coded rows for the materials report, vendors of
        // the vendor master for the vendor reports.
        const std::filesystem::path fixtures = sorvi::test::ReportFixtures();
        vendors_.Load(1, fixtures / "vendors", fixtures / "vendors");
        ASSERT_EQ(doc_.Load(fixtures / "ListReportSample.qzDat"), 1);
        Recalculate();
    }
    // Prints the report on a printer of the metrics with the level chosen in
    // its dialog; the faults of every page, each line led by the page.
    std::vector<std::string> Faults(const ReportFunction& report, int level,
                                    const sorvi::canvas::DeviceMetrics& metrics)
    {
        device_ = std::make_shared<sorvi::test::FakePrintDevice>(metrics);
        engine_ = std::make_unique<PrinterManager>(ui_, device_);
        engine_->Conditions.OutputTarget = 0;
        Answer(level);
        report(*engine_, doc_);
        EXPECT_FALSE(device_->pages.empty());
        std::vector<std::string> faults;
        for (std::size_t i = 0; i < device_->pages.size(); ++i)
            for (const std::string& fault : sorvi::test::PageFaults(device_->pages[i]->Items(), metrics))
                faults.push_back("page " + std::to_string(i + 1) + ": " + fault);
        return faults;
    }

    BUNRUI vendors_;
};

struct ReportCase {
    const char* name;
    ReportFunction report;
    int level;
};

const ReportCase kReports[] = {
    {"budget report, level 1", sorvi::reports::PrintBudgetReport, 1},
    {"budget report, level 3", sorvi::reports::PrintBudgetReport, 3},
    {"cost-element budget list", sorvi::reports::PrintBudgetElementList, 0},
    {"detailed report, level 3", sorvi::reports::PrintDetailedReport, 3},
    {"cost-element summary", sorvi::reports::PrintBudgetElementSummary, 1},
    {"cost-element breakdown", sorvi::reports::PrintBudgetElementBreakdown, 1},
    {"materials report", sorvi::reports::PrintMaterialsReport, 0},
    {"vendor detail", sorvi::reports::PrintVendorDetailReport, 0},
    {"vendor summary", sorvi::reports::PrintVendorSummaryReport, 0},
};

} // namespace

TEST_F(ReportPageGeometryTest, NoRuleRunsThroughTextAndNoTextTouchesThePapersEdge)
{
    const struct {
        const char* name;
        sorvi::canvas::DeviceMetrics metrics;
    } printers[] = {{"a printer with a margin", sorvi::test::FakePrintDevice::GridMetrics()},
                    {"a printer to the edge", sorvi::test::FakePrintDevice::EdgeToEdgeMetrics()}};
    for (const auto& printer : printers)
        for (const ReportCase& c : kReports)
            EXPECT_EQ(Faults(c.report, c.level, printer.metrics), std::vector<std::string>{})
                << c.name << " on " << printer.name;
}

TEST_F(ReportPageGeometryTest, AnEstimateEndingInATotalRowKeepsItsRulesOffTheLastRows)
{
    // The tree-ordered reports then close on the total row itself.
    EndWithTotalRow();
    for (const ReportCase& c : {kReports[1], kReports[2], kReports[3]})
        EXPECT_EQ(Faults(c.report, c.level, sorvi::test::FakePrintDevice::EdgeToEdgeMetrics()),
                  std::vector<std::string>{})
            << c.name;
}
