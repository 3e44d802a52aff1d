/*
 * Tests BugakariArray, a pool that gives a KojiEstim_Tag row a block of fixed labour amounts and a
 * slot number. Take serves released blocks first, in the order they were released and zeroed, and
 * otherwise adds a block. Release resets the row to slot -1 and a null pointer. Each test makes a
 * pool of its own and uses Probe rows whose global block is moved aside, and it releases every
 * block at the end.
 */
#include "estimate/document/BugakariArray.h"
#include "estimate/document/KojiEstimTag.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "common/containers/Allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;

class BugakariArrayTest : public EstimateTest {
protected:
    // A row whose block comes from the pool under test; its own global block
    // is given back first and taken again at the end.
    struct Probe {
        KojiEstim_Tag row;
        Probe() { BugakariArray::Global().Release(row); }
        ~Probe() { BugakariArray::Global().Take(row); }
    };
};

TEST_F(BugakariArrayTest, FirstTakeFixesTheColumnCount)
{
    BugakariArray pool;
    Probe a;
    Probe b;
    // The count follows LabourColumnCount until the first Take fixes it, so changing the global
    // afterwards leaves this pool at 7.
    LabourColumnCount = 7;
    EXPECT_EQ(pool.ColumnCount(), 7);
    ASSERT_EQ(pool.Take(a.row), 1);
    LabourColumnCount = 12;
    EXPECT_EQ(pool.ColumnCount(), 7);
    ASSERT_EQ(pool.Take(b.row), 1);
    // The second block starts 7 fixed values after the first, so blocks lie side by side at the
    // width fixed by the first Take, not 12.
    EXPECT_EQ(reinterpret_cast<char*>(b.row.labourAmounts) - reinterpret_cast<char*>(a.row.labourAmounts),
              7 * static_cast<long>(sizeof(fixed)));
    pool.Release(a.row);
    pool.Release(b.row);
}

TEST_F(BugakariArrayTest, ReleasedBlocksComeBackInReleaseOrderZeroed)
{
    BugakariArray pool;
    Probe rows[4];
    for (Probe& p : rows)
        ASSERT_EQ(pool.Take(p.row), 1);
    // rows[2] is released first, so it must get its slot back first. The 55 written into it must
    // read 0 once it is taken again, and no new block may be made.
    const int first = rows[2].row.labourSlot;
    const int second = rows[0].row.labourSlot;
    rows[2].row.labourAmounts[1] = fixed(55);
    pool.Release(rows[2].row);
    pool.Release(rows[0].row);
    EXPECT_EQ(rows[2].row.labourSlot, -1);
    EXPECT_EQ(rows[2].row.labourAmounts, nullptr);
    EXPECT_EQ(pool.FreeCount(), 2);

    ASSERT_EQ(pool.Take(rows[2].row), 1);
    EXPECT_EQ(rows[2].row.labourSlot, first);
    EXPECT_EQ(rows[2].row.labourAmounts[1], fixed(0));
    ASSERT_EQ(pool.Take(rows[0].row), 1);
    EXPECT_EQ(rows[0].row.labourSlot, second);
    EXPECT_EQ(pool.BlockCount(), 4);
    for (Probe& p : rows)
        pool.Release(p.row);
}

TEST_F(BugakariArrayTest, BlocksReservedForManyRowsAreTakenWithoutAllocating)
{
    BugakariArray pool;
    std::vector<Probe> rows(300);
    pool.Reserve(30000);
    {
        // Reserve ran before allocation was made to fail, so all 300 takes must be served from
        // what it reserved.
        sorvi::containers::AllocationFailureScope noAllocation(0);
        for (Probe& p : rows)
            ASSERT_EQ(pool.Take(p.row), 1);
    }
    EXPECT_EQ(pool.BlockCount(), 300);
    // Fresh slots are numbered from 0 in take order.
    EXPECT_EQ(rows[299].row.labourSlot, 299);
    EXPECT_TRUE(std::all_of(rows[299].row.labourAmounts, rows[299].row.labourAmounts + pool.ColumnCount(),
                            [](fixed v) { return v.IsZero(); }));
    for (Probe& p : rows)
        pool.Release(p.row);
}

TEST_F(BugakariArrayTest, ReleaseWithoutBlockAndWhileClosing)
{
    BugakariArray pool;
    Probe p;
    EXPECT_EQ(pool.Release(p.row), 1);
    EXPECT_EQ(pool.FreeCount(), 0);
    ASSERT_EQ(pool.Take(p.row), 1);
    // While ProgramClosing is set, Release still detaches the row but keeps its block off the free
    // list.
    ProgramClosing = 1;
    EXPECT_EQ(pool.Release(p.row), 1);
    EXPECT_EQ(p.row.labourSlot, -1);
    EXPECT_EQ(pool.FreeCount(), 0);
}

TEST_F(BugakariArrayTest, ManyReleasesReuseEveryBlockOnceInOrder)
{
    BugakariArray pool;
    constexpr int n = 5000;
    std::vector<Probe> rows(n);
    for (Probe& p : rows)
        ASSERT_EQ(pool.Take(p.row), 1);
    std::vector<int> released;
    // Releases every other row from the end (4999, 4997 down to 1), 2500 in all. Taking in the
    // same order must return those slots in the same sequence.
    for (int i = n - 1; i >= 0; i -= 2) {
        released.push_back(rows[i].row.labourSlot);
        pool.Release(rows[i].row);
    }
    std::vector<int> retaken;
    for (int i = n - 1; i >= 0; i -= 2) {
        ASSERT_EQ(pool.Take(rows[i].row), 1);
        retaken.push_back(rows[i].row.labourSlot);
    }
    EXPECT_EQ(retaken, released);
    EXPECT_EQ(pool.BlockCount(), n);
    for (Probe& p : rows)
        pool.Release(p.row);
}

TEST_F(BugakariArrayTest, ThreadsNeverShareABlock)
{
    BugakariArray pool;
    constexpr int threads = 4;
    constexpr int perThread = 2000;
    std::vector<std::vector<Probe>> rows(threads);
    for (auto& r : rows)
        r = std::vector<Probe>(perThread);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&pool, &rows, t] {
            for (int round = 0; round < 3; ++round) {
                for (Probe& p : rows[t])
                    pool.Take(p.row);
                for (int i = 0; i < perThread; i += 2)
                    pool.Release(rows[t][i].row);
                for (int i = 0; i < perThread; i += 2)
                    pool.Take(rows[t][i].row);
                for (Probe& p : rows[t])
                    pool.Release(p.row);
            }
            for (Probe& p : rows[t])
                pool.Take(p.row);
        });
    for (auto& w : workers)
        w.join();
    // Each of the 8000 rows must end with a distinct slot, and the pool may grow but not past
    // twice the row count.
    std::set<int> ids;
    for (auto& r : rows)
        for (Probe& p : r)
            EXPECT_TRUE(ids.insert(p.row.labourSlot).second);
    EXPECT_LE(pool.BlockCount(), threads * perThread * 2);
    for (auto& r : rows)
        for (Probe& p : r)
            pool.Release(p.row);
}

} // namespace
