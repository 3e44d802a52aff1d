// Index-list sorting and pool allocation at the size of the largest estimate
// (30000 rows).
#include "common/containers/IndexIterator.h"
#include "common/containers/MArray.h"
#include "common/containers/UntypedPool.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int RowCount = 30000;

struct RowRecord {
    int parent;
    int level;
    long long amounts[6];
    char name[64];
};

// A view rebuild: clear the list, append every live id (one in ten is free),
// sort by a row key.
void BM_IndexListRebuildAndSort(benchmark::State& state)
{
    std::mt19937 random(42);
    std::vector<int> key(RowCount);
    for (int& k : key)
        k = static_cast<int>(random() % 5000);
    IndexIterator list(RowCount);
    list.IdRange = RowCount;
    for (auto _ : state) {
        list.Clear();
        for (int id = RowCount - 1; id >= 0; --id) {
            if (id % 10 == 0)
                list.PushFree(id);
            else
                list.Append(id);
        }
        list.Sort([&](const int* a, const int* b) { return key[*a] - key[*b]; });
        benchmark::DoNotOptimize(list.Items);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_IndexListRebuildAndSort);

// A new pool filled to 30000 elements; includes first-touch page faults of
// the fresh blocks.
void BM_TypedPoolNew(benchmark::State& state)
{
    for (auto _ : state) {
        MArray<RowRecord> pool;
        for (int i = 0; i < RowCount; ++i)
            pool.Item(pool.New())->level = i;
        benchmark::DoNotOptimize(pool.Item(RowCount - 1));
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_TypedPoolNew);

// The same hand-out over blocks kept from before (no allocation, no page
// faults): the cost of New itself.
void BM_TypedPoolResetAndRefill(benchmark::State& state)
{
    MArray<RowRecord> pool(RowCount);
    for (auto _ : state) {
        pool.Reset([](RowRecord& r) { r.level = 0; });
        for (int i = 0; i < RowCount; ++i)
            pool.Item(pool.New())->level = i;
        benchmark::DoNotOptimize(pool.Item(RowCount - 1));
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_TypedPoolResetAndRefill);

void BM_UntypedPoolNew(benchmark::State& state)
{
    for (auto _ : state) {
        UntypedPool pool(8 * 8, 0);
        for (int i = 0; i < RowCount; ++i)
            pool.Item(pool.New())[0] = 1;
        benchmark::DoNotOptimize(pool.Item(RowCount - 1));
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_UntypedPoolNew);

void BM_TypedPoolWalk(benchmark::State& state)
{
    MArray<RowRecord> pool(RowCount);
    for (auto _ : state) {
        long long sum = 0;
        for (int i = 0; i < RowCount; ++i)
            sum += pool.Item(i)->level;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_TypedPoolWalk);

} // namespace
