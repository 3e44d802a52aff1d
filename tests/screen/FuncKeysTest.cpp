// Function-key sets, their stack and the bar they show; the bar's layout.
#include "tests/screen/ScreenFixture.h"

#include "screen/DispFuncKeyManager.h"
#include "screen/FuncKeyLayout.h"
#include "screen/WindowMessages.h"
#include "common/text/SjisLiteral.h"

#include <array>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

using FuncKeys = ScreenTest;

const char* const Labels[] = {"Help", "Copy", "Find", "Ins", "Del", "Calc", "Sum", "Mark", "Print", "End"};
// Only F1 and F2 have shifted labels; the empty ones leave shifted F3 to F10 without text.
const char* const Shifted[] = {"ShHelp", "ShCopy", "", "", "", "", "", "", "", ""};
const char* const Other[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

// This is the caption of a key that is not accepted in the current Shift state: its digit padded
// to eight characters with no label.
std::string Off(char digit)
{
    return std::string(1, digit) + "       "; // the digit, a blank and six blanks
}

TEST(FuncKeyLayoutTest, ButtonsShareTheWidthWithGapsAfterF4AndF8)
{
    // From 800 pixels, the two gaps of 8 leave 784, which gives ten buttons of 78 with 4 over.
    // Half of that is the left margin of 2. F5 then starts at 2 + 4 * 78 + 8 = 322, and the top is
    // (30 - 1) * 20.
    const FuncKeyLayout layout = LayoutFuncKeys(800, 8, 20, 30);
    const std::array<int, 10> lefts = {2, 80, 158, 236, 322, 400, 478, 556, 642, 720};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.buttons[i], (FuncButtonPlace{lefts[i], 1, 78, 22, 16}));
    }
    EXPECT_EQ(layout.left, 2);
    EXPECT_EQ(layout.top, 29 * 20);
    EXPECT_EQ(layout.width, 800);
    EXPECT_EQ(layout.height, 23);

    // An odd remainder is split: 805 - 16 = 789 gives buttons of 78 from 4.
    const FuncKeyLayout odd = LayoutFuncKeys(805, 8, 20, 30);
    EXPECT_EQ(odd.buttons[0].left, 4);
    EXPECT_EQ(odd.buttons[4].left, 4 + 4 * 78 + 8);
    // A button of 47 pixels has a caption font of exactly 10.
    EXPECT_EQ(LayoutFuncKeys(10 * 47 + 16, 8, 20, 30).buttons[0].fontHeight, 10);
}

TEST_F(FuncKeys, LayoutIsAskedOfTheWindow)
{
    // The screen does not lay out the bar itself: it posts one request to the window and returns
    // 1.
    EXPECT_EQ(screen->LayoutFuncKeys(), 1);
    const std::vector<HostRequest> posted = host.RequestsFor(UM_LAYOUT_FUNCKEYS);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].posted);
}

TEST_F(FuncKeys, AcceptedKeysGiveCaptionsAndEnabledButtons)
{
    // These tests show 129 to 138 as F1 to F10 and 139 to 148 as the same keys with Shift. So this
    // list accepts F1, F3 and Shift+F1, and -1 ends it.
    const int keys[] = {129, 131, 139, -1};
    DispFuncKeyManager* set = screen->PushFuncKeys(keys, Labels, Shifted);
    ASSERT_EQ(set, screen->FuncKeys.get());
    EXPECT_EQ(screen->FuncBar.Version(), 0); // drawn at the next key wait
    screen->DrawFuncKeys();

    FuncKeyCaptions normal = screen->FuncBar.Captions();
    EXPECT_EQ(normal.captions[0], "1 Help");
    EXPECT_EQ(normal.captions[1], Off('2'));
    EXPECT_EQ(normal.captions[2], "3 Find");
    EXPECT_EQ(normal.captions[9], Off('0'));
    EXPECT_EQ(normal.enabled,
              (std::array<bool, 10>{true, false, true, false, false, false, false, false, false, false}));
    EXPECT_EQ(set->NormalLabels().Enabled[2], 1);

    screen->ShiftDown = 1;
    screen->DrawFuncKeys();
    FuncKeyCaptions shifted = screen->FuncBar.Captions();
    EXPECT_EQ(shifted.captions[0], "1 ShHelp");
    EXPECT_EQ(shifted.captions[1], Off('2')); // F2 is accepted only without Shift
    EXPECT_EQ(shifted.captions[2], Off('3'));
    EXPECT_EQ(shifted.enabled,
              (std::array<bool, 10>{true, false, false, false, false, false, false, false, false, false}));

    // Drawn for this Shift state already: nothing more to do.
    const int version = screen->FuncBar.Version();
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Version(), version);
    screen->ShiftDown = 0;
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Captions(), normal);
}

TEST_F(FuncKeys, ShiftOnASetWithoutShiftedLabelsKeepsTheBar)
{
    const int keys[] = {129, 139, -1};
    screen->PushFuncKeys(keys, Labels, nullptr);
    screen->DrawFuncKeys();
    const FuncKeyCaptions before = screen->FuncBar.Captions();
    const int version = screen->FuncBar.Version();
    screen->ShiftDown = 1;
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Version(), version);
    EXPECT_EQ(screen->FuncBar.Captions(), before);
}

