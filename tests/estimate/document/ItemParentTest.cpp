/*
 * Tests ItemParent_Tag records and ItemParentContainer: reading and writing an ItemName line and
 * cutting its texts, the parent of a hyphen-separated code, and adding, finding and chaining
 * records by code.
 */
#include "estimate/document/ItemParent.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

ItemParent_Tag Record(const char* code, const char* name = "")
{
    ItemParent_Tag r;
    std::strcpy(r.code, code);
    std::strcpy(r.name, name);
    return r;
}

// Runs Chain for the code and copies the indices it left in chainList.
std::vector<int> ChainOf(ItemParentContainer& c, const char* code)
{
    c.Chain(code);
    return std::vector<int>(c.chainList.Data, c.chainList.Data + c.chainList.Count);
}

TEST(ItemParent, LineReadAndWritten)
{
    ItemParent_Tag r;
    ASSERT_EQ(r.ParseLine("ItemName\tX-1\tName\tSpec\r\n"), 1);
    EXPECT_STREQ(r.code, "X-1");
    EXPECT_STREQ(r.name, "Name");
    EXPECT_STREQ(r.name2, "Spec");
    EXPECT_EQ(r.FormatLine(), "ItemName\tX-1\tName\tSpec");

    // The tag must match exactly, case included, and a rejected line leaves the record as it was.
    EXPECT_EQ(r.ParseLine("itemname\tY\tA\tB"), 0);
    EXPECT_EQ(r.ParseLine("ItemNames\tY\tA\tB"), 0);
    EXPECT_STREQ(r.code, "X-1");

    ASSERT_EQ(r.ParseLine("ItemName\tZ"), 1);
    EXPECT_STREQ(r.code, "Z");
    EXPECT_STREQ(r.name, "");
    EXPECT_STREQ(r.name2, "");

    const std::string longName = std::string(59, 'a') + "名"_sj;
    // The code is cut to 31 bytes. The name keeps only the 59 ASCII bytes because the double-byte
    // character after them does not fit whole.
    ASSERT_EQ(r.ParseLine("ItemName\t" + std::string(40, 'c') + "\t" + longName), 1);
    EXPECT_EQ(std::string(r.code), std::string(31, 'c'));
    EXPECT_EQ(std::string(r.name), std::string(59, 'a'));
}

TEST(ItemParent, ParentPaths)
{
    EXPECT_STREQ(ParentItemPath("A-B-C"), "A-B");
    EXPECT_STREQ(ParentItemPath("A"), "");
    EXPECT_STREQ(ParentItemPath(""), "");
}

TEST(ItemParent, AddFindChainAndReuse)
{
    ItemParentContainer c;
    ASSERT_EQ(c.Add(Record("A", "top")), 1);
    ASSERT_EQ(c.Add(Record("A-B")), 1);
    ASSERT_EQ(c.Add(Record("A-B-C")), 1);
    // A second record with an existing code is refused, and the first keeps its name.
    EXPECT_EQ(c.Add(Record("A", "other")), 0);
    EXPECT_STREQ(c.Item(0)->name, "top");
    EXPECT_EQ(c.Find(""), -1);
    EXPECT_EQ(c.Find("A-B"), 1);

    EXPECT_EQ(ChainOf(c, "A-B-C"), (std::vector<int>{2, 1, 0}));
    // An empty code marks a freed record. The chain stops there instead of going on to A, and the
    // next Add reuses index 1.
    c.Item(1)->code[0] = '\0'; // record A-B freed
    EXPECT_EQ(ChainOf(c, "A-B-C"), (std::vector<int>{2}));
    EXPECT_EQ(ChainOf(c, "Q"), (std::vector<int>{}));

    ASSERT_EQ(c.Add(Record("D")), 1);
    EXPECT_EQ(c.Find("D"), 1);
    EXPECT_EQ(c.Count(), 3);

    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Find("A"), -1);
}

} // namespace
