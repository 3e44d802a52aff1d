// The explorer's printed list of 2,000 selected estimate files, to the
// clipboard as text and to the preview's page files: every header read and
// a line printed for each file. Each run should take well under a second.
// The files and the page files are made in a temporary folder of the run's
// own and removed after.
#include "explorer/core/ExplorerListPrint.h"
#include "common/text/SjisLiteral.h"
#include "printing/engine/PrinterManager.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets both the number of estimate files written and the clipboard check after timing, which wants
// at least 2,000 × 60 = 120,000 bytes.
constexpr int kFiles = 2000;

// Writes kFiles estimate files into a folder named with the process id, with a "pages" folder
// inside; files_ keeps their paths in the order written.
class SelectedFiles {
public:
    SelectedFiles() : path_(fs::temp_directory_path() / ("sorvi-bench-list-print-" + std::to_string(::getpid())))
    {
        // Clears a folder left behind by an earlier process with the same id, so no extra files
        // are listed.
        fs::remove_all(path_);
        fs::create_directories(path_ / "pages");
        for (int i = 0; i < kFiles; ++i) {
            KojiInformation h;
            h.Reset();
            // Each project name ends in its index (0 to 1999), so every line differs; the totals
            // below also grow with the index.
            const std::string name = std::string("倉庫新築工事"_sj) + std::to_string(i);
            std::snprintf(h.projectName, sizeof h.projectName, "%s", name.c_str());
            std::snprintf(h.site, sizeof h.site, "%s", "埼玉県川口市"_sj);
            std::snprintf(h.customer, sizeof h.customer, "%s", "山田商事"_sj);
            std::snprintf(h.estimateClass, sizeof h.estimateClass, "%s", "建築一式工事"_sj);
            std::snprintf(h.personInCharge, sizeof h.personInCharge, "%s", "佐藤太郎"_sj);
            h.budgetTotal = sorvi::money::Amount::FromUnits(1000000 + i);
            h.submittedTotal = sorvi::money::Amount::FromUnits(1200000 + 3 * i);
            h.submissionDate = {5, 7, 8};
            files_.push_back(path_ / ("estimate" + std::to_string(i) + ".qzDat"));
            std::ofstream out(files_.back(), std::ios::binary);
            // Each file is the file mark line and then the header's Write text, both ending in
            // CRLF.
            out << KojiInformation::kFileMark << "\r\n" << h.Write() << "\r\n";
        }
    }
    ~SelectedFiles()
    {
        std::error_code ec;
        // Uses the error_code overload so that a failed removal during static destruction does not
        // throw.
        fs::remove_all(path_, ec);
    }
    SelectedFiles(const SelectedFiles&) = delete;
    SelectedFiles& operator=(const SelectedFiles&) = delete;

    const std::vector<fs::path>& Files() const { return files_; }
    fs::path Pages() const { return path_ / "pages"; }

private:
    fs::path path_;
    std::vector<fs::path> files_;
};

// The static folder is made once and serves both arguments; TMPDIR points at its pages folder, so
// temporary files named from TMPDIR are removed with the folder.
void BM_ExplorerListPrint(benchmark::State& state)
{
    static const SelectedFiles selected;
    ::setenv("TMPDIR", selected.Pages().c_str(), 1);
    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    PrinterManager engine(ui, std::make_shared<sorvi::test::FakePrintDevice>());
    engine.Conditions.OutputTarget = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The scripted printer answer is set before every run, one for each print.
        ui->AnswerSelectPrinter(1);
        sorvi::explorer::PrintExplorerList(engine, selected.Files(), sorvi::explorer::ProjectHeaderReader());
    }
    // The checks come after the loop: target 2 needs the clipboard text, target 1 needs one
    // preview for each timed run.
    if (engine.OutputMode == 2 && (!ui->Clipboard() || ui->Clipboard()->size() < kFiles * 60))
        state.SkipWithError("the clipboard did not get every file");
    if (engine.OutputMode == 1 && ui->Previews() != static_cast<int>(state.iterations()))
        state.SkipWithError("the preview was not shown");
    state.SetItemsProcessed(state.iterations() * kFiles);
}
// 2: the clipboard; 1: the preview.
BENCHMARK(BM_ExplorerListPrint)->ArgName("target")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
