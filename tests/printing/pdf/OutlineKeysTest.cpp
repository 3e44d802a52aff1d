/*
 * Checks the outline-key helpers: the number at a level of a key, a key's level, and the
 * comparison. Dots, hyphens and the 章/節 form count as the same separators, and a key with no
 * digits has level -1.
 */
#include "printing/pdf/OutlineKeys.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

TEST(OutlineKeysTest, NumbersAndLevels)
{
    EXPECT_EQ(OutlineKeyNumber("1.2", 0), "1");
    EXPECT_EQ(OutlineKeyNumber("1.2", 1), "2");
    EXPECT_EQ(OutlineKeyNumber("1.2", 2), "");
    // Leading zeros are dropped, so 007 reads as 7 and 00 as 0.
    EXPECT_EQ(OutlineKeyNumber("007.00", 0), "7");
    EXPECT_EQ(OutlineKeyNumber("007.00", 1), "0");
    EXPECT_EQ(OutlineKeyNumber("第1章2節"_sj, 1), "2");
    EXPECT_EQ(OutlineLevel("1"), 0);
    EXPECT_EQ(OutlineLevel("1.2.3"), 2);
    EXPECT_EQ(OutlineLevel("1-2"), 1);
    EXPECT_EQ(OutlineLevel("第1章2節"_sj), 1);
    EXPECT_EQ(OutlineLevel("abc"), -1);
    EXPECT_EQ(OutlineLevel(""), -1);
}

TEST(OutlineKeysTest, Comparison)
{
    struct Case {
        std::string a;
        std::string b;
        int result;
    };
    // The twenty-digit pair lies past 64-bit integers yet still compares by value.
    const Case cases[] = {
        {"1", "1.1", -1},   {"1.2", "1.10", -1},
        {"1.10", "1.9", 1}, {"2", "1.10", 1},
        {"1.2", "1-2", 0},  {"1.2", "第1章2節"_sj, 0},
        {"01", "1", 0},     {"", "", 0},
        {"abc", "1", -1},   {"99999999999999999999", "100000000000000000000", -1},
        {"3.1", "3", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareOutlineKeys(c.a, c.b), c.result) << c.a << " vs " << c.b;
        // Every case is checked both ways, so the comparison must give the negated result when
        // swapped.
        EXPECT_EQ(CompareOutlineKeys(c.b, c.a), -c.result) << c.b << " vs " << c.a;
    }
}
