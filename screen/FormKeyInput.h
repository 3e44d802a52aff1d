#pragma once
// The window's end of the key hand-over, run on the user-interface thread:
// the window's own ring (FormKeyRing) and the transfer into the screen's
// KeyRing of 128 records under the screen's mutex, followed by a wake-up
// through the screen's semaphore.
//
// A typed key is never lost: the window's ring grows while the document
// thread is behind, and the transfer moves only as many records as KeyRing
// has places for; the rest wait in order in the window's ring, and the retry
// timer moves them on every 10 ms once the document thread has taken
// records. Other input (mouse, wheel, scroll bars, commands) is dropped when
// 128 records already wait in the window's ring, so that a held drag does not
// pile up behind a busy thread.
//
// The user-interface thread never waits more than 20 ms for the mutex: when
// the document thread holds it longer, the records stay in FormKeyRing and
// the retry timer runs the transfer again. A double-byte character travels
// as two records that are queued and moved together, so a lone lead byte
// never enters a ring.
#include "screen/KeyCodes.h"
#include "screen/KeyRecordRing.h"

#include <optional>

class WinManager;

namespace sorvi::screen {

// The window's transfer-retry timer. The window's timer calls
// FormKeyInput::Timer2Timer on each tick while it runs.
class RetryTimer {
public:
    virtual ~RetryTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
};

// A retry timer whose ticks its owner gives by hand (headless runs, tests):
// it only remembers whether it runs and at what interval.
class ManualRetryTimer : public RetryTimer {
public:
    void Start(int intervalMs) override
    {
        running_ = true;
        interval_ = intervalMs;
        ++starts_;
    }
    void Stop() override { running_ = false; }

    bool Running() const { return running_; }
    int Interval() const { return interval_; }
    int Starts() const { return starts_; }

private:
    bool running_ = false;
    int interval_ = 0;
    int starts_ = 0;
};

class FormKeyInput {
public:
    static constexpr int MutexWaitMs = 20;
    static constexpr int RetryIntervalMs = 10;

    FormKeyInput(WinManager& screen, RetryTimer& timer);
    FormKeyInput(const FormKeyInput&) = delete;
    FormKeyInput& operator=(const FormKeyInput&) = delete;

    // Appends a typed key (a character, a key down or up) to FormKeyRing,
    // which grows rather than drop it, and runs the transfer at once. The
    // lead byte of a double-byte character waits for the next record: when
    // that is its trail byte both are queued together, otherwise the lead
    // byte is dropped (it is no character).
    void QueueKey(const GETKEY& key);

    // Queues any other record (mouse, wheel, scroll bar, command, function
    // button) as QueueKey does, unless 128 records already wait in
    // FormKeyRing; true when it was queued.
    bool QueueInput(const GETKEY& key);

    // The transfer; also the handler of the retry timer's tick.
    void Timer2Timer();

    // Queues the command {id, kind 10} when neither KeyRing nor FormKeyRing
    // holds 128 records; true when it was queued.
    bool PostCommand(int id);

    // Queues the mapped key of a menu movement id {code, kind 3} as
    // PostCommand does; an id outside MenuKeyTable queues nothing.
    bool PostMappedKey(int menuId);

    // Set once the document thread first waited for input.
    bool ThreadReady() const;

    KeyRecordRing FormKeyRing{KeyRecordRing::DefaultPlaces, KeyRecordRing::WhenFull::Grow};
    WinManager& TextScreen;
    RetryTimer& Timer2;

private:
    std::optional<GETKEY> pendingLead_;
};

} // namespace sorvi::screen
