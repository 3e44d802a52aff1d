// A long list print to the preview: every page is recorded and stored as
// its page file. 1,000 pages of 60 lines, each line six texts and their
// rules, should take well under a second.
#include "printing/engine/PrinterManager.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_PreviewJobOf1000Pages(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    PrinterManager engine(ui, std::make_shared<sorvi::test::FakePrintDevice>());
    engine.Conditions.OutputTarget = 1;
    const std::string texts[6] = {"1.2.3", "Concrete Fc21", "m3", "12.5", "12,000", "150,000"};
    const int columns[6] = {1, 10, 60, 70, 90, 110};
    for (auto _ : state) {
        ui->AnswerSelectPrinter(1);
        if (engine.BeginJob("Sorvi bench", 180, 2045) != 1) {
            state.SkipWithError("the job did not start");
            break;
        }
        for (int page = 0; page < pages; ++page) {
            for (int line = 0; line < 60; ++line) {
                for (int i = 0; i < 6; ++i) {
                    engine.PrintText(columns[i], 0, texts[i]);
                    const int x = (columns[i] - 1) * engine.ColumnPitch;
                    engine.DrawLine(x, engine.Y, x, engine.Y + engine.LineHeight(), 0);
                }
                engine.DrawLine(0, engine.Y + engine.LineHeight(), 180 * engine.ColumnPitch,
                                engine.Y + engine.LineHeight(), 0);
                engine.NewLine();
            }
            engine.PrintFooter(181, page + 1);
            engine.EndPage();
            if (engine.CheckCancel() != 0)
                break;
        }
        engine.EndJob();
        state.PauseTiming();
        engine.ShowPrintPreview(); // deletes the page files
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_PreviewJobOf1000Pages)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
