/*
 * Tests Queue, a fixed-size ring whose Put refuses items when full and whose Get reports failure
 * when empty, keeping first-in-first-out order across wrap-around.
 */
#include "common/containers/Queue.h"

#include <gtest/gtest.h>

namespace {

TEST(Queue, FullRingDropsPushesAndKeepsOrder)
{
    Queue<int> ring(128);
    ASSERT_EQ(ring.Size, 128);
    const int startRead = ring.ReadIndex;
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ring.Put(i), i < 128) << i;
    EXPECT_EQ(ring.Count, 128);
    // After 128 puts the write position has wrapped back to slot 0.
    EXPECT_EQ(ring.WriteIndex, 0);
    for (int i = 0; i < 128; ++i) {
        int item = -1;
        ASSERT_TRUE(ring.Get(item));
        EXPECT_EQ(item, i);
        // LastIndex is the slot of the item just taken.
        EXPECT_EQ(ring.LastIndex, i);
    }
    EXPECT_EQ(ring.Count, 0);
    EXPECT_EQ(ring.ReadIndex, startRead);
    int item = -1;
    EXPECT_FALSE(ring.Get(item));
    EXPECT_EQ(item, -1);
    EXPECT_EQ(ring.LastIndex, 127) << "an empty take changes nothing";
}

TEST(Queue, InterleavedPutsAndTakesWrapAround)
{
    Queue<int> ring(3);
    // (put these, take this many, expected items taken)
    struct Step {
        std::vector<int> put;
        std::vector<int> taken;
    };
    // In a ring of 3, 1 and 2 go in and 1 comes out; 3 and 4 fill it; 2 and 3 come out, leaving 4;
    // then 5 and 6 fill it again.
    const Step steps[] = {
        {{1, 2}, {1}},
        {{3, 4}, {2, 3}},
        {{5, 6, 7}, {4, 5, 6}}, // 7 is dropped: 4, 5, 6 fill the ring
        {{}, {}},
    };
    for (const Step& s : steps) {
        for (int v : s.put)
            ring.Put(v);
        for (int expected : s.taken) {
            int item = 0;
            ASSERT_TRUE(ring.Get(item));
            EXPECT_EQ(item, expected);
        }
    }
    EXPECT_EQ(ring.Count, 0);
}

} // namespace
