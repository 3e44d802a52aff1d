// The explorer's idle decision over the states of its window, its watch,
// its selection and the clipboard.
#include "explorer/core/ExplorerIdle.h"

#include <gtest/gtest.h>

namespace {

using namespace sorvi::explorer;
using sorvi::platform::FolderWatchState;

// A window that is active, visible, enabled and in the active application, with every other input
// left at its default.
IdleInputs Ready()
{
    IdleInputs in;
    in.active = in.visible = in.enabled = in.applicationActive = true;
    return in;
}

// Each case spoils one condition while a change and a selection are pending, and every decision is
// then empty.
TEST(ExplorerIdleTest, NothingHappensUnlessTheWindowIsTheActiveFreeWindow)
{
    const struct {
        const char* what;
        void (*spoil)(IdleInputs&);
    } cases[] = {
        {"inactive", [](IdleInputs& in) { in.active = false; }},
        {"hidden", [](IdleInputs& in) { in.visible = false; }},
        {"disabled", [](IdleInputs& in) { in.enabled = false; }},
        {"busy", [](IdleInputs& in) { in.busy = true; }},
        {"application inactive", [](IdleInputs& in) { in.applicationActive = false; }},
    };
    for (const auto& c : cases) {
        IdleInputs in = Ready();
        in.watch = FolderWatchState::Changed;
        in.rowSelected = true;
        c.spoil(in);
        EXPECT_EQ(DecideIdle(in), IdleDecision{}) << c.what;
    }
}

// A changed folder is relisted; an unreachable one is relisted and its watch forgotten in the same
// decision.
TEST(ExplorerIdleTest, AChangeReListsAndAVanishedFolderIsForgottenAfterOnePass)
{
    IdleInputs in = Ready();
    EXPECT_FALSE(DecideIdle(in).relist);
    in.watch = FolderWatchState::Changed;
    EXPECT_TRUE(DecideIdle(in).relist);
    EXPECT_FALSE(DecideIdle(in).forgetWatch);
    in.watch = FolderWatchState::Unreachable;
    EXPECT_TRUE(DecideIdle(in).relist);
    EXPECT_TRUE(DecideIdle(in).forgetWatch);
}

TEST(ExplorerIdleTest, EnableStatesFollowTheSelectionAndTheClipboard)
{
    IdleInputs in = Ready();
    in.clipboard = ClipboardFiles::Unavailable;
    in.rowSelected = true;
    // A clipboard that cannot be opened leaves the enable states unset, even with a selection.
    EXPECT_FALSE(DecideIdle(in).enables.has_value()) << "a clipboard that cannot be opened changes nothing";

    in.clipboard = ClipboardFiles::None;
    EnableStates selected;
    selected.open = selected.cut = selected.copy = selected.del = selected.print = true;
    // A selected row enables open, cut, copy, delete and print, while paste waits for local files
    // on the clipboard.
    EXPECT_EQ(DecideIdle(in).enables, selected);

    in.rowSelected = false;
    in.clipboard = ClipboardFiles::LocalFiles;
    EnableStates paste;
    paste.paste = true;
    EXPECT_EQ(DecideIdle(in).enables, paste);
    // Column order and help are enabled by default, whatever the selection.
    EXPECT_TRUE(paste.columnOrder && paste.help);
}

} // namespace
