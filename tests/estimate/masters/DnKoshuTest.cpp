/*
 * Checks a work-type master that is read only when linkDorna is set, from a comma-separated file
 * of code, first name and an optional second name in the folder given to the constructor. The
 * constructor loads the file at once and makes the master DNKOSHU::Instance(), which free
 * functions such as DnKoshuCodeIndex and CompareDnKoshuEntries use, and destroying the master
 * clears that instance. Load keeps at most 2000 entries, cuts codes to 8 bytes, and builds each
 * name from the two names without splitting a double-byte character.
 */
#include "common/containers/IndexIterator.h"
#include "estimate/masters/DnKoshu.h"
#include "estimate/document/ProcessFlags.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/TempFolder.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class WorkTypeMasterTest : public sorvi::estimate::test::EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // Without linkDorna the master stays empty, so the fixture turns it on.
        SetSettings([](INFORM& r) { r.linkDorna = 1; });
    }
    void WriteWorkTypes(const std::string& content)
    {
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(dorna.Path()), content);
    }
    // A master made after the file was written, as at start-up.
    DNKOSHU& Make()
    {
        // The constructor loads the file, so the file must be written before Make is called.
        master = std::make_unique<DNKOSHU>(dorna.Path());
        return *master;
    }
    std::string Name(int id) const { return master->At(id).name; }

    sorvi::test::TempFolder dorna{"worktype_dorna"};
    std::unique_ptr<DNKOSHU> master;
};

TEST_F(WorkTypeMasterTest, NamesFollowTheNameRule)
{
    WriteWorkTypes("101,基礎工事,掘削\r\n"_sj
                   "102,躯体\n"_sj
                   "103,型枠　工事　\n"_sj
                   "104,鉄筋,\n"_sj
                   "123456789,Nine\n"
                   ",no code\n"
                   "\"1,5\",\"Quoted, name\"\n" +
                   std::string("106,ABCDEFGHIJK") + "漢"_sj + ",second\n" + "107," + std::string(40, 'n') + "\n" +
                   "108," + std::string(29, 'n') + "漢"_sj + "\n");
    DNKOSHU& m = Make();
    // Ten lines give nine entries: only the line with no code is skipped.
    ASSERT_EQ(m.Count(), 9);
    // A first name is padded to 12 bytes and joined to the second name by "-": here 8 bytes of
    // name and 4 blanks.
    EXPECT_EQ(Name(0), "基礎工事    -掘削"_sj);
    EXPECT_EQ(Name(1), "躯体"_sj);
    EXPECT_EQ(Name(2), "型枠  工事"_sj); // full-width blanks become two blanks, trailing ones go
    EXPECT_EQ(Name(3), "鉄筋"_sj);       // an empty second name counts as none
    EXPECT_STREQ(m.At(4).code, "12345678");
    EXPECT_STREQ(m.At(5).code, "1,5");
    EXPECT_EQ(Name(5), "Quoted, name");
    EXPECT_EQ(Name(6), "ABCDEFGHIJK -second"); // the cut at 12 bytes would split the character
    // Names are cut to 30 bytes.
    EXPECT_EQ(Name(7), std::string(30, 'n'));
    EXPECT_EQ(Name(8), std::string(29, 'n')); // no half of a character at the 30-byte cut
    // The longest code is the 8 bytes kept of 123456789.
    EXPECT_EQ(m.LongestCode(), 8);
    EXPECT_EQ(DnKoshuCodeIndex("102"), 1);
    EXPECT_EQ(DnKoshuCodeIndex("12345678"), 4);
    EXPECT_EQ(DnKoshuCodeIndex(""), -1);
    EXPECT_EQ(DnKoshuCodeIndex("999"), -1);
}

TEST_F(WorkTypeMasterTest, FormatAlignsAndCutsToThirtyEightBytes)
{
    WriteWorkTypes("1,Short\n"
                   "1234,基礎工事,掘削\n"_sj);
    DNKOSHU& m = Make();
    ASSERT_EQ(m.LongestCode(), 4);
    EXPECT_EQ(std::string(m.Format(0)), "   1 Short" + std::string(27, ' ')); // 4 + 1 + 32 bytes
    EXPECT_EQ(std::string(m.Format(1)), "1234 " + std::string("基礎工事    -掘削"_sj) + std::string(15, ' '));
    EXPECT_EQ(std::string(m.Format(-1)), std::string(38, ' '));
    EXPECT_EQ(std::string(m.Format(2)), std::string(38, ' '));

    WriteWorkTypes("12345678," + std::string(28, 'n') + "漢字"_sj + "\n");
    m.Load(dorna.Path());
    // 8 + 1 + 28 bytes leave one byte for the first character: a blank.
    EXPECT_EQ(std::string(m.Format(0)), "12345678 " + std::string(28, 'n') + " ");
}

