#pragma once
// A document window's logic with a real document thread over a recording
// surface (cells of 8 x 16 pixels, rows of 20) and a scripted host, a window
// that records what it is asked, and timers on a clock the test moves by
// hand: Advance runs every tick that falls due, in time order, each at its
// own time.
#include "screen/docwindow/AppFormLogic.h"
#include "tests/screen/DocumentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace sorvi::docwindow::test {

using namespace std::chrono_literals;
using sorvi::screen::test::Patience;

// A clock and the timers that run on it.
class FakeTimeline final : public sorvi::platform::Clock {
public:
    class Timer final : public WindowTimer {
    public:
        explicit Timer(FakeTimeline& line) : line_(line) {}
        void Start(int intervalMs) override
        {
            running_ = true;
            interval_ = std::chrono::milliseconds(intervalMs);
            due_ = line_.now_ + interval_;
            ++starts_;
        }
        void Stop() override { running_ = false; }
        bool Running() const { return running_; }
        std::chrono::milliseconds Interval() const { return interval_; }
        int Starts() const { return starts_; }
        std::function<void()> onTick;

    private:
        friend class FakeTimeline;
        FakeTimeline& line_;
        bool running_ = false;
        std::chrono::milliseconds interval_{0};
        std::chrono::milliseconds due_{0};
        int starts_ = 0;
    };

    std::chrono::milliseconds Now() const override { return now_; }

    Timer& Add()
    {
        timers_.push_back(std::make_unique<Timer>(*this));
        return *timers_.back();
    }

    // Moves the clock forward, running each tick when it falls due.
    void Advance(std::chrono::milliseconds step)
    {
        const std::chrono::milliseconds end = now_ + step;
        for (;;) {
            Timer* next = nullptr;
            for (const auto& t : timers_) {
                if (t->running_ && t->due_ <= end && (next == nullptr || t->due_ < next->due_))
                    next = t.get();
            }
            if (next == nullptr)
                break;
            now_ = next->due_;
            next->due_ += next->interval_;
            if (next->onTick)
                next->onTick();
        }
        now_ = end;
    }

private:
    std::chrono::milliseconds now_{100000};
    std::vector<std::unique_ptr<Timer>> timers_;
};

class RecordingWindow final : public AppFormWindow {
public:
    void TakeFocus() override { ++focusTaken; }
    void SetWindowEnabled(bool on) override { enabled.push_back(on); }
    bool CloseQuery() override { return mayClose; }
    void LeaveWindowList() override { ++leftList; }
    void CloseWindow() override
    {
        ++closeAsked;
        if (onCloseWindow)
            onCloseWindow();
    }

    int focusTaken = 0;
    std::vector<bool> enabled;
    bool mayClose = true;
    int leftList = 0;
    int closeAsked = 0;
    std::function<void()> onCloseWindow;
};

class AppFormTest : public testing::Test {
protected:
    void TearDown() override
    {
        EndRoutine();
        logic.reset();
    }

    // A 100 x 30 window whose routine is body; nothing runs before the first
    // paint and the start tick.
    void Make(std::function<void(WinManager&)> body)
    {
        auto surfacePtr = std::make_unique<sorvi::screen::RecordingSurface>(8, 16);
        auto hostPtr = std::make_unique<sorvi::screen::ScriptedHost>();
        surface = surfacePtr.get();
        host = hostPtr.get();
        logic = std::make_unique<AppFormLogic>(
            window, AppFormTimers{startTimer, dragTimer, transferTimer, closeTimer}, line, std::move(surfacePtr),
            std::move(hostPtr),
            [this, body = std::move(body)](WinManager* s) {
                ++routineCalls;
                body(*s);
                return 0;
            },
            100, 30, 8);
        startTimer.onTick = [this] { logic->StartTick(); };
        dragTimer.onTick = [this] { logic->DragTick(pointerX, pointerY); };
        transferTimer.onTick = [this] { logic->TransferTick(); };
        closeTimer.onTick = [this] { logic->CloseTick(); };
    }

    // A routine that takes no input until EndRoutine: what the window queues
    // stays in the screen's ring for the test to take.
    void MakeIdle()
    {
        Make([this](WinManager&) {
            while (!release.load())
                std::this_thread::sleep_for(1ms);
        });
    }

    // A routine that reads keys and keeps the commands it gets, and ends at
    // the close request unless told to ignore it.
    void MakeReader()
    {
        Make([this](WinManager& s) {
            for (;;) {
                const int key = s.EditLine(0, 0, 0, sorvi::screen::EditMode::Text, nullptr, nullptr);
                if (key != ScreenKeyCode::Command)
                    continue;
                lastCommand.store(s.Command);
                if (s.Command == CMD_CLOSE_REQUEST) {
                    ++closeRequestsRead;
                    if (!ignoreClose.load())
                        return;
                }
            }
        });
    }

