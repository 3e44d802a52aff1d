/*
 * Tests a pool of scratch buffers keyed by the address of the caller's pointer. AllocScratch fills
 * a null slot with zeroed memory and leaves a filled slot untouched. FreeAllScratch releases every
 * buffer and writes null back into each slot, after which slots can be filled again. MemAlloc and
 * MemFree are checked for zero-filling, refusal of overflowing sizes and a null argument.
 */
#include "common/memory/ScratchPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

TEST(ScratchPool, AllocatesOnceZeroFilledAndFreesAllSettingSlotsBackToNull)
{
    // The pool writes back into these slots when it frees, so they need static storage that
    // outlives any single call.
    static char* text = nullptr;
    static int* numbers = nullptr;

    AllocScratch(&text, 1000);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(std::all_of(text, text + 1000, [](char c) { return c == 0; }));
    text[0] = 'x';
    char* const first = text;
    AllocScratch(&text, 5000); // already there: left as it is
    EXPECT_EQ(text, first);
    EXPECT_EQ(text[0], 'x');

    AllocScratch(&numbers, 10 * sizeof(int));
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers[9], 0);

    FreeAllScratch();
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(numbers, nullptr);

    AllocScratch(&text, 16); // usable again after the pool was emptied
    ASSERT_NE(text, nullptr);
    FreeAllScratch();
    EXPECT_EQ(text, nullptr);
}

TEST(ScratchPool, MemAllocIsZeroFilledAndRefusesAnOverflowingSize)
{
    auto* p = static_cast<unsigned char*>(MemAlloc(100, 4));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(std::all_of(p, p + 400, [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(MemFree(p), 1);
    // max / 2 elements of 4 bytes exceeds size_t. The multiplication would wrap to a small size,
    // so null is expected instead of a short block.
    EXPECT_EQ(MemAlloc(std::numeric_limits<std::size_t>::max() / 2, 4), nullptr);
    EXPECT_EQ(MemFree(nullptr), 1);
}
