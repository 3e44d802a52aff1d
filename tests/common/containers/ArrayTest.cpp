/*
 * Tests the growable array and the list built on it. Capacity grows in steps of 4096 bytes' worth
 * of elements, and SetSize rounds a request up to whole steps. SetSize never shrinks the buffer.
 * When growth fails, Size, Capacity and Data stay as they were. A sized array is zeroed, with one
 * extra zero past its end. Inside an AllocationFailureScope(0), allocations fail, so a call that
 * still succeeds there needed no allocation. The copy tests check that a copy's cursor Bound
 * points at the copy's own Size.
 */
#include "common/containers/Array.h"
#include "common/containers/List.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using sorvi::containers::AllocationFailureScope;

namespace {

struct Record8 {
    int a, b;
}; // e.g. a text colour entry
struct Record12 {
    int a, b, c;
}; // e.g. a line-history entry
struct Record40 {
    char bytes[40];
}; // e.g. a saved cell area

// Each element size with the capacity a list reaches on its first push.
template <class T, int Step>
struct Growth {
    using Element = T;
    static constexpr int step = Step;
};

// Each step is the count of whole elements that fit in 4096 bytes, rounded down. With 4-byte int,
// 4096 / 12 = 341.33 gives 341 for Record12, and 4096 / 40 = 102.4 gives 102 for Record40.
template <class G>
class ListGrowth : public testing::Test {
};

using Growths = testing::Types<Growth<char, 4096>, Growth<int, 1024>,
                               Growth<void*, 4096 / sizeof(void*)>, // 512 with 8-byte pointers
                               Growth<Record8, 512>, Growth<Record12, 341>, Growth<Record40, 102>>;
TYPED_TEST_SUITE(ListGrowth, Growths);

// Pushes reallocate once per step of 4096 bytes' worth of elements: the
// first push allocates one step, the rest of the step needs no allocation,
// and the push after it allocates the second step.
TYPED_TEST(ListGrowth, PushesReallocateOncePerStep)
{
    using T = typename TypeParam::Element;
    constexpr int step = TypeParam::step;
    EXPECT_EQ(Array<T>::GrowthStep, step);

    List<T> list;
    EXPECT_EQ(list.Data, nullptr);
    ASSERT_TRUE(list.Push(T{}));
    EXPECT_EQ(list.Capacity, step);
    {
        // The first push allocated a whole step, so pushes 1 to step-1 must succeed here without
        // allocating. Push number step+1 is the first that needs more room.
        AllocationFailureScope noAllocation(0);
        for (int i = 1; i < step; ++i)
            ASSERT_TRUE(list.Push(T{})) << i;
        EXPECT_FALSE(list.Push(T{})) << "the next push needs a new step";
    }
    EXPECT_EQ(list.Count, step);
    EXPECT_EQ(list.Capacity, step);
    ASSERT_TRUE(list.Push(T{}));
    EXPECT_EQ(list.Capacity, 2 * step);
    EXPECT_EQ(list.Count, step + 1);
    // For a list, Count and Size both follow the number of pushed elements.
    EXPECT_EQ(list.Size, step + 1);
}

TEST(Array, SetSizeWithinCapacityNeverReallocatesAndKeepsElementsBeyond)
{
    Array<int> a;
    ASSERT_EQ(a.SetSize(10), 10);
    // One growth step of 4-byte int is 4096 / 4 = 1024 elements.
    EXPECT_EQ(a.Capacity, 1024);
    for (int i = 0; i < 10; ++i)
        a[i] = i + 100;
    int* const data = a.Data;

    AllocationFailureScope noAllocation(0);
    struct Case {
        int n;
    };
    // Shrinking to 0 and growing up to exactly the capacity both stay inside the 1024-element
    // buffer, so no case may allocate.
    for (Case c : {Case{3}, Case{1024}, Case{0}, Case{7}}) {
        EXPECT_EQ(a.SetSize(c.n), c.n);
        EXPECT_EQ(a.Size, c.n);
        EXPECT_EQ(a.Capacity, 1024);
        EXPECT_EQ(a.Data, data);
    }
    EXPECT_EQ(a[9], 109) << "elements beyond Size stay in the buffer";
}

TEST(Array, SetSizeRoundsToWholeStepsAndKeepsContents)
{
    struct Case {
        int n;
        int capacity;
    };
    Array<int> a;
    // Trace of the rounding: 1 needs one step (1024); 1025 needs two (2048); 2048 fits two
    // exactly; 5000 / 1024 = 4.88, rounded up to 5 steps, gives 5120.
    for (Case c : {Case{1, 1024}, Case{1025, 2048}, Case{2048, 2048}, Case{5000, 5120}}) {
        EXPECT_EQ(a.SetSize(c.n), c.n);
        EXPECT_EQ(a.Capacity, c.capacity) << c.n;
        // Writing the last element proves it is addressable. The checks after the loop prove each
        // growth kept earlier contents.
        a[c.n - 1] = c.n;
    }
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1024], 1025);
    EXPECT_EQ(a[2047], 2048);
}

