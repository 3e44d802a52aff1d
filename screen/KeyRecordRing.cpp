/*
 * Wraps a Queue of GETKEY records and stores its count in fill_ after each change, so Fill can be
 * read without the owner's lock; MakeRoom runs before every put.
 */
#include "screen/KeyRecordRing.h"

namespace sorvi::screen {

KeyRecordRing::KeyRecordRing(int places, WhenFull whenFull)
    : Size(places), whenFull_(whenFull), queue_(std::make_unique<Queue<GETKEY>>(places))
{
}

bool KeyRecordRing::MakeRoom()
{
    Queue<GETKEY>& queue = *queue_;
    if (queue.Count < queue.Size)
        return true;
    if (whenFull_ == WhenFull::Drop)
        return false;
    // A full growing ring of 128 places becomes 256, the waiting records copied over oldest first.
    auto larger = std::make_unique<Queue<GETKEY>>(queue.Size * 2);
    GETKEY key{};
    while (queue.Get(key))
        larger->Put(key);
    queue_ = std::move(larger);
    return true;
}

bool KeyRecordRing::Put(const GETKEY& key)
{
    if (!MakeRoom())
        return false;
    queue_->Put(key);
    // The count is published with release after the record is stored.
    fill_.store(queue_->Count, std::memory_order_release);
    return true;
}

bool KeyRecordRing::PutFront(const GETKEY& key)
{
    if (!MakeRoom())
        return false;
    Queue<GETKEY>& queue = *queue_;
    // ReadIndex steps back one place, wrapping from 0 to Size - 1, so Get returns this record
    // next.
    queue.ReadIndex = queue.ReadIndex == 0 ? queue.Size - 1 : queue.ReadIndex - 1;
    queue.Data[queue.ReadIndex] = key;
    ++queue.Count;
    fill_.store(queue.Count, std::memory_order_release);
    return true;
}

bool KeyRecordRing::Get(GETKEY& out)
{
    if (!queue_->Get(out))
        return false;
    fill_.store(queue_->Count, std::memory_order_release);
    return true;
}

bool KeyRecordRing::Peek(GETKEY& out) const
{
    // Peek reads the oldest record in place and leaves fill_ unchanged.
    if (queue_->Count <= 0)
        return false;
    out = queue_->Data[queue_->ReadIndex];
    return true;
}

} // namespace sorvi::screen
