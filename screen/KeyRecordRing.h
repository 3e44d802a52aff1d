#pragma once
// A ring of GETKEY records (the window's FormKeyRing and the screen's
// KeyRing, 128 places each). A ring made to drop puts nothing into a full
// ring; a ring made to grow doubles its places instead, so that what is put
// into it is never lost and is taken in the order it was put.
//
// The records themselves are guarded by their owner (the screen's mutex for
// KeyRing, the user-interface thread alone for FormKeyRing); the fill level
// is kept in an atomic so that the other thread may read it without the lock
// to decide whether to drop input.
#include "common/containers/Queue.h"
#include "screen/GetKey.h"

#include <atomic>
#include <memory>

namespace sorvi::screen {

class KeyRecordRing {
public:
    static constexpr int DefaultPlaces = 128;

    enum class WhenFull { Drop, Grow };

    explicit KeyRecordRing(int places = DefaultPlaces, WhenFull whenFull = WhenFull::Drop);
    KeyRecordRing(const KeyRecordRing&) = delete;
    KeyRecordRing& operator=(const KeyRecordRing&) = delete;

    const int Size; // places it was made with; a growing ring holds more

    // Stores the record behind the waiting ones; false when full (a growing
    // ring is never full for this).
    bool Put(const GETKEY& key);
    // Stores the record in front of the waiting ones (it is taken next);
    // false when full (a growing ring is never full for this).
    bool PutFront(const GETKEY& key);
    // Takes the oldest record; false when none waits.
    bool Get(GETKEY& out);
    // The oldest record without taking it; false when none waits.
    bool Peek(GETKEY& out) const;

    // Records waiting; may be read from any thread.
    int Fill() const { return fill_.load(std::memory_order_acquire); }
    // Places left of the Size places; 0 once Size or more records wait.
    int Free() const { return Fill() >= Size ? 0 : Size - Fill(); }
    // Size or more records wait.
    bool Full() const { return Fill() >= Size; }
    bool Empty() const { return Fill() == 0; }

private:
    // Room for one more record: false when the ring drops, else the places
    // are doubled with the waiting records kept in order.
    bool MakeRoom();

    const WhenFull whenFull_;
    std::unique_ptr<Queue<GETKEY>> queue_;
    std::atomic<int> fill_{0};
};

} // namespace sorvi::screen
