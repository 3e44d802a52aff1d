#pragma once
// The reports' tests: the fixture estimate recalculated in a document, the
// engine on the fake printer with scripted dialogs, and the expected
// clipboard texts beside the fixture.
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include "estimate/document/KojiEstim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace sorvi::test {

using namespace sorvi::sjis_literal;

inline std::filesystem::path ReportFixtures()
{
    return std::filesystem::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures";
}

class ReportTest : public EngineTest {
protected:
    void SetUp() override
    {
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        KojiEstim_Tag first;
        ASSERT_EQ(doc_.Load(ReportFixtures() / "ReportSample.qzDat"), 1);
        Recalculate();
    }
    void Recalculate()
    {
        doc_.BuildFullOrder();
        doc_.RecalculateAll();
        doc_.UpdateHeaderTotals();
    }
    // Runs report to the clipboard with the level chosen in its dialog (0:
    // as offered); the clipboard text.
    std::string ToClipboard(const std::function<void(PrinterManager&, KojiEstim&)>& report, int level = 0)
    {
        engine_->Conditions.OutputTarget = 2;
        Answer(level);
        report(*engine_, doc_);
        return ui_->Clipboard().value_or("");
    }
    void Answer(int level)
    {
        ui_->AnswerSelectPrinter(1);
        ui_->OnSelectPrinter([level](PrinterManager& job) {
            if (level > 0)
                job.Level.Position = level;
        });
    }
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(text.substr(from, end - from));
        return lines;
    }
    static std::string Expected(const char* name) { return ReadWholeFile(ReportFixtures() / name); }
    // Adds a total row after the last level-0 row.
    void EndWithTotalRow()
    {
        doc_.BuildFullOrder();
        doc_.Row(doc_.NewRow(0, -1, RowTotal, 1000))->name.SetCut("合計"_sj);
        doc_.RepairLinks();
        Recalculate();
    }

    KojiEstim doc_;
};

} // namespace sorvi::test
