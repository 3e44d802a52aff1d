#include "common/containers/IndexIterator.h"

#include "common/containers/Allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using sorvi::containers::AllocationFailureScope;

namespace {

// "list|spare|free stack" of an index list, e.g. "7 8|3|9 5"; the free
// stack in slot order. Every slot between the spare ids and the stack must
// be empty.
std::string Layout(const TIndexIterator& list)
{
    auto range = [&](int from, int to) {
        std::ostringstream out;
        for (int i = from; i < to; ++i)
            out << (i > from ? " " : "") << list.Items[i];
        return out.str();
    };
    for (int i = list.Assigned; i < list.FreeTop; ++i)
        if (list.Items[i] != -1)
            return "slot " + std::to_string(i) + " not empty";
    return range(0, list.Used) + "|" + range(list.Used, list.Assigned) + "|" + range(list.FreeTop, list.Size);
}

// A list built from "list|spare|free" parts, pushed in the order given.
std::unique_ptr<IndexIterator> Build(std::vector<int> listed, std::vector<int> spare, std::vector<int> freed)
{
    auto list = std::make_unique<IndexIterator>(10);
    for (int id : listed)
        list->Append(id);
    for (int id : spare)
        list->AppendAssigned(id);
    for (int id : freed)
        list->PushFree(id);
    return list;
}

int Ascending(const int* a, const int* b)
{
    return *a - *b;
}

TEST(IndexIterator, GrowsInBlocksOf1024Slots)
{
    IndexIterator list(300001);
    EXPECT_EQ(list.Size, 1024);
    EXPECT_EQ(list.FreeTop, 1024);
    for (int i = 0; i < 1024; ++i)
        list.Append(i);
    EXPECT_EQ(list.Size, 1024);
    list.Append(1024);
    EXPECT_EQ(list.Size, 2048);
    EXPECT_EQ(list.Used, 1025);
    EXPECT_EQ(list.Items[1025], -1);
    EXPECT_EQ(list.Items[2047], -1);
}

TEST(IndexIterator, ReserveRoundsToWholeBlocks)
{
    struct Case {
        int n;
        int size;
    };
    IndexIterator list(10);
    EXPECT_EQ(list.Size, 10);
    for (Case c : {Case{1, 1024}, Case{1024, 1024}, Case{1025, 2048}, Case{3000, 3072}, Case{5, 3072}}) {
        EXPECT_TRUE(list.Reserve(c.n));
        EXPECT_EQ(list.Size, c.size) << c.n;
        EXPECT_EQ(list.FreeTop, c.size);
    }
    EXPECT_EQ(list.Items[3071], -1);
}

// Each edit on a list with spare ids and free ids, and the layout after it.
struct Edit {
    const char* name;
    int (*apply)(TIndexIterator&); // the edit's result, 0 when it has none
    int result;
    const char* layout;
};

class IndexListEdits : public testing::TestWithParam<Edit> {};

TEST_P(IndexListEdits, KeepTheLayout)
{
    const Edit& e = GetParam();
    auto list = Build({7, 8, 4}, {3, 6}, {5, 9});
    ASSERT_EQ(Layout(*list), "7 8 4|3 6|9 5");
    EXPECT_EQ(e.apply(*list), e.result);
    EXPECT_EQ(Layout(*list), e.layout);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    IndexIterator, IndexListEdits,
    testing::Values(
        // Insertions keep the spare ids behind the list.
        Edit{"Append", [](TIndexIterator& l) { l.Append(1); return 0; }, 0, "7 8 4 1|3 6|9 5"},
        Edit{"InsertAtFront", [](TIndexIterator& l) { return l.InsertAt(0, 1); }, 1, "1 7 8 4|3 6|9 5"},
        Edit{"InsertAtMiddle", [](TIndexIterator& l) { return l.InsertAt(2, 1); }, 1, "7 8 1 4|3 6|9 5"},
        Edit{"InsertPastEndAppends", [](TIndexIterator& l) { return l.InsertAt(9, 1); }, 1, "7 8 4 1|3 6|9 5"},
        // A removed id becomes the last spare id.
        Edit{"RemoveFirst", [](TIndexIterator& l) { l.RemoveAt(0); return 0; }, 0, "8 4|3 6 7|9 5"},
        Edit{"RemoveLast", [](TIndexIterator& l) { l.RemoveAt(2); return 0; }, 0, "7 8|3 6 4|9 5"},
        // Reuse takes the first spare id into the list.
        Edit{"ReuseAtFront", [](TIndexIterator& l) { return l.ReuseAt(0); }, 3, "3 7 8 4|6|9 5"},
        Edit{"ReuseAtMiddle", [](TIndexIterator& l) { return l.ReuseAt(2); }, 3, "7 8 3 4|6|9 5"},
        Edit{"ReuseAtEndIsRefused", [](TIndexIterator& l) { return l.ReuseAt(l.Used); }, -1, "7 8 4|3 6|9 5"},
        Edit{"AppendAssigned", [](TIndexIterator& l) { l.AppendAssigned(2); return 0; }, 0, "7 8 4|3 6 2|9 5"},
        Edit{"PushFree", [](TIndexIterator& l) { l.PushFree(2); return 0; }, 0, "7 8 4|3 6|2 9 5"},
        // The free ids join the spare ids (in slot order) and leave the stack.
        Edit{"Sort", [](TIndexIterator& l) { l.Sort(Ascending); return 0; }, 0, "4 7 8|3 6 9 5|"},
        Edit{"SortTwiceListsNoIdTwice",
             [](TIndexIterator& l) {
                 l.Sort(Ascending);
                 l.Sort(Ascending);
            ; return 0; },
             0, "4 7 8|3 6 9 5|"}),
    [](const testing::TestParamInfo<Edit>& p) { return std::string(p.param.name); });
// clang-format on

TEST(IndexIterator, EditResults)
{
    auto list = Build({7, 8}, {3}, {});
    EXPECT_EQ(list->InsertAt(0, 1), 1);
    EXPECT_EQ(list->ReuseAt(list->Used), -1);
    EXPECT_EQ(list->ReuseAt(1), 3);
    EXPECT_EQ(list->ReuseAt(0), -1) << "no spare id left";
    EXPECT_EQ(Layout(*list), "1 3 7 8||");
}

TEST(IndexIterator, RemovingTheOnlyIdKeepsItAsSpare)
{
    auto list = Build({7}, {}, {});
    list->RemoveAt(0);
    EXPECT_EQ(Layout(*list), "|7|");
    list->RemoveAt(0); // an empty list has nothing to remove
    EXPECT_EQ(Layout(*list), "|7|");
}

TEST(IndexIterator, ClearedListTakesFreeIdsBehindTheListOnSort)
{
    auto list = Build({1, 2}, {3}, {4});
    list->Clear();
    list->Append(20);
    list->Append(10);
    list->PushFree(5);
    list->PushFree(9);
    EXPECT_EQ(list->Items[list->Size - 1], 5);
    EXPECT_EQ(list->Items[list->Size - 2], 9);
    list->Sort(Ascending);
    EXPECT_EQ(list->Assigned, 4);
    EXPECT_EQ(Layout(*list), "10 20|9 5|");
}

TEST(IndexIterator, FindLooksOnlyAtTheList)
{
    auto list = Build({7, 8, 7}, {3}, {5});
    struct Case {
        int id;
        int pos;
    };
    for (Case c : {Case{7, 0}, Case{8, 1}, Case{3, -1}, Case{5, -1}, Case{-1, -1}})
        EXPECT_EQ(list->Find(c.id), c.pos) << c.id;
}

// Growing the slot array while the free-id stack holds ids keeps the stack
// whole at the new end; pushes and the sort go on from there.
TEST(IndexIterator, GrowingKeepsTheFreeStackAtTheEnd)
{
    IndexIterator list(1024);
    list.PushFree(5);
    list.PushFree(9);
    for (int id = 0; id < 1100; ++id)
        list.Append(id); // meets the stack at 1022 slots
    EXPECT_EQ(list.Size, 2048);
    EXPECT_EQ(list.FreeTop, 2046);
    EXPECT_EQ(list.Items[2046], 9);
    EXPECT_EQ(list.Items[2047], 5);
    list.PushFree(11);
    EXPECT_EQ(list.Items[2045], 11);
    for (int i = list.Used; i < list.FreeTop; ++i)
        ASSERT_EQ(list.Items[i], -1) << i;

    list.Reserve(5000);
    EXPECT_EQ(list.Size, 5120);
    EXPECT_EQ(list.FreeTop, 5117);
    list.Sort(Ascending);
    ASSERT_EQ(list.Assigned, 1103);
    EXPECT_EQ(list.Items[1100], 11);
    EXPECT_EQ(list.Items[1101], 9);
    EXPECT_EQ(list.Items[1102], 5);
    for (int i = 0; i < 1100; ++i)
        ASSERT_EQ(list.Items[i], i);
}

// A free stack that meets the spare ids grows the array rather than
// overwriting them.
TEST(IndexIterator, FreeStackAndSpareIdsNeverOverlap)
{
    IndexIterator list(4);
    for (int id : {1, 2})
        list.Append(id);
    for (int id : {3, 4})
        list.PushFree(id);
    ASSERT_EQ(list.Size, 4);
    list.AppendAssigned(5); // no empty slot left: grows first
    list.PushFree(6);
    EXPECT_EQ(list.Size, 1024);
    EXPECT_EQ(Layout(list), "1 2|5|6 4 3");
}

TEST(IndexIterator, FailedGrowthLosesTheInsertionOnly)
{
    IndexIterator list(2);
    list.Append(1);
    list.Append(2);
    AllocationFailureScope noAllocation(0);
    list.Append(3);
    EXPECT_EQ(list.InsertAt(0, 4), 0);
    list.AppendAssigned(5);
    list.PushFree(6);
    EXPECT_FALSE(list.Reserve(2000));
    EXPECT_EQ(list.Size, 2);
    EXPECT_EQ(Layout(list), "1 2||");
}

// Pairs from both ends, then blocks of 20, then blocks of 20 offset by 10:
// slot values of the identity list of 1001 ids afterwards.
TEST(IndexIterator, PreShuffleOf1001Ids)
{
    std::vector<int> slots(1001);
    std::iota(slots.begin(), slots.end(), 0);
    sorvi::containers::PreShuffleIds(slots.data(), 1001);
    struct Case {
        int slot;
        int id;
    };
    for (Case c : {Case{0, 20},    Case{1, 981},   Case{2, 18},    Case{9, 989},   Case{10, 970},  Case{11, 31},
                   Case{29, 9},    Case{30, 950},  Case{239, 759}, Case{240, 780}, Case{249, 229}, Case{250, 750},
                   Case{251, 251}, Case{499, 499}, Case{500, 500}, Case{502, 498}, Case{750, 230}, Case{769, 249},
                   Case{770, 210}, Case{779, 799}, Case{780, 240}, Case{970, 10},  Case{989, 969}, Case{990, 990},
                   Case{999, 19},  Case{1000, 0}})
        EXPECT_EQ(slots[c.slot], c.id) << "slot " << c.slot;
    std::sort(slots.begin(), slots.end());
    for (int i = 0; i < 1001; ++i)
        ASSERT_EQ(slots[i], i);
}

// With a comparison that finds every id equal, the C library's merge-based
// qsort keeps the order it is given, which shows whether the list was
// pre-shuffled: a list of 1000 is not, one of 1001 is.
TEST(IndexIterator, OnlyListsLongerThan1000ArePreShuffled)
{
    for (int n : {1000, 1001}) {
        IndexIterator list(n);
        for (int id = 0; id < n; ++id)
            list.Append(id);
        list.Sort([](const int*, const int*) { return 0; });
        std::vector<int> expected(n);
        std::iota(expected.begin(), expected.end(), 0);
        if (n > 1000)
            sorvi::containers::PreShuffleIds(expected.data(), n);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), list.Items)) << n;
    }
}

