// The picker is open in one window at most: document threads claim it with
// one atomic exchange.
#include "editor/ItemPickerShared.h"
#include "screen/program/ItemPickerFlag.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <barrier>
#include <thread>

namespace sorvi::editor {
namespace {

// In each of 200 rounds two threads call Claim together. The per-round flag catches any round that
// both threads won.
TEST(ItemPickerSharedTest, OfTwoThreadsClaimingAtOnceExactlyOneGetsThePicker)
{
    ItemPickerShared& shared = SharedItemPicker();
    ASSERT_FALSE(shared.Open());
    constexpr int kRounds = 200;
    // Each round has three barrier phases: claim, release, then a wait that keeps the next round's
    // claims after the release.
    std::barrier start(2);
    std::array<std::atomic<int>, 2> wins{};
    std::atomic<int> bothWon{0};
    std::array<std::atomic<bool>, kRounds> claimed{};
    const auto claimer = [&](int who) {
        for (int round = 0; round < kRounds; ++round) {
            start.arrive_and_wait();
            if (shared.Claim()) {
                ++wins[static_cast<std::size_t>(who)];
                // exchange returns true only if the other thread already won this round.
                if (claimed[static_cast<std::size_t>(round)].exchange(true))
                    ++bothWon;
            }
            start.arrive_and_wait();
            // Both have tried: the winner gives the picker back.
            if (who == 0)
                shared.Release();
            start.arrive_and_wait();
        }
    };
    std::thread first(claimer, 0);
    std::thread second(claimer, 1);
    first.join();
    second.join();
    EXPECT_EQ(bothWon.load(), 0);
    // Exactly one win per round: never both, and never neither.
    EXPECT_EQ(wins[0] + wins[1], kRounds);
    EXPECT_FALSE(shared.Open());
}

// Claim sets the ItemPickerOpen flag that the commands read. A second Claim fails until Release
// clears the flag.
TEST(ItemPickerSharedTest, AClaimedPickerIsOpenForTheMainWindowUntilReleased)
{
    ItemPickerShared& shared = SharedItemPicker();
    ASSERT_TRUE(shared.Claim());
    EXPECT_TRUE(sorvi::commands::ItemPickerOpen.load());
    EXPECT_FALSE(shared.Claim());
    shared.Release();
    EXPECT_FALSE(sorvi::commands::ItemPickerOpen.load());
    EXPECT_TRUE(shared.Claim());
    shared.Release();
}

} // namespace
} // namespace sorvi::editor
