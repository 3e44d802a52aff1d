// The structure outline over a full document (30000 rows): opening it (the
// view in tree order and the first screen of lines, then Esc) and a search
// of the first item names.
#include "bench/FullDocument.h"
#include "editor/DispTreeManager.h"
#include "estimate/document/KojiEstim.h"
#include "screen/GetKey.h"
#include "screen/KeyCodes.h"
#include "screen/RecordingSurface.h"
#include "screen/ScreenPalette.h"
#include "screen/ScriptedHost.h"
#include "screen/WinManager.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>

namespace {

// A document window's screen without a window: 100 x 30 cells.
struct Screen {
    Screen()
    {
        CreateSharedResources();
        screen = std::make_unique<WinManager>(nullptr, surface, host, 100, 30, 8, 4);
    }
    ~Screen()
    {
        screen.reset();
        FreeSharedResources();
    }
    // The next typed character the outline reads.
    void Queue(unsigned char typed)
    {
        GETKEY key{};
        key.code = typed;
        key.kind = sorvi::screen::KindChar;
        const std::lock_guard lock(screen->ScreenMutex);
        screen->KeyRing.Put(key);
    }

    sorvi::screen::RecordingSurface surface{8, 16};
    sorvi::screen::ScriptedHost host;
    std::unique_ptr<WinManager> screen;
};

void BM_OpenTheOutline(benchmark::State& state)
{
    KojiEstim& doc = sorvi::bench::FullDocument();
    Screen s;
    DispTreeManager outline(*s.screen, &doc);
    for (auto _ : state) {
        s.Queue(27); // Esc
        benchmark::DoNotOptimize(outline.Run(0, -1));
        state.PauseTiming();
        s.surface.Forget();
        s.host.Forget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheOutline)->Unit(benchmark::kMillisecond);

// A text found in the 27000 item names, and one found nowhere.
void BM_SearchTheFirstNames(benchmark::State& state)
{
    KojiEstim& doc = sorvi::bench::FullDocument();
    doc.BuildTreeOrder(1, 0);
    Screen s;
    DispTreeManager outline(*s.screen, &doc);
    std::strcpy(outline.searchText, state.range(0) != 0 ? "品名"_sj : "表"_sj);
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline.FindHits());
        state.PauseTiming();
        s.surface.Forget();
        s.host.Forget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchTheFirstNames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
