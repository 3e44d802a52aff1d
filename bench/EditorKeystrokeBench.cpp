// Keystroke to screen in the estimate editor: the time from handing a key to
// the document thread until that thread waits for input again, on a
// generated estimate of about 30,000 rows six levels deep, drawn on a
// recording surface through the execution budget screen. The editor stands
// in a level of 1,000 rows at depth 5.
//
// - moving the cursor down that level;
// - a quantity typed on one of its rows and ended with Enter: the after-edit
//   step, the level's totals and the chain of totals up to the title line;
// - leaving that level and entering it again: the totals written back into
//   the parent rows and the ancestors recalculated.
#include "common/settings/GlobalInform.h"
#include "common/settings/Inform.h"
#include "common/text/SjisLiteral.h"
#include "editor/EditingState.h"
#include "editor/EstimEditorMain.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/KojiEstimISM.h"
#include "editor/screens/PriceScreens.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "platform/Services.h"
#include "screen/FormKeyInput.h"
#include "screen/KeyCodes.h"
#include "screen/QzAppThread.h"
#include "screen/RecordingSurface.h"
#include "screen/ScreenPalette.h"
#include "screen/ScriptedHost.h"
#include "screen/WinManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <time.h>
#include <vector>

namespace {

using namespace sorvi::screen;

constexpr int kBigLevel = 1000;  // rows of the level the editor stands in
constexpr int kTopBranches = 28; // level-0 rows beside the chain down to it
constexpr int kBranchWidth = 10; // children of a branch row at levels 1 and 2
constexpr int kBranchLeaves = 9; // leaves at level 3 under each level-2 row
constexpr int kSideGroups = 100; // level-4 rows beside the chain's last parent
constexpr int kSideLeaves = 5;   // their children at level 5
constexpr std::chrono::seconds kPatience{60};

int PricedLeaf(KojiEstim& doc, int level, int parent, int sequence)
{
    const int id = doc.NewRow(level, parent, RowItem, sequence);
    KojiEstim_Tag* row = doc.Row(id);
    row->name.SetCut("ITEM " + std::to_string(id));
    std::strcpy(row->unit, "m");
    row->budgetQuantity = row->standardQuantity = row->submittedQuantity = fixed::FromUnits(1 + id % 7);
    row->budgetUnitPrice = fixed::FromUnits(800 + id % 300);
    row->standardUnitPrice = row->submittedUnitPrice = fixed::FromUnits(1000 + id % 300);
    return id;
}

int Parent(KojiEstim& doc, int level, int parent, int sequence)
{
    const int id = doc.NewRow(level, parent, RowItem, sequence);
    doc.Row(id)->name.SetCut("GROUP " + std::to_string(id));
    return id;
}

// The chain P0 (level 0) .. P4 (level 4) stands first among its siblings;
// P4 holds the level of 1,000 rows at depth 5.
void Generate(KojiEstim& doc)
{
    doc.Clear();
    doc.BuildFullOrder();
    int chain = -1;
    for (int level = 0; level < 5; ++level)
        chain = Parent(doc, level, chain, 0);
    for (int i = 0; i < kBigLevel; ++i)
        PricedLeaf(doc, 5, chain, i);
    const int p3 = doc.Row(chain)->parentId;
    for (int g = 0; g < kSideGroups; ++g) {
        const int group = Parent(doc, 4, p3, g + 1);
        for (int i = 0; i < kSideLeaves; ++i)
            PricedLeaf(doc, 5, group, i);
    }
    for (int t = 0; t < kTopBranches; ++t) {
        const int top = Parent(doc, 0, -1, t + 1);
        for (int a = 0; a < kBranchWidth; ++a) {
            const int mid = Parent(doc, 1, top, a);
            for (int b = 0; b < kBranchWidth; ++b) {
                const int low = Parent(doc, 2, mid, b);
                for (int c = 0; c < kBranchLeaves; ++c)
                    PricedLeaf(doc, 3, low, c);
            }
        }
    }
    doc.RepairLinks();
    doc.BuildFullOrder();
    doc.RecalculateAll();
    doc.BuildChildOrder(-1, 1);
    doc.UpdateHeaderTotals();
    doc.header.priorityMode = 1;
    doc.header.lastInputScreen = 0;
    doc.changed = 0;
}

GETKEY Special(int virtualKey)
{
    GETKEY key{};
    key.code = virtualKey;
    key.kind = KindSpecial;
    return key;
}

GETKEY Char(unsigned char c)
{
    GETKEY key{};
    key.code = c;
    key.kind = KindChar;
    return key;
}

// The editor on its document thread over the generated estimate, standing
// in the 1,000-row level on the quantity cell of its first row.
class Editor {
public:
    Editor()
    {
        LabourColumnCount = 5;
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
        CreateSharedResources();
        screen_ = std::make_unique<WinManager>(nullptr, surface_, host_, 100, 27, 8, 4);
        input_ = std::make_unique<FormKeyInput>(*screen_, timer_);
        Generate(document_);
        thread_ = std::make_unique<QzAppThread>(
            [this](WinManager* s) {
                INPESTIM_STATICOFINSTANSE state(&document_);
                state.makeScreen = sorvi::editor::MakeInputScreen;
                sorvi::editor::RunTopLevels(*s, state);
                return 0;
            },
            screen_.get());
        thread_->Resume();
        if (!screen_->InputWaits.WaitBeyond(0, kPatience))
            throw std::runtime_error("the editor did not start");
        for (int depth = 0; depth < 5; ++depth)
            Feed({Special(VK_F1)});
        ToQuantity();
    }
    ~Editor()
    {
        input_->PostCommand(CMD_CLOSE_REQUEST);
        thread_->Join();
        thread_.reset();
        input_.reset();
        screen_.reset();
        FreeSharedResources();
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // One transfer; returns when the document thread waits for input again.
    void Feed(const std::vector<GETKEY>& keys)
    {
        const int before = screen_->InputWaits.Count();
        for (const GETKEY& key : keys)
            input_->FormKeyRing.Put(key);
        input_->Timer2Timer();
        if (!screen_->InputWaits.WaitBeyond(before, kPatience))
            throw std::runtime_error("the editor did not wait for input again");
    }
    // From the first cell of a row to its quantity.
    void ToQuantity()
    {
        Feed({Special(VK_RIGHT)});
        Feed({Special(VK_RIGHT)});
    }
    // What the recording surface and the host kept so far is let go.
    void Forget()
    {
        surface_.Forget();
        host_.Forget();
    }

private:
    sorvi::platform::ScopedRecordingServices services_;
    RecordingSurface surface_{8, 16};
    ScriptedHost host_;
    ManualRetryTimer timer_;
    std::unique_ptr<WinManager> screen_;
    std::unique_ptr<FormKeyInput> input_;
    KojiEstim document_;
    std::unique_ptr<QzAppThread> thread_;
};

// CPU time of the whole process in microseconds: while a key is handled the
// feeding thread sleeps, so the time that passes is the document thread's
// work on the key (and the kernel's work of waking it), without the time
// it waits for a core on a loaded machine.
double ProcessCpuMicros()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The times of the timed keys of a run; the counters give their median and
// 99th percentile, the slow keys a mean hides: from handing the keys over
// to the editor's next wait (p50_us, p99_us), and the CPU time spent in
// that span (cpu_p50_us, cpu_p99_us).
class KeyTimes {
public:
    explicit KeyTimes(benchmark::State& state) : state_(state) {}
    KeyTimes(const KeyTimes&) = delete;
    KeyTimes& operator=(const KeyTimes&) = delete;
    ~KeyTimes()
    {
        Percentiles(micros_, "p50_us", "p99_us");
        Percentiles(cpuMicros_, "cpu_p50_us", "cpu_p99_us");
    }
    // Feeds the keys and keeps the time until the editor waits again.
    void Feed(Editor& editor, const std::vector<GETKEY>& keys)
    {
        const double cpuStart = ProcessCpuMicros();
        const auto start = std::chrono::steady_clock::now();
        editor.Feed(keys);
        micros_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        cpuMicros_.push_back(ProcessCpuMicros() - cpuStart);
    }

private:
    void Percentiles(std::vector<double>& times, const char* median, const char* p99)
    {
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        const auto at = [&times](double share) {
            return times[std::min(times.size() - 1, static_cast<std::size_t>(share * times.size()))];
        };
        state_.counters[median] = at(0.5);
        state_.counters[p99] = at(0.99);
    }

