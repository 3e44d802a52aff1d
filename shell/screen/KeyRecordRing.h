#pragma once
// A ring of GETKEY records (the window's FormKeyRing and the screen's
// KeyRing, 128 places each). A record put into a full ring is dropped.
//
// The records themselves are guarded by their owner (the screen's mutex for
// KeyRing, the user-interface thread alone for FormKeyRing); the fill level
// is kept in an atomic so that the other thread may read it without the lock
// to decide whether to drop input.
#include "common/containers/Queue.h"
#include "shell/screen/GetKey.h"

#include <atomic>

namespace sorvi::screen {

class KeyRecordRing {
public:
    static constexpr int DefaultPlaces = 128;

    explicit KeyRecordRing(int places = DefaultPlaces);
    KeyRecordRing(const KeyRecordRing&) = delete;
    KeyRecordRing& operator=(const KeyRecordRing&) = delete;

    const int Size; // places

    // Stores the record behind the waiting ones; false when full.
    bool Put(const GETKEY& key);
    // Stores the record in front of the waiting ones (it is taken next);
    // false when full.
    bool PutFront(const GETKEY& key);
    // Takes the oldest record; false when none waits.
    bool Get(GETKEY& out);
    // The oldest record without taking it; false when none waits.
    bool Peek(GETKEY& out) const;

    // Records waiting; may be read from any thread.
    int Fill() const { return fill_.load(std::memory_order_acquire); }
    int Free() const { return Size - Fill(); }
    bool Full() const { return Fill() >= Size; }
    bool Empty() const { return Fill() == 0; }

private:
    Queue<GETKEY> queue_;
    std::atomic<int> fill_{0};
};

} // namespace sorvi::screen
