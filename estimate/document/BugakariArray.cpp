/*
 * Implements the labour-rate block pool declared in BugakariArray.h. One mutex guards the pool and
 * the free list. MakePoolLocked creates the pool lazily on the first Take, Reserve or
 * FixColumnCount, and only then publishes the column count to the atomic that rows read without
 * the lock. Take serves waiting released ids from freeHead_ onward before it grows the pool.
 * Release appends ids at the tail, so blocks are reused in the order they were released.
 */
#include "estimate/document/BugakariArray.h"

#include "estimate/document/KojiEstimTag.h"
#include "estimate/document/ProcessFlags.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// The free list is compacted once this many taken ids lie before its head
// and they are at least half of it, so each take costs O(1) on average.
constexpr int kCompactAfter = 1024;
} // namespace

BugakariArray::BugakariArray() : freeList_(300001)
{
}

BugakariArray::~BugakariArray() = default;

BugakariArray& BugakariArray::Global()
{
    static BugakariArray instance;
    return instance;
}

int BugakariArray::ColumnCount() const
{
    const int columns = columns_.load(std::memory_order_acquire);
    // Until the pool exists, the answer follows the current LabourColumnCount, so a change made
    // before the first take is still seen.
    return columns != 0 ? columns : LabourColumnCount.load();
}

int BugakariArray::BlockCount() const
{
    std::lock_guard lock(mutex_);
    return pool_ ? pool_->Count : 0;
}

int BugakariArray::FreeCount() const
{
    std::lock_guard lock(mutex_);
    return freeList_.Used - freeHead_;
}

bool BugakariArray::MakePoolLocked()
{
    if (pool_)
        return true;
    // The count is held to 1..kMaxLabourColumns: a count of 0 gives 1 column, and each block is
    // columns × sizeof(fixed) bytes.
    const int columns = std::clamp(LabourColumnCount.load(), 1, kMaxLabourColumns);
    auto* pool = new (std::nothrow) UntypedPool(columns * static_cast<int>(sizeof(fixed)), 0);
    if (pool == nullptr)
        return false;
    pool_.reset(pool);
    // This is stored only after pool_ is set, so a non-zero column count never appears before a
    // pool does.
    columns_.store(columns, std::memory_order_release);
    return true;
}

void BugakariArray::FixColumnCount()
{
    // This is the lock-free fast path once the count is fixed. Two racing callers are settled
    // under the lock, because MakePoolLocked returns early once a pool exists.
    if (columns_.load(std::memory_order_acquire) != 0)
        return;
    std::lock_guard lock(mutex_);
    MakePoolLocked();
}

void BugakariArray::Reserve(int rows)
{
    std::lock_guard lock(mutex_);
    if (MakePoolLocked())
        pool_->MakeRoom(rows - (freeList_.Used - freeHead_));
}

int BugakariArray::Take(KojiEstim_Tag& row)
{
    std::lock_guard lock(mutex_);
    if (!MakePoolLocked())
        return 0;
    int id = -1;
    if (freeHead_ < freeList_.Used) {
        id = freeList_.Items[freeHead_];
        freeList_.Items[freeHead_] = -1;
        ++freeHead_;
        // When the last waiting id is taken, the list is emptied and the head rewinds to 0, so no
        // compaction is needed.
        if (freeHead_ == freeList_.Used) {
            freeList_.Clear();
            freeHead_ = 0;
        } else if (freeHead_ >= kCompactAfter && freeHead_ * 2 >= freeList_.Used) {
            const int waiting = freeList_.Used - freeHead_;
            std::memmove(freeList_.Items, freeList_.Items + freeHead_, sizeof(int) * static_cast<std::size_t>(waiting));
            std::fill(freeList_.Items + waiting, freeList_.Items + freeList_.Used, -1);
            freeList_.Used = waiting;
            freeList_.Assigned = waiting;
            freeHead_ = 0;
        }
    } else {
        id = pool_->Add();
        // A failed pool growth returns 0 before the row is touched.
        if (id < 0)
            return 0;
    }
    row.labourSlot = id;
    row.labourAmounts = reinterpret_cast<fixed*>(pool_->Item(id));
    // The amounts are zeroed for columns_ columns, the same count the pool's block size was made
    // from.
    std::fill(row.labourAmounts, row.labourAmounts + columns_.load(std::memory_order_relaxed), fixed());
    return 1;
}

int BugakariArray::Release(KojiEstim_Tag& row)
{
    // The row is the caller's: most rows have no block, and need no lock.
    if (row.labourSlot == -1)
        return 1;
    std::lock_guard lock(mutex_);
    // While the program is closing, the id is not recorded for reuse, but the row still loses its
    // block.
    if (ProgramClosing.load() == 0)
        freeList_.Append(row.labourSlot);
    row.labourSlot = -1;
    row.labourAmounts = nullptr;
    return 1;
}