TEST_F(WorkTypeMasterTest, LinkOffOrNoFileLeavesTheMasterEmpty)
{
    WriteWorkTypes("101,One\n");
    DNKOSHU& m = Make();
    ASSERT_EQ(m.Count(), 1);
    SetSettings([](INFORM& r) { r.linkDorna = 0; });
    MastersChanged = 0;
    m.Load(dorna.Path());
    // Turning the link off and loading empties the master, and that still counts as a change.
    EXPECT_EQ(MastersChanged.load(), 1);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(DnKoshuCodeIndex("101"), -1);
    EXPECT_EQ(m.IsValid(0), 0);
    EXPECT_STREQ(m.At(0).code, "");

    SetSettings([](INFORM& r) { r.linkDorna = 1; });
    m.Load(dorna.Path());
    EXPECT_EQ(DnKoshuCodeIndex("101"), 0);
    std::filesystem::remove(DNKOSHU::WorkTypeFile(dorna.Path()));
    // Loading after the file is removed empties the master too.
    m.Load(dorna.Path());
    EXPECT_EQ(m.Count(), 0);

    // A file with no usable line leaves the longest code at 0.
    WriteWorkTypes(",x\n\n");
    m.Load(dorna.Path());
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.LongestCode(), 0);
}

TEST_F(WorkTypeMasterTest, AtMostTwoThousandWorkTypes)
{
    std::string content;
    for (int i = 0; i < 2005; ++i)
        content += "W" + std::to_string(i) + ",n\n";
    WriteWorkTypes(content);
    DNKOSHU& m = Make();
    EXPECT_EQ(m.Count(), 2000);
    // The 2000 kept entries are W0 to W1999, so each is found at its place and W2000 is not.
    EXPECT_EQ(DnKoshuCodeIndex("W1999"), 1999);
    EXPECT_EQ(DnKoshuCodeIndex("W2000"), -1);
}

TEST_F(WorkTypeMasterTest, CodesAndPrompt)
{
    char code[9];
    SetDnKoshuCode(code, "123456789");
    // Codes are cut to 8 bytes.
    EXPECT_STREQ(code, "12345678");
    SetDnKoshuCode(code, nullptr);
    // A null code gives an empty one.
    EXPECT_STREQ(code, "");
    const std::string split = std::string(7, 'a') + "漢"_sj;
    SetDnKoshuCode(code, split.c_str());
    // Seven bytes plus a 2-byte character would end at byte 9, so the character is dropped.
    EXPECT_STREQ(code, "aaaaaaa");

    DNKOSHU& m = Make();
    EXPECT_EQ(std::string(m.Prompt().Text()), "Dorna工種コードを入力してください.(一覧:End)"_sj);
    // The master built by Make is the instance the free lookups use; resetting it clears the
    // instance, and lookups then find nothing.
    EXPECT_EQ(DNKOSHU::Instance(), &m);
    master.reset();
    EXPECT_EQ(DNKOSHU::Instance(), nullptr);
    EXPECT_EQ(DnKoshuCodeIndex("1"), -1);
}

TEST_F(WorkTypeMasterTest, WorkTypeIdsSortInMasterOrderWithIdsOfNoWorkTypeLast)
{
    WriteWorkTypes("300,c\n100,a\n,no code\n200,b\n");
    DNKOSHU& m = Make();
    // The line with no code is skipped, so 300 is 0, 100 is 1 and 200 is 2.
    ASSERT_EQ(m.Count(), 3);
    const struct {
        int a, b, expected;
    } cases[] = {
        {1, 1, 0},   {0, 2, -1}, {2, 0, 1},  // by place in the file, not by code
        {2, -1, -1}, {3, 0, 1},  {-1, 3, 0}, // no work type last, all equal
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareDnKoshuEntries(&c.a, &c.b), c.expected) << c.a << " " << c.b;

    TIndexIterator list(16);
    for (int id : {5, 2, 0})
        list.Append(id);
    m.RebuildIndex(list);
    // The list comes back as 0, 1, 2: the out-of-range 5 is gone and 1, never appended, is
    // present, so the list is rebuilt as the master's ids in order.
    EXPECT_EQ(std::vector<int>(list.Items, list.Items + list.Used), (std::vector<int>{0, 1, 2}));
    list.Clear();
    for (int id : {2, 7, 0})
        list.Append(id);
    list.Sort(CompareDnKoshuEntries);
    // The id 7 names no work type and sorts last.
    EXPECT_EQ(std::vector<int>(list.Items, list.Items + list.Used), (std::vector<int>{0, 2, 7}));

    master.reset();
    const int a = 0;
    const int b = 1;
    EXPECT_EQ(CompareDnKoshuEntries(&a, &b), 0); // no master: no id names a work type
}

} // namespace
