#pragma once
// Lazily allocated static buffers and zero-filled memory.
//
// A routine that needs a large buffer of its own keeps a static pointer to
// it and calls AllocScratch on each use: the first call allocates, later
// calls find the buffer in place. All pooled buffers are freed together when
// the main window is destroyed. The pool is guarded by a mutex, so any
// thread may allocate.
#include <cstddef>

namespace sorvi::memory {

using SlotIsSet = bool (*)(const void* slot);
using SlotSet = void (*)(void* slot, void* value);

// The pool behind AllocScratch, for a slot of any pointer type.
void AllocScratchSlot(void* slot, std::size_t size, SlotIsSet isSet, SlotSet set);

} // namespace sorvi::memory

// When *slot is null, stores a new zero-filled buffer of size bytes in it
// and enters it into the pool; otherwise does nothing. *slot stays null when
// memory runs out.
template <class T>
void AllocScratch(T** slot, std::size_t size)
{
    if (!slot)
        return;
    sorvi::memory::AllocScratchSlot(
        slot, size, [](const void* s) { return *static_cast<T* const*>(s) != nullptr; },
        [](void* s, void* value) { *static_cast<T**>(s) = static_cast<T*>(value); });
}

// Frees every pooled buffer, the most recent first, sets the slot that held
// it back to null (a later AllocScratch allocates anew) and empties the pool.
void FreeAllScratch();

// count x size zero-filled bytes; null when memory runs out or the size
// overflows.
void* MemAlloc(std::size_t count, std::size_t size);

// Frees memory from MemAlloc (null is allowed). Returns 1.
int MemFree(void* p);
