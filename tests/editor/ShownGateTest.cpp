// The gate a window made out of sight holds: a document thread that waits
// on it goes on only at the opening, and what was left for the opening runs
// once, in order, also what is left while the opening runs it; a gate
// dismissed (the window closes unseen) opens as well but was not seen.
#include "editor/ShownGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace sorvi::editor {
namespace {

TEST(ShownGate, AnOpenGateRunsAtOnceAndNeverWaits)
{
    ShownGate gate;
    EXPECT_TRUE(gate.IsOpen());
    int runs = 0;
    gate.WhenOpen([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    gate.WaitUntilOpen(); // returns
    gate.Open();          // nothing held: nothing to run
    EXPECT_EQ(runs, 1);
}

TEST(ShownGate, AHeldGateKeepsItsCallsForTheOpeningInOrderAndRunsThemOnce)
{
    ShownGate gate;
    gate.Hold();
    std::vector<std::string> ran;
    gate.WhenOpen([&] {
        ran.push_back("first");
        // Left while the opening runs what was left: it comes after.
        gate.WhenOpen([&] { ran.push_back("third"); });
    });
    gate.WhenOpen([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(gate.IsOpen());
    gate.Open();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    gate.Open();
    gate.WhenOpen([&] { ran.push_back("later"); });
    EXPECT_EQ(ran.size(), 4u);
}

TEST(ShownGate, AThreadWaitsUntilTheOpening)
{
    ShownGate gate;
    gate.Hold();
    std::atomic<bool> through{false};
    auto waiter = std::async(std::launch::async, [&] {
        gate.WaitUntilOpen();
        through = true;
    });
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_FALSE(through.load());
    gate.Open();
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(through.load());
}

// A window that closes without ever being shown lets its thread go and
// runs what was left, but tells it that nobody saw the window; a gate never
// held, or opened by the showing, was seen.
TEST(ShownGate, ADismissedGateOpensUnseen)
{
    ShownGate never;
    EXPECT_TRUE(never.Seen());
    never.Dismiss(); // nothing held: still seen
    EXPECT_TRUE(never.Seen());

    ShownGate shown;
    shown.Hold();
    EXPECT_FALSE(shown.Seen());
    shown.Open();
    shown.Dismiss(); // shown already
    EXPECT_TRUE(shown.Seen());

    ShownGate dismissed;
    dismissed.Hold();
    int runs = 0;
    dismissed.WhenOpen([&] { ++runs; });
    dismissed.Dismiss();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dismissed.IsOpen());
    dismissed.WaitUntilOpen(); // returns
    EXPECT_FALSE(dismissed.Seen());
}

} // namespace
} // namespace sorvi::editor