    // First paint and start tick: the routine runs; a reader is waited for
    // until it first waits for input.
    void Open(bool waitForReader = false)
    {
        logic->FirstPaint();
        line.Advance(500ms);
        ASSERT_EQ(logic->RoutineState(), QzAppThread::ThreadState::Running);
        if (waitForReader) {
            ASSERT_TRUE(logic->Screen()->InputWaits.WaitBeyond(0, Patience));
        }
    }

    // Lets the routine return (an idle one is released, a reader gets the
    // close request) and waits until its thread has finished.
    void EndRoutine()
    {
        release.store(true);
        ignoreClose.store(false);
        if (!logic)
            return;
        if (logic->RoutineState() == QzAppThread::ThreadState::Running && logic->Screen() != nullptr)
            logic->PostCommand(CMD_CLOSE_REQUEST);
        WaitUntilEnded();
    }

    // Waits until the routine's thread has finished.
    void WaitUntilEnded()
    {
        ASSERT_TRUE(WaitFor([this] { return logic->RoutineState() != QzAppThread::ThreadState::Running; }));
    }

    // Waits until the document thread made the condition true.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + Patience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Takes the records waiting in the screen's ring.
    std::vector<GETKEY> Queued()
    {
        std::vector<GETKEY> keys;
        WinManager& s = *logic->Screen();
        std::lock_guard lock(s.ScreenMutex);
        GETKEY key{};
        while (s.KeyRing.Get(key))
            keys.push_back(key);
        return keys;
    }

    sorvi::platform::ScopedRecordingServices services;
    FakeTimeline line;
    FakeTimeline::Timer& startTimer = line.Add();
    FakeTimeline::Timer& dragTimer = line.Add();
    FakeTimeline::Timer& transferTimer = line.Add();
    FakeTimeline::Timer& closeTimer = line.Add();
    RecordingWindow window;
    sorvi::screen::RecordingSurface* surface = nullptr;
    sorvi::screen::ScriptedHost* host = nullptr;
    std::unique_ptr<AppFormLogic> logic;
    int pointerX = 0; // where the drag timer finds the pointer
    int pointerY = 0;
    std::atomic<int> routineCalls{0};
    std::atomic<bool> release{false};
    std::atomic<bool> ignoreClose{false};
    std::atomic<int> closeRequestsRead{0};
    std::atomic<int> lastCommand{0};
};

// Reads keys until the close request comes.
inline void ReadUntilClose(WinManager& s)
{
    while (s.EditLine(0, 0, 0, sorvi::screen::EditMode::Text, nullptr, nullptr) != ScreenKeyCode::Command ||
           s.Command != CMD_CLOSE_REQUEST) {
    }
}

// Holds a screen's mutex on a thread of its own until destroyed, as a
// document thread that takes long over its records would.
class MutexHolder {
public:
    explicit MutexHolder(std::timed_mutex& mutex)
        : thread_([this, &mutex] {
              std::lock_guard lock(mutex);
              {
                  std::lock_guard state(stateMutex_);
                  held_ = true;
              }
              changed_.notify_all();
              std::unique_lock state(stateMutex_);
              changed_.wait(state, [this] { return release_; });
          })
    {
        std::unique_lock state(stateMutex_);
        changed_.wait(state, [this] { return held_; });
    }
    ~MutexHolder()
    {
        {
            std::lock_guard state(stateMutex_);
            release_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

private:
    std::mutex stateMutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool release_ = false;
    std::thread thread_;
};

// A record as the window queues it, for comparing with what it queued.
struct Rec {
    int code;
    int kind;
    int x = 0;
    int y = 0;
    int shift = 0;
    int ctrl = 0;
    int alt = 0;
    friend bool operator==(const Rec&, const Rec&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rec& r)
    {
        return out << "{" << r.code << ", kind " << r.kind << ", " << r.x << ", " << r.y << ", mods " << r.shift
                   << r.ctrl << r.alt << "}";
    }
};

inline std::vector<Rec> Recs(const std::vector<GETKEY>& keys)
{
    std::vector<Rec> out;
    for (const GETKEY& k : keys)
        out.push_back({k.code, k.kind, k.x, k.y, k.Shift, k.Ctrl, k.Alt});
    return out;
}

} // namespace sorvi::docwindow::test
