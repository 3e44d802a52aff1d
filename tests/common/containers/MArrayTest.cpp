/*
 * Tests MArray, a pool that hands out elements by index from blocks of 256 listed in Blocks, and
 * UntypedPool, its counterpart for raw byte records of a given size. Item(i) resolves to block i /
 * 256 at offset i % 256, so an element keeps its address while the pool grows. New and Append
 * return the new index, and Reserve the new count; when memory runs out they return -1 or a short
 * count, and nothing else changes. Clear destroys the elements and frees the blocks, while Reset
 * keeps the blocks and hands out from index 0 again. Class elements are constructed and destroyed
 * a whole block at a time.
 */
#include "common/containers/MArray.h"
#include "common/containers/UntypedPool.h"

#include <gtest/gtest.h>

using sorvi::containers::AllocationFailureScope;

namespace {

struct Row {
    int id;
    char name[12];
};

// Counts constructions and destructions of pool elements.
struct Tracked {
    // alive rises on every construction, copies included, and falls on destruction; made counts
    // only default constructions.
    static inline int alive = 0;
    static inline int made = 0;
    int value = 7;
    Tracked()
    {
        ++alive;
        ++made;
    }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};

TEST(MArray, AllocatesOneBlockPer256Elements)
{
    MArray<Row> pool;
    EXPECT_EQ(pool.New(), 0);
    EXPECT_EQ(pool.Blocks.Count, 1);
    // Capacity grows by whole blocks: one New makes room for 256.
    EXPECT_EQ(pool.Capacity, 256);
    {
        AllocationFailureScope noAllocation(0);
        // Indices 1 to 255 come from the first block and need no allocation.
        for (int i = 1; i < 256; ++i)
            ASSERT_EQ(pool.New(), i);
        // The 257th needs a block and there is no memory: nothing changes.
        EXPECT_EQ(pool.New(), -1);
        EXPECT_EQ(pool.Count, 256);
        EXPECT_EQ(pool.Capacity, 256);
        EXPECT_EQ(pool.Blocks.Count, 1);
    }
    EXPECT_EQ(pool.New(), 256);
    EXPECT_EQ(pool.Blocks.Count, 2);
    EXPECT_EQ(pool.Capacity, 512);
    // Index 256 is offset 0 of block 1; index 255 is the last slot of block 0.
    EXPECT_EQ(pool.Item(256), pool.Blocks[1]);
    EXPECT_EQ(pool.Item(255), pool.Blocks[0] + 255);
}

TEST(MArray, BlockWithoutRoomInTheBlockListIsReleased)
{
    MArray<Tracked> pool;
    {
        // With one allocation allowed, the block is made but adding its pointer to Blocks fails,
        // so New has to undo the block.
        AllocationFailureScope blockOnly(1); // the block, not its list entry
        EXPECT_EQ(pool.New(), -1);
    }
    EXPECT_EQ(Tracked::alive, 0) << "the block's elements were destroyed again";
    EXPECT_EQ(pool.Count, 0);
    EXPECT_EQ(pool.Capacity, 0);
    EXPECT_EQ(pool.Blocks.Count, 0);
}

TEST(MArray, ConstructsAndDestroysClassElementsABlockAtATime)
{
    Tracked::made = 0;
    {
        MArray<Tracked> pool(300);
        EXPECT_EQ(pool.Count, 300);
        // 300 elements need two blocks, and all 512 of their elements are constructed.
        EXPECT_EQ(Tracked::alive, 512);
        EXPECT_EQ(pool.Item(299)->value, 7);
        pool.Clear();
        EXPECT_EQ(Tracked::alive, 0);
        EXPECT_EQ(pool.Count, 0);
        EXPECT_EQ(pool.Capacity, 0);
        EXPECT_EQ(pool.New(), 0) << "a fresh block after Clear";
        EXPECT_EQ(Tracked::alive, 256);
    }
    EXPECT_EQ(Tracked::alive, 0);
    // 512 from the first two blocks plus 256 for the block made after Clear.
    EXPECT_EQ(Tracked::made, 768);
}

TEST(MArray, ResetRefillsTheSameBlocksWithoutAllocating)
{
    MArray<Row> pool(300);
    pool.Item(5)->id = 55;
    // Reset keeps both blocks: Count drops to 0 but Capacity stays 512.
    pool.Reset();
    EXPECT_EQ(pool.Count, 0);
    EXPECT_EQ(pool.Capacity, 512);
    {
        AllocationFailureScope noAllocation(0);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(pool.New(), i);
        // Indices 0 to 511 reuse the kept blocks; 512 would need a third block, and no allocation
        // is allowed.
        EXPECT_EQ(pool.New(), -1) << "index 512 needs a third block";
    }
    // The id of 55 written before Reset reads 0 again.
    EXPECT_EQ(pool.Item(5)->id, 0) << "plain records come back as zero bytes";
    EXPECT_EQ(pool.New(), 512);
}

TEST(MArray, ResetRunsTheElementsOwnClearRoutine)
{
    MArray<Tracked> pool(3);
    pool.Item(1)->value = 1;
    // Without a routine, Reset gives class elements their default value, 7, again.
    pool.Reset(); // class elements are made anew
    EXPECT_EQ(pool.Item(1)->value, 7);
    pool.New();
    pool.New();
    // After this Reset only indices 0 and 1 have been handed out again, so the routine runs on
    // those two and index 2 keeps its value.
    pool.Reset([](Tracked& t) { t.value = -1; });
    EXPECT_EQ(pool.Item(0)->value, -1);
    EXPECT_EQ(pool.Item(1)->value, -1);
    EXPECT_EQ(pool.Item(2)->value, 7) << "only elements handed out are cleared";
}

TEST(MArray, ClearOnAnEmptyPoolDoesNothing)
{
    MArray<Row> pool;
    pool.Clear();
    EXPECT_EQ(pool.Count, 0);
    // Clear on a pool with no blocks leaves it usable from index 0.
    EXPECT_EQ(pool.New(), 0);
}

TEST(MArray, ElementsNeverMove)
{
    MArray<Row> pool;
    pool.Reserve(10);
    Row* row = pool.Item(5);
    row->id = 5;
    // Reserve adds that many elements to Count and returns the new Count, 10 + 5000, while the
    // block holding element 5 stays where it was.
    EXPECT_EQ(pool.Reserve(5000), 5010);
    EXPECT_EQ(pool.Item(5), row);
    EXPECT_EQ(row->id, 5);
}

TEST(MArray, AppendStoresTheValueAndReserveStopsWhenMemoryRunsOut)
{
    MArray<int*> pool;
    int x = 0;
    EXPECT_EQ(pool.Append(&x), 0);
    EXPECT_EQ(*pool.Item(0), &x);
    AllocationFailureScope noAllocation(0);
    // One element is in use in a block of 256; with no allocation allowed, Reserve fills the rest
    // of that block and stops at 256.
    EXPECT_EQ(pool.Reserve(1000), 256);
    // The pool is at capacity, so Append has no slot and returns -1.
    EXPECT_EQ(pool.Append(&x), -1);
}

// An element of 1000 bytes: ten blocks of them pass the size from which a
// reservation takes one region.
struct Wide {
    static inline int alive = 0;
    char bytes[1000] = {};
    Wide() { ++alive; }
    Wide(const Wide&) = delete;
    Wide& operator=(const Wide&) = delete;
    ~Wide() { --alive; }
};

TEST(MArray, AReservationOfManyElementsMakesItsBlocksSideBySide)
{
    {
        MArray<Wide> pool;
        EXPECT_EQ(pool.New(), 0);
        // 1 + 2560 elements: ten more blocks join the first, 11 in all.
        EXPECT_EQ(pool.Reserve(10 * 256), 10 * 256 + 1);
        ASSERT_EQ(pool.Blocks.Count, 11);
        // Blocks 1 to 10 come from one region, so each starts 256 elements after the previous one;
        // block 0 was made on its own.
        for (int k = 1; k + 1 < pool.Blocks.Count; ++k)
            EXPECT_EQ(pool.Blocks[k + 1], pool.Blocks[k] + 256) << "block " << k;
        // Eleven whole blocks are constructed, 2816 elements, 255 of them beyond Count.
        EXPECT_EQ(Wide::alive, 11 * 256);
        EXPECT_EQ(pool.Item(2560)->bytes[999], 0);
        {
            AllocationFailureScope noAllocation(0);
            // New takes the 255 spare slots of the last block without allocating.
            while (pool.Count < pool.Capacity)
                ASSERT_GE(pool.New(), 0) << "room the reservation made";
        }
        pool.Clear();
        EXPECT_EQ(Wide::alive, 0);
        EXPECT_EQ(pool.New(), 0);
        // The reservation path works again after Clear released the region.
        EXPECT_EQ(pool.Reserve(20 * 256), 20 * 256 + 1);
    }
    EXPECT_EQ(Wide::alive, 0) << "every element destroyed once";
}

TEST(UntypedPool, ElementsStartZeroAndClearContentsZeroesThemAgain)
{
    // Elements of 24 bytes, 3 in use from the start; Item returns a byte pointer, so adjacent
    // items lie 24 apart.
    UntypedPool pool(24, 3);
    EXPECT_EQ(pool.Count, 3);
    EXPECT_EQ(pool.Item(1) - pool.Item(0), 24);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(pool.Item(2)[i], 0);
    pool.Item(2)[23] = 9;
    // ClearContents zeroes the element bytes again but keeps Count and the single block of 256.
    pool.ClearContents();
    EXPECT_EQ(pool.Item(2)[23], 0);
    EXPECT_EQ(pool.Count, 3);
    EXPECT_EQ(pool.Capacity, 256);
}

TEST(UntypedPool, BlockListStartsWithRoomFor1000Blocks)
{
    UntypedPool pool(1, 0);
    EXPECT_EQ(pool.Add(), 0);
    // The first block creates the block list with room for 1000 block pointers.
    EXPECT_EQ(pool.Blocks.Capacity, 1000);
    char* first = pool.Item(0);
    // 255999 more elements fill exactly 1000 blocks of 256, so the block list is just full and has
    // not grown.
    EXPECT_EQ(pool.Reserve(1000 * 256 - 1), 1000 * 256);
    EXPECT_EQ(pool.Blocks.Capacity, 1000);
    // Index 256000 needs block 1001, and the block list grows to 1024 entries.
    EXPECT_EQ(pool.New(), 1000 * 256);
    EXPECT_EQ(pool.Blocks.Capacity, 1024) << "then it grows like any list of pointers";
    // Growing the block list moves only the pointers, not the blocks, so element 0 keeps its
    // address.
    EXPECT_EQ(pool.Item(0), first);
}

TEST(UntypedPool, RoomMadeAheadServesNewWithoutAllocating)
{
    UntypedPool pool(4096, 1); // a block of 1 MB
    // MakeRoom adds capacity for 768 elements as three blocks without raising Count; their starts
    // 256 × 4096 bytes apart show they lie side by side.
    pool.MakeRoom(3 * 256);
    EXPECT_EQ(pool.Count, 1);
    EXPECT_EQ(pool.Capacity, 4 * 256);
    ASSERT_EQ(pool.Blocks.Count, 4);
    EXPECT_EQ(pool.Blocks[2], pool.Blocks[1] + 256 * 4096);
    EXPECT_EQ(pool.Blocks[3], pool.Blocks[2] + 256 * 4096);
    AllocationFailureScope noAllocation(0);
    for (int i = 1; i < 4 * 256; ++i)
        ASSERT_EQ(pool.New(), i);
    // All 1024 slots are handed out, 1023 of them from the room made ahead; the next New needs
    // memory and fails.
    EXPECT_EQ(pool.New(), -1);
    EXPECT_EQ(pool.Item(4 * 256 - 1)[4095], 0);
    // MakeRoom(0) adds no block.
    pool.MakeRoom(0);
    EXPECT_EQ(pool.Capacity, 4 * 256);
}

TEST(UntypedPool, FailedNewChangesNothing)
{
    // 256 elements of 8 bytes fill the first block exactly, so New needs a second block.
    UntypedPool pool(8, 256);
    AllocationFailureScope noAllocation(0);
    EXPECT_EQ(pool.New(), -1);
    EXPECT_EQ(pool.Count, 256);
    EXPECT_EQ(pool.Capacity, 256);
    EXPECT_EQ(pool.Blocks.Count, 1);
}

} // namespace
