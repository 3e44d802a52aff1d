// Blocks that only a region of many rows points to are live: the leak
// checker of the AddressSanitizer build must find them through the region,
// which the program maps itself, or it takes the long texts of every large
// estimate for leaks and a real leak hides among them. Without the
// sanitizer there is nothing to check.
#include "common/containers/Allocation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SORVI_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVI_TEST_LEAK_CHECK 1
#endif
#endif
#ifdef SORVI_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifdef SORVI_TEST_LEAK_CHECK
namespace {

using sorvi::containers::AllocateRegion;
using sorvi::containers::kLargePage;
using sorvi::containers::ReleaseRegion;

// Puts the address of a new heap block into each word of the region's
// `slots` first words; no other copy of the addresses stays behind.
[[gnu::noinline]] void FillWithHeapBlocks(void* region, int slots)
{
    for (int i = 0; i < slots; ++i) {
        void* block = std::malloc(40);
        std::memset(block, 'x', 40);
        std::memcpy(static_cast<char*>(region) + i * sizeof(void*), &block, sizeof block);
    }
}

[[gnu::noinline]] void FreeHeapBlocks(void* region, int slots)
{
    for (int i = 0; i < slots; ++i) {
        void* block;
        std::memcpy(&block, static_cast<char*>(region) + i * sizeof(void*), sizeof block);
        std::free(block);
    }
}

// Overwrites the stack below the caller, where an address may linger.
[[gnu::noinline]] void ScrubStack()
{
    volatile char scratch[16384];
    for (std::size_t i = 0; i < sizeof scratch; ++i)
        scratch[i] = 0;
}

} // namespace
#endif

TEST(RegionLeakCheck, BlocksHeldOnlyByARegionAreNoLeaks)
{
#ifndef SORVI_TEST_LEAK_CHECK
    GTEST_SKIP() << "no leak checker in this build";
#else
    // Leaks of earlier tests would be reported here as well.
    if (__lsan_do_recoverable_leak_check() != 0)
        GTEST_SKIP() << "the program had leaks before this test";
    // A region of large pages and one of less than a large page, as the
    // row pools of a large and of a small estimate.
    for (const std::size_t bytes : {kLargePage + 4096, std::size_t{100000}}) {
        SCOPED_TRACE(bytes);
        void* region = AllocateRegion(bytes);
        ASSERT_NE(region, nullptr);
        FillWithHeapBlocks(region, 16);
        ScrubStack();
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
        FreeHeapBlocks(region, 16);
        ReleaseRegion(region, bytes);
    }
#endif
}
