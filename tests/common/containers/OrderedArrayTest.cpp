/*
 * Tests TOrderdArray, which keeps records in Pool and an ordered list of their ids, ordered by a
 * compare callback that takes the key first and the stored record second. Insert makes a new
 * record from the key at the position a search finds and returns that position. When a merge
 * callback is given, an equal key is merged into the stored record instead. Search returns the
 * position of an equal record or -1, and leaves in InsertPos where Insert would place the key.
 * RecordAt reads by position, and First, IsValid, Next and CurrentId walk the ids in order.
 */
#include "common/containers/OrderedArray.h"

#include <gtest/gtest.h>

#include <vector>

using sorvi::containers::AllocationFailureScope;

namespace {

struct Material {
    int code;
    int count;
    int arrival;
};

int ByCode(const Material* key, const Material* record)
{
    // The sign of the difference orders records by code.
    return key->code - record->code;
}

int AddCount(Material* record, const Material* key)
{
    // Adds the key's count into the stored record.
    record->count += key->count;
    return 1;
}

using Materials = TOrderdArray<Material>;

// (code, arrival) of each record in list order.
std::vector<std::pair<int, int>> Order(const Materials& materials)
{
    std::vector<std::pair<int, int>> out;
    for (int pos = 0; pos < materials.Used; ++pos)
        out.emplace_back(materials.RecordAt(pos)->code, materials.RecordAt(pos)->arrival);
    return out;
}

TEST(OrderedArray, InsertsInKeyOrderAndReturnsThePositions)
{
    Materials materials(ByCode, AddCount);
    struct Case {
        int code;
        int pos;
    };
    int arrival = 0;
    // Each pos is the slot where the code lands among the records so far: 9 goes after 3 and 5 at
    // 2, and 4 goes between 3 and 5 at 1.
    for (Case c : {Case{5, 0}, Case{3, 0}, Case{9, 2}, Case{4, 1}, Case{10, 4}, Case{1, 0}}) {
        Material m{c.code, 1, arrival++};
        EXPECT_EQ(materials.Insert(&m), c.pos) << c.code;
    }
    EXPECT_EQ(Order(materials), (std::vector<std::pair<int, int>>{{1, 5}, {3, 1}, {4, 3}, {5, 0}, {9, 2}, {10, 4}}));
    EXPECT_EQ(materials.ElementCount, 6);
    std::vector<int> walked;
    for (materials.First(); materials.IsValid(); materials.Next())
        walked.push_back(materials.Pool->Item(materials.CurrentId())->code);
    EXPECT_EQ(walked, (std::vector<int>{1, 3, 4, 5, 9, 10}));
}

TEST(OrderedArray, EqualKeyIsMergedIntoTheStoredRecord)
{
    int merges = 0;
    Materials materials(ByCode, [&](Material* record, const Material* key) {
        ++merges;
        return AddCount(record, key);
    });
    for (int code : {5, 3, 9}) {
        Material m{code, 1, 0};
        materials.Insert(&m);
    }
    Material again{3, 4, 1};
    // Code 3 is found at position 0 and its count becomes 1 + 4 = 5; no record is added.
    EXPECT_EQ(materials.Insert(&again), 0);
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(materials.Used, 3);
    EXPECT_EQ(materials.ElementCount, 3);
    EXPECT_EQ(materials.RecordAt(0)->count, 5);
}

TEST(OrderedArray, WithoutMergeAnEqualKeyGoesRightAfterTheOneFound)
{
    Materials materials(ByCode, nullptr);
    int arrival = 0;
    for (int code : {5, 3, 9}) {
        Material m{code, 1, arrival++};
        materials.Insert(&m);
    }
    Material again{5, 1, arrival++};
    // Search finds the stored 5 at position 1 among 3, 5, 9.
    EXPECT_EQ(materials.Search(&again), 1);
    // Without a merge callback, the new record goes right after the equal one found, at 2.
    EXPECT_EQ(materials.Insert(&again), 2);
    EXPECT_EQ(materials.Used, 4);
    EXPECT_EQ(materials.ElementCount, 4);
    EXPECT_EQ(Order(materials), (std::vector<std::pair<int, int>>{{3, 1}, {5, 0}, {5, 3}, {9, 2}}));
}

// Keys that arrive in order are placed after the last record without a
// search; a key equal to the last one still goes where the search meets an
// equal record, not necessarily after the last.
TEST(OrderedArray, KeysInOrderGoAfterTheLastRecord)
{
    Materials materials(ByCode, nullptr);
    int arrival = 0;
    // 1, 2 and the first 4 are each above the last record and are appended. Each later 4 lands at
    // position 3, ahead of the earlier duplicates, so the final order shows arrivals 6, 5, 4, 3
    // after arrival 2.
    for (const auto& [code, pos] : {std::pair{1, 0}, {2, 1}, {4, 2}, {4, 3}, {4, 3}, {4, 3}, {4, 3}}) {
        Material m{code, 1, arrival++};
        EXPECT_EQ(materials.Insert(&m), pos) << arrival;
    }
    Material equal{4, 1, arrival++};
    EXPECT_EQ(materials.Search(&equal), 3);
    // Search meets the 4 at position 3, and Insert would place the key right after it, at 4.
    EXPECT_EQ(materials.InsertPos, 4);
    Material last{9, 1, arrival++};
    EXPECT_EQ(materials.Search(&last), -1);
    // A key above the last record is not found, and InsertPos is Used, 7.
    EXPECT_EQ(materials.InsertPos, 7);
    EXPECT_EQ(materials.Insert(&equal), 4);
    // The insertion before it raised Used to 8, so 9 is appended there.
    EXPECT_EQ(materials.Insert(&last), 8);
    EXPECT_EQ(Order(materials), (std::vector<std::pair<int, int>>{
                                    {1, 0}, {2, 1}, {4, 2}, {4, 6}, {4, 7}, {4, 5}, {4, 4}, {4, 3}, {9, 8}}));
}

TEST(OrderedArray, WithoutCompareEveryRecordIsAppended)
{
    // With no compare callback the merge callback is never used: equal codes are appended too.
    Materials materials(nullptr, AddCount);
    int arrival = 0;
    for (int code : {5, 3, 5, 1}) {
        Material m{code, 1, arrival};
        EXPECT_EQ(materials.Insert(&m), arrival);
        ++arrival;
    }
    EXPECT_EQ(Order(materials), (std::vector<std::pair<int, int>>{{5, 0}, {3, 1}, {5, 2}, {1, 3}}));
}

TEST(OrderedArray, The257thRecordGrowsTheIdList)
{
    Materials materials(ByCode, nullptr);
    // The id list starts with room for 256 ids.
    EXPECT_EQ(materials.Size, 256);
    for (int code = 0; code < 256; ++code) {
        Material m{code, 1, code};
        materials.Insert(&m);
    }
    EXPECT_EQ(materials.Size, 256);
    Material m{-1, 1, 256};
    EXPECT_EQ(materials.Insert(&m), 0);
    // The 257th record grows the id list from 256 to 1024 entries.
    EXPECT_EQ(materials.Size, 1024);
    EXPECT_EQ(materials.Used, 257);
    // Inserting -1 at the front shifted the earlier 256 ids up by one.
    EXPECT_EQ(materials.RecordAt(256)->code, 255);
}

TEST(OrderedArray, InsertFailsWhenNoRecordCanBeMade)
{
    Materials materials(ByCode, nullptr);
    Material m{1, 1, 0};
    AllocationFailureScope noAllocation(0);
    // With no allocation allowed no record can be made, so Insert returns -1 and both counts stay
    // 0.
    EXPECT_EQ(materials.Insert(&m), -1);
    EXPECT_EQ(materials.Used, 0);
    EXPECT_EQ(materials.ElementCount, 0);
}

} // namespace