TEST(IndexIterator, SortToleratesAComparisonThatIsNoOrdering)
{
    IndexIterator list(30000);
    for (int id = 0; id < 30000; ++id)
        list.Append(id);
    std::mt19937 random(12345);
    list.Sort([&](const int*, const int*) { return static_cast<int>(random() % 3) - 1; });
    std::vector<int> ids(list.Items, list.Items + list.Used);
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < 30000; ++i)
        ASSERT_EQ(ids[i], i) << "every id is still listed once";
    EXPECT_EQ(list.Used, 30000);
    EXPECT_EQ(list.Items[30000], -1);
}

TEST(IndexIterator, SortsWithAnyCallable)
{
    const std::vector<int> weight = {50, 10, 40, 20, 30};
    IndexIterator list(8);
    for (int id = 0; id < 5; ++id)
        list.Append(id);
    list.Sort([&](const int* a, const int* b) { return weight[*a] - weight[*b]; });
    EXPECT_EQ(Layout(list), "1 3 4 2 0||");
    list.Sort(Ascending);
    EXPECT_EQ(Layout(list), "0 1 2 3 4||");
}

// How the source's cursor is bound, and what the copy's cursor must be
// bound to after the source is gone.
struct CursorCase {
    const char* name;
    void (*place)(TIndexIterator&);
    int TIndexIterator::*bound; // the copy's own counter
    bool natural;
    int index;
};

