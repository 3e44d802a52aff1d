/*
 * Init carves one block into equal slots and lists their addresses in Slots. Next walks the slots
 * in turn and zeroes each one before handing it out. Release frees the block and the list
 * together. The two per-thread rings are made ready on their first request.
 */
#include "common/containers/StringRing.h"

#include <cstring>

STRING_RIGNGBUFF::~STRING_RIGNGBUFF()
{
    Release();
}

void STRING_RIGNGBUFF::Release()
{
    sorvi::containers::Release(Block);
    Block = nullptr;
    Slots.Free();
    Slots.Count = 0;
    NextSlot = 0;
}

bool STRING_RIGNGBUFF::Init(int count, int size)
{
    // Releasing first keeps a second Init from leaking the block and slots of the first.
    Release();
    if (count <= 0 || size <= 0)
        return false;
    SlotSize = size;
    Block = static_cast<char*>(
        sorvi::containers::Allocate(static_cast<std::size_t>(count) * static_cast<std::size_t>(size)));
    if (Block == nullptr)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!Slots.Push(Block + static_cast<std::size_t>(i) * static_cast<std::size_t>(size))) {
            // If the slot list cannot grow, the block is released as well, so a failed Init leaves
            // no slots.
            Release();
            return false;
        }
    }
    return true;
}

char* STRING_RIGNGBUFF::Next()
{
    if (Slots.Count <= 0)
        return nullptr;
    // With 16 slots, NextSlot reaches 16 after slot 15 and starts again at 0.
    if (NextSlot >= Slots.Count)
        NextSlot = 0;
    char* slot = Slots[NextSlot];
    ++NextSlot;
    std::memset(slot, 0, static_cast<std::size_t>(SlotSize));
    return slot;
}

namespace sorvi::containers {

namespace {
STRING_RIGNGBUFF& Ready(STRING_RIGNGBUFF& ring)
{
    // If Init fails, Slots stays empty, so the next request tries again and Next returns null
    // meanwhile.
    if (ring.Slots.Count == 0)
        ring.Init(TempRingSlotCount, TempRingSlotSize);
    return ring;
}
} // namespace

STRING_RIGNGBUFF& TempCopyRing()
{
    thread_local STRING_RIGNGBUFF ring;
    return Ready(ring);
}

STRING_RIGNGBUFF& TempScratchRing()
{
    thread_local STRING_RIGNGBUFF ring;
    return Ready(ring);
}

} // namespace sorvi::containers