TEST(Array, FailedGrowthChangesNothingAndReturnsTheOldSize)
{
    // A size given to the constructor becomes the capacity exactly, not a whole step, so growing
    // to 6 must allocate.
    Array<int> a(5);
    a[4] = 44;
    int* const data = a.Data;
    {
        AllocationFailureScope noAllocation(0);
        EXPECT_EQ(a.SetSize(6), 5);
    }
    EXPECT_EQ(a.Size, 5);
    EXPECT_EQ(a.Capacity, 5);
    EXPECT_EQ(a.Data, data);
    EXPECT_EQ(a[4], 44);
    // A size whose rounded capacity does not fit the counter is refused too.
    EXPECT_EQ(a.SetSize(2147483647), 5);
    EXPECT_EQ(a.Data, data);
}

TEST(Array, SizedArrayIsZeroedAndTerminatedOnePastTheEnd)
{
    Array<char> text(100);
    ASSERT_NE(text.Data, nullptr);
    EXPECT_EQ(text.Size, 100);
    EXPECT_EQ(text.Capacity, 100);
    // Index 100 is one past Size; its zero is what lets strlen stop after the 100 filled bytes.
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ(text.Data[i], 0) << i;
    std::memset(text.Data, 'x', 100);
    EXPECT_EQ(std::strlen(text.Data), 100u);
}

TEST(Array, AllocFailureLeavesTheArrayEmpty)
{
    AllocationFailureScope noAllocation(0);
    Array<char> text(100);
    EXPECT_EQ(text.Data, nullptr);
    EXPECT_EQ(text.Size, 0);
    EXPECT_EQ(text.Capacity, 0);
    // Alloc also reports failure with 0 and leaves the array empty.
    EXPECT_EQ(text.Alloc(10), 0);
}

TEST(Array, FillZeroFillAndFree)
{
    Array<long long> a(4);
    EXPECT_EQ(a.Fill(7), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], 7);
    a.SetSize(2);
    a.ZeroFill();
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 7) << "only elements below Size are cleared";
    a.Free();
    EXPECT_EQ(a.Data, nullptr);
    EXPECT_EQ(a.Size, 0);
    EXPECT_EQ(a.Capacity, 0);
    EXPECT_EQ(a.SetSize(3), 3) << "a freed array starts again";
}

TEST(Array, AssignCopiesElementsAndBindsTheCursorToTheCopy)
{
    Array<int> copy;
    {
        auto source = std::make_unique<Array<int>>(5);
        for (int i = 0; i < 5; ++i)
            (*source)[i] = 10 * i;
        source->Index = 3;
        // The source is destroyed at the end of this block, so the copy's Bound must point at its
        // own Size, not at the source's.
        copy = *source;
    }
    EXPECT_EQ(copy.Size, 5);
    EXPECT_EQ(copy.Index, 3);
    EXPECT_EQ(copy.Bound, &copy.Size);
    EXPECT_TRUE(copy.IsValid());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copy[i], 10 * i);
    copy.Index = 5;
    // Index equal to Size is past the bound.
    EXPECT_FALSE(copy.IsValid());

    Array<int> constructed(copy);
    EXPECT_EQ(constructed.Bound, &constructed.Size);
    EXPECT_EQ(constructed[4], 40);
}

TEST(Array, AssignToALargerArrayKeepsItsSizeAndTail)
{
    Array<int> big(8);
    big.Fill(9);
    Array<int> small(3);
    small.Fill(1);
    // Assigning a smaller array copies only its 3 elements. The larger array's Size of 8 and its
    // elements from 3 on are kept.
    big = small;
    EXPECT_EQ(big.Size, 8);
    EXPECT_EQ(big[2], 1);
    EXPECT_EQ(big[3], 9);
}

TEST(Array, AssignCopiesNothingWhenTheCopyCannotGrow)
{
    Array<int> source(5);
    source.Fill(3);
    Array<int> copy(2);
    copy.Fill(8);
    AllocationFailureScope noAllocation(0);
    // The copy would have to grow from 2 to 5 elements; when that fails, nothing is copied and
    // Size stays 2.
    EXPECT_FALSE(copy.Assign(source));
    EXPECT_EQ(copy.Size, 2);
    EXPECT_EQ(copy[0], 8);
}

TEST(IndexCnt, CursorIsValidWithinTheBound)
{
    Array<int> a(3);
    struct Case {
        int index;
        bool valid;
    };
    // Index is valid only from 0 to Size-1: -1 and 3 are both outside a 3-element array.
    for (Case c : {Case{-1, false}, Case{0, true}, Case{2, true}, Case{3, false}}) {
        a.Index = c.index;
        EXPECT_EQ(a.IsValid(), c.valid) << c.index;
    }
}

} // namespace
