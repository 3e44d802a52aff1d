/*
 * Wraps a Queue of GETKEY records and copies its count into an atomic after every change, so the
 * fill checks work without the owner's lock.
 */
#include "shell/screen/KeyRecordRing.h"

namespace sorvi::screen {

KeyRecordRing::KeyRecordRing(int places) : Size(places), queue_(places)
{
}

bool KeyRecordRing::Put(const GETKEY& key)
{
    if (!queue_.Put(key))
        return false;
    fill_.store(queue_.Count, std::memory_order_release);
    return true;
}

bool KeyRecordRing::PutFront(const GETKEY& key)
{
    if (queue_.Count >= queue_.Size)
        return false;
    // Steps the read index back one place, wrapping: with Size 128, index 0 becomes 127, so Get
    // takes this record next.
    queue_.ReadIndex = queue_.ReadIndex == 0 ? queue_.Size - 1 : queue_.ReadIndex - 1;
    queue_.Data[queue_.ReadIndex] = key;
    ++queue_.Count;
    fill_.store(queue_.Count, std::memory_order_release);
    return true;
}

bool KeyRecordRing::Get(GETKEY& out)
{
    if (!queue_.Get(out))
        return false;
    fill_.store(queue_.Count, std::memory_order_release);
    return true;
}

bool KeyRecordRing::Peek(GETKEY& out) const
{
    if (queue_.Count <= 0)
        return false;
    out = queue_.Data[queue_.ReadIndex];
    return true;
}

} // namespace sorvi::screen
