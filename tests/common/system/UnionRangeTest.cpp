/*
 * Checks that UnionRange widens a two-element low/high range to cover another range, and leaves it
 * unchanged when the other range already lies inside it.
 */
#include "common/system/UnionRange.h"

#include <gtest/gtest.h>

TEST(UnionRange, WidensToCoverTheOtherRange)
{
    std::int32_t range[2] = {10, 20};
    const std::int32_t inside[2] = {12, 18};
    UnionRange(range, inside);
    EXPECT_EQ(range[0], 10);
    EXPECT_EQ(range[1], 20);
    const std::int32_t wider[2] = {-5, 40};
    UnionRange(range, wider);
    EXPECT_EQ(range[0], -5);
    EXPECT_EQ(range[1], 40);
}
