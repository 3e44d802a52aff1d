/*
 * Tests STRING_RIGNGBUFF, which Init splits into a given number of fixed-size slots within one
 * Block and whose Next hands those slots out in turn, wrapping to the first. It also tests the
 * per-thread rings TempCopyRing and TempScratchRing. A slot's text lasts until the ring comes
 * round to it again, and it is handed out zeroed. A failed Init leaves Block null and no slots, so
 * Next returns nullptr until a later Init succeeds.
 */
#include "common/containers/StringRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using sorvi::containers::AllocationFailureScope;
using sorvi::containers::TempCopyRing;
using sorvi::containers::TempScratchRing;

namespace {

TEST(StringRing, HandsOutSlotsInTurnAndClearsThemAgain)
{
    STRING_RIGNGBUFF ring;
    ASSERT_TRUE(ring.Init(16, 512));
    char* first = ring.Next();
    EXPECT_EQ(first, ring.Block);
    std::strcpy(first, "kept until the ring comes round");
    for (int i = 0; i < 15; ++i)
        ring.Next();
    EXPECT_STREQ(first, "kept until the ring comes round");
    // Sixteen slots: the first take plus fifteen more use them all.
    EXPECT_EQ(ring.Next(), first) << "the 17th take is the first slot again";
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(first[i], 0) << i;
}

TEST(StringRing, SlotsLieAtWholeSlotOffsets)
{
    STRING_RIGNGBUFF ring;
    ASSERT_TRUE(ring.Init(4, 101));
    EXPECT_EQ(ring.Slots.Count, 4);
    // Slot k starts k × 101 bytes into Block; the fifth take wraps to offset 0.
    for (long offset : {0L, 101L, 202L, 303L, 0L})
        EXPECT_EQ(ring.Next() - ring.Block, offset);
}

TEST(StringRing, FailedInitLeavesAnEmptyRing)
{
    STRING_RIGNGBUFF ring;
    {
        AllocationFailureScope onlyTheBlock(1); // the slot list cannot grow
        EXPECT_FALSE(ring.Init(4, 101));
    }
    EXPECT_EQ(ring.Block, nullptr);
    EXPECT_EQ(ring.Slots.Count, 0);
    EXPECT_EQ(ring.Next(), nullptr);
    EXPECT_TRUE(ring.Init(2, 8));
    EXPECT_NE(ring.Next(), nullptr);
}

TEST(TempRings, AreReadyOnFirstRequestAndSeparatePerThread)
{
    STRING_RIGNGBUFF* mine[2] = {&TempCopyRing(), &TempScratchRing()};
    EXPECT_NE(mine[0], mine[1]);
    for (STRING_RIGNGBUFF* ring : mine) {
        // Both rings come ready on first request with 16 slots of 512 bytes.
        EXPECT_EQ(ring->Slots.Count, 16);
        EXPECT_EQ(ring->SlotSize, 512);
    }
    EXPECT_EQ(&TempCopyRing(), mine[0]) << "the same ring on the same thread";

    STRING_RIGNGBUFF* theirs[2] = {};
    std::thread other([&] {
        theirs[0] = &TempCopyRing();
        theirs[1] = &TempScratchRing();
        EXPECT_EQ(theirs[0]->Slots.Count, 16);
    });
    other.join();
    // Another thread gets rings of its own.
    EXPECT_NE(theirs[0], mine[0]);
    EXPECT_NE(theirs[1], mine[1]);
}

} // namespace