    benchmark::State& state_;
    std::vector<double> micros_;
    std::vector<double> cpuMicros_;
};

void BM_CursorDownTheLevel(benchmark::State& state)
{
    Editor editor;
    KeyTimes times(state);
    int row = 0;
    for (auto _ : state) {
        times.Feed(editor, {Special(VK_DOWN)});
        state.PauseTiming();
        if (++row == kBigLevel - 1) {
            for (; row > 0; row -= 20)
                editor.Feed({Special(VK_PRIOR)});
            row = 0;
        }
        editor.Forget();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CursorDownTheLevel)->Unit(benchmark::kMicrosecond);

void BM_QuantityAndEnterAtDepthFive(benchmark::State& state)
{
    Editor editor;
    KeyTimes times(state);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The quantity cell again, emptied, and a new quantity typed.
        editor.Feed({Char(8), Char(8), Char(static_cast<unsigned char>('1' + n++ % 9))});
        editor.Forget();
        state.ResumeTiming();
        times.Feed(editor, {Char(13)});
        state.PauseTiming();
        editor.Feed({Special(VK_LEFT)});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuantityAndEnterAtDepthFive)->Unit(benchmark::kMicrosecond);

// Leaving the level (F2) after an edit wrote its totals back.
void BM_LeaveTheLevel(benchmark::State& state)
{
    Editor editor;
    KeyTimes times(state);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.Feed({Char(8), Char(8), Char(static_cast<unsigned char>('1' + n++ % 9))});
        editor.Feed({Char(13)});
        editor.Feed({Special(VK_LEFT)});
        editor.Forget();
        state.ResumeTiming();
        times.Feed(editor, {Special(VK_F1 + 1)});
        state.PauseTiming();
        editor.Feed({Special(VK_F1)});
        editor.ToQuantity();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaveTheLevel)->Unit(benchmark::kMicrosecond);

// Entering the level again (F1).
void BM_EnterTheLevel(benchmark::State& state)
{
    Editor editor;
    KeyTimes times(state);
    for (auto _ : state) {
        state.PauseTiming();
        editor.Feed({Special(VK_F1 + 1)});
        editor.Forget();
        state.ResumeTiming();
        times.Feed(editor, {Special(VK_F1)});
    }
}
BENCHMARK(BM_EnterTheLevel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