class IndexListAssign : public testing::TestWithParam<CursorCase> {};

TEST_P(IndexListAssign, BindsTheCopysOwnCounters)
{
    const CursorCase& c = GetParam();
    IndexIterator copy(10);
    {
        auto source = Build({7, 8, 4}, {3}, {5});
        source->IdRange = 9;
        source->ElementCount = 6;
        c.place(*source);
        copy = *source;
    }
    EXPECT_EQ(copy.Bound, &(copy.*c.bound));
    EXPECT_EQ(copy.Natural, c.natural ? 1 : 0);
    EXPECT_EQ(copy.Index, c.index);
    if (c.natural)
        EXPECT_EQ(copy.Current, &copy.Index);
    else
        EXPECT_EQ(copy.Current, copy.Items + c.index);
    EXPECT_EQ(copy.IdRange, 9);
    EXPECT_EQ(copy.ElementCount, 6);
    EXPECT_EQ(Layout(copy), "7 8 4|3|5");
    EXPECT_TRUE(copy.IsValid());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    IndexIterator, IndexListAssign,
    testing::Values(CursorCase{"ListCursor", [](TIndexIterator& l) { l.First(); l.SetIndex(2); },
                               &TIndexIterator::Used, false, 2},
                    CursorCase{"NaturalCursor", [](TIndexIterator& l) { l.LastNatural(); },
                               &TIndexIterator::IdRange, true, 8},
                    CursorCase{"SlotCursor", [](TIndexIterator& l) { l.SetIndex(1); },
                               &TIndexIterator::Size, false, 1}),
    [](const testing::TestParamInfo<CursorCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(IndexIterator, AssignToALargerListKeepsItsSizeAndItsStackAtTheEnd)
{
    auto source = Build({7, 8}, {3}, {5, 9});
    IndexIterator copy(10);
    copy.Reserve(3000);
    copy = *source;
    EXPECT_EQ(copy.Size, 3072);
    EXPECT_EQ(Layout(copy), "7 8|3|9 5");
    IndexIterator constructed(*source);
    EXPECT_EQ(constructed.Bound, &constructed.Size);
    EXPECT_EQ(Layout(constructed), "7 8|3|9 5");
}

TEST(IndexIterator, NaturalCursorWalksTheIdRange)
{
    auto list = Build({7, 8}, {}, {});
    list->IdRange = 3;
    std::vector<int> forward, backward;
    for (list->FirstNatural(); list->IsValid(); list->Next())
        forward.push_back(list->CurrentId());
    for (list->LastNatural(); list->IsValid(); list->Prev())
        backward.push_back(list->CurrentId());
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(backward, (std::vector<int>{2, 1, 0}));
    std::vector<int> listed;
    for (list->First(); list->IsValid(); list->Next())
        listed.push_back(list->CurrentId());
    EXPECT_EQ(listed, (std::vector<int>{7, 8}));
}

TEST(IndexIterator, GrowingRebindsACursorOnASlot)
{
    IndexIterator list(2);
    list.Append(1);
    list.Append(2);
    list.First();
    list.SetIndex(1);
    list.Append(3);
    EXPECT_EQ(list.Current, list.Items + 1);
    EXPECT_EQ(list.CurrentId(), 2);
}

TEST(IndexBase, StartsAtMinusOne)
{
    IndexBase cells[3];
    for (const IndexBase& c : cells)
        EXPECT_EQ(c.Value, -1);
}

} // namespace