TEST_F(FuncKeys, PushPushPopPopShowsTheFirstSetAgain)
{
    const int first[] = {129, -1};
    const int second[] = {130, -1};
    screen->PushFuncKeys(first, Labels, nullptr);
    screen->DrawFuncKeys();
    const FuncKeyCaptions shownFirst = screen->FuncBar.Captions();
    screen->PushFuncKeys(second, Other, nullptr);
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Captions().captions[1], "2 B");
    // A third push saves the second set, so the stack now holds the first and the second.
    screen->PushFuncKeys(first, Other, nullptr);

    // The first pop brings back the second set, whose F2 shows "2 B".
    EXPECT_EQ(screen->PopFuncKeys(), 1); // the pop draws at once
    EXPECT_EQ(screen->FuncBar.Captions().captions[1], "2 B");
    EXPECT_EQ(screen->PopFuncKeys(), 1);
    EXPECT_EQ(screen->FuncBar.Captions(), shownFirst);
    DispFuncKeyManager* last = screen->FuncKeys.get();
    const int version = screen->FuncBar.Version();
    EXPECT_EQ(screen->PopFuncKeys(), 1); // nothing saved: the set stays
    EXPECT_EQ(screen->FuncKeys.get(), last);
    EXPECT_EQ(screen->FuncBar.Version(), version);
    EXPECT_TRUE(screen->FuncKeyStack.empty());
    // The screen deletes what is left (checked by the sanitizer builds).
    screen->PushFuncKeys(second, Other, nullptr);
}

TEST_F(FuncKeys, AFrozenSetIsNotRedrawnUntilUnfrozen)
{
    const int keys[] = {129, 139, -1};
    DispFuncKeyManager* set = screen->PushFuncKeys(keys, Labels, Shifted);
    screen->DrawFuncKeys();
    // While the set is frozen, a change of Shift is not drawn.
    set->Freeze();
    screen->ShiftDown = 1;
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Captions().captions[0], "1 Help");
    // Unfreeze draws at once, with the Shift state as it is by then.
    set->Unfreeze();
    EXPECT_EQ(screen->FuncBar.Captions().captions[0], "1 ShHelp");
}

TEST_F(FuncKeys, TheSetKeepsItsOwnCopyOfTheKeys)
{
    {
        std::vector<int> keys = {130, -1};
        screen->PushFuncKeys(keys.data(), Labels, nullptr);
        keys.assign(64, 129); // the caller's list is gone and its memory reused
    }
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Captions().enabled,
              (std::array<bool, 10>{false, true, false, false, false, false, false, false, false, false}));

    std::vector<int> list = {138, -1};
    screen->SetFuncKeyList(list.data()); // draws at once
    list[0] = 129;
    EXPECT_EQ(screen->FuncBar.Captions().captions[9], "0 End");
    // The set read the list when it was given and ignores the later change to list[0].
    EXPECT_EQ(screen->FuncKeys->Keys()[0], 138);
}

TEST_F(FuncKeys, LabelsAreCutToTenBytesAndShiftedLabelsNeedAShiftedSet)
{
    FunctionStr labels;
    // Label numbers run from 1, so label 1 is Label(0). Twelve bytes are cut to ten.
    labels.SetLabel(1, "0123456789AB");
    EXPECT_STREQ(labels.Label(0), "0123456789");
    // The double-byte character would take bytes 10 and 11, so the label is cut to nine bytes
    // rather than split it.
    const std::string kanji = "123456789"_sj + std::string("漢"_sj); // a cut at 10 would split it
    labels.SetLabel(2, kanji.c_str());
    EXPECT_STREQ(labels.Label(1), "123456789");
    labels.SetLabel(11, "x"); // not a label
    labels.SetLabel(0, "x");
    EXPECT_STREQ(labels.Label(2), "");

    const int keys[] = {131, 141, -1};
    DispFuncKeyManager* set = screen->PushFuncKeys(keys, nullptr, nullptr);
    // Numbers from 11 on address the shifted labels, and 13 is Shift+F3.
    set->SetLabel(13, "lost"); // no shifted labels: nothing happens
    EXPECT_EQ(set->ShiftLabels(), nullptr);
    set->SetLabel(3, "F3");
    screen->SetFuncKeys(keys, nullptr, Shifted); // empties the normal labels
    set->SetLabel(13, "S3");
    set->SetLabel(3, "N3");
    screen->DrawFuncKeys();
    // The N3 set after SetFuncKeys is the text shown, so the earlier "F3" label no longer appears.
    EXPECT_EQ(screen->FuncBar.Captions().captions[2], "3 N3");
    screen->ShiftDown = 1;
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Captions().captions[2], "3 S3");
    // Key 129 has no shifted form in this list (141 is Shift+F3), so F1 is off under Shift.
    EXPECT_EQ(screen->FuncBar.Captions().captions[0], Off('1'));
}

TEST_F(FuncKeys, DrawingWithoutASetDoesNothing)
{
    // FuncKeyDirty is set, but with no set pushed, DrawFuncKeys draws nothing and Version stays 0.
    screen->FuncKeyDirty = 1;
    screen->DrawFuncKeys();
    EXPECT_EQ(screen->FuncBar.Version(), 0);
    // With an empty stack, the pop still returns 1 and leaves FuncKeys null.
    EXPECT_EQ(screen->PopFuncKeys(), 1);
    EXPECT_EQ(screen->FuncKeys.get(), nullptr);
}

} // namespace
} // namespace sorvi::screen::test
