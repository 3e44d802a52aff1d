/*
 * Keeps one mutex-guarded list of pooled buffers, each with its slot and that slot's setter, so
 * FreeAllScratch can null every slot; MemAlloc and MemFree stand apart from the pool.
 */
#include "common/memory/ScratchPool.h"

#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace {

struct PooledBuffer {
    void* slot;
    sorvi::memory::SlotSet set;
    void* buffer;
};

struct Pool {
    std::mutex mutex;
    std::vector<PooledBuffer> buffers;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

namespace sorvi::memory {

void AllocScratchSlot(void* slot, std::size_t size, SlotIsSet isSet, SlotSet set)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    // Checked under the lock, so threads racing on one empty slot allocate only once.
    if (isSet(slot))
        return;
    // Size 0 still gives a non-null buffer, so the slot reads as filled.
    void* buffer = std::calloc(size == 0 ? 1 : size, 1);
    if (!buffer)
        return;
    // The entry is pooled before the slot is set; on failure the buffer is freed and the slot
    // stays null.
    try {
        pool.buffers.push_back({slot, set, buffer});
    } catch (...) {
        std::free(buffer);
        return;
    }
    set(slot, buffer);
}

} // namespace sorvi::memory

void FreeAllScratch()
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    while (!pool.buffers.empty()) {
        const PooledBuffer last = pool.buffers.back();
        pool.buffers.pop_back();
        last.set(last.slot, nullptr);
        std::free(last.buffer);
    }
}

void* MemAlloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size)
        return nullptr;
    return std::calloc(count, size);
}

int MemFree(void* p)
{
    std::free(p);
    return 1;
}
