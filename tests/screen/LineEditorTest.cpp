// The line editor on a real document thread: batches of records in, return
// codes, text, caret and cells out.
#include "tests/screen/DocumentFixture.h"

#include "screen/WindowMessages.h"
#include "common/text/SjisLiteral.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

using LineEditor = DocumentTest;

struct LineEditCase {
    const char* name;
    int column;
    int width;
    EditMode mode;
    std::string initial;
    std::vector<std::vector<GETKEY>> batches; // one transfer each
    std::vector<int> results;                 // keys returned, in order
    std::string text;
    int caret;         // -1: not checked
    std::string cells; // the field's cells, "" not checked
    const char* extra = nullptr;
    bool straight = false; // hand each batch straight into the screen's ring
};

const std::string OneKanji = "漢"_sj;
const std::string KatakanaA = "ア"_sj; // its trail byte reads as "A" on its own

std::vector<LineEditCase> LineEditCases()
{
    // clang-format off
    return {
        {"insert mode keeps the width", 10, 5, EditMode::Text, "", {Chars("abcdef")}, {}, "abcde", 5, "abcde"},
        {"comma types three zeros", 10, 8, EditMode::Whole, "", {Chars("1"), Chars(",")}, {}, "1000", -1, "    1000"},
        {"comma inside one read", 10, 8, EditMode::Whole, "", {Chars("12,3")}, {}, "120003", -1, "  120003"},
        {"function keys", 10, 5, EditMode::Text, "",
         {{Special(VK_F1 + 1)}, {Special(VK_F1 + 1, true)}, {Special(VK_F1 + 1, false, true)}},
         {130, 140, 130}, "", 0, ""},
        {"double-byte character over two transfers", 10, 6, EditMode::Text, "",
         {{Char(static_cast<unsigned char>(OneKanji[0]))}, {Char(static_cast<unsigned char>(OneKanji[1]))}},
         {}, OneKanji, 2, OneKanji + "    ", nullptr, true},
        {"a command typed behind text is kept", 10, 6, EditMode::Text, "",
         {{Char('a'), Char('b'), CommandRecord(1079, 3, 4), Char('c')}}, {-1079}, "abc", 3, "abc   "},
        {"special keys stop a read of characters", 10, 6, EditMode::Text, "",
         {{Char('a'), Special(VK_LEFT), Char('b')}}, {}, "ba", 1, "ba    "},
        {"shift left returns, left at the start returns", 10, 6, EditMode::Text, "xy",
         {{Special(VK_LEFT, true)}, {Special(VK_LEFT)}}, {257, 1}, "xy", 0, ""},
        {"right past the end returns", 10, 6, EditMode::Text, "x", {{Special(VK_RIGHT)}, {Special(VK_RIGHT)}}, {4},
         "x", 1, ""},
        {"second point is ignored", 10, 8, EditMode::Decimal, "", {Chars("1.2.3")}, {}, "1.23", -1, "    1.23"},
        {"points need the extra set in whole numbers", 10, 8, EditMode::Number, "", {Chars("1.5")}, {}, "15", -1, ""},
        {"a lone zero gives way to a digit", 10, 6, EditMode::Whole, "0", {Chars("5")}, {}, "5", -1, "     5"},
        {"a minus over zero starts a negative", 10, 6, EditMode::Whole, "0", {Chars("-"), Chars("7")}, {}, "-7", -1,
         "    -7"},
        {"a minus over a value goes to the caller", 10, 6, EditMode::Whole, "12", {Chars("-")}, {'-'}, "12", -1, ""},
        {"delete and backspace in text", 10, 8, EditMode::Text, "abcd",
         {{Special(VK_RIGHT), Special(VK_DELETE)}, {Char(8)}}, {}, "cd", 0, "cd      "},
        {"ctrl+k cuts at the caret", 10, 8, EditMode::Text, "abcd",
         {{Special(VK_RIGHT), Special(VK_RIGHT)}, {Char(11)}}, {}, "ab", 2, "ab      "},
        {"ctrl+u deletes before the caret", 10, 8, EditMode::Text, "abcd",
         {{Special(VK_RIGHT), Special(VK_RIGHT)}, {Char(21)}}, {}, "cd", 0, "cd      "},
        {"ctrl+y empties the text", 10, 8, EditMode::Text, "abcd", {{Special(VK_RIGHT)}, {Char(25)}}, {}, "", 0,
         "        "},
        {"backspace empties a number", 10, 6, EditMode::Whole, "123", {{Char(8)}, Chars("9")}, {}, "9", -1, "     9"},
        {"enter and escape", 10, 6, EditMode::Text, "", {Chars("q\r"), {Char(27)}}, {13, 27}, "q", 1, "q     "},
        {"wheel and page keys", 10, 6, EditMode::Text, "", {{Char(23)}, {Special(VK_NEXT, false, true)}}, {23, 534},
         "", 0, ""},
        {"key read returns bytes of the extra set only", 10, 0, EditMode::Text, "", {Chars("c"), Chars("b")}, {'b'},
         "", -1, "", "AaBb"},
        {"a field past the last column has no width", 101, 5, EditMode::Text, "keep", {Chars("xyz")}, {}, "keep", -1,
         ""},
        // A refused double-byte character takes its trail byte with it.
        {"a refused double-byte character is refused whole", 10, 6, EditMode::Number, "", {Chars(KatakanaA + "1")},
         {}, "1", -1, "     1", "ABC"},
        {"a key read refuses a double-byte character whole", 10, 0, EditMode::Text, "", {Chars(KatakanaA + "b")},
         {'b'}, "", -1, "", "AaBb"},
        {"a character that does not fit leaves what follows", 10, 3, EditMode::Text, "", {Chars("ab" + OneKanji + "c")},
         {}, "abc", 3, "abc"},
        // Keys behind the one that ends a read stay for the next read.
        {"keys typed behind enter stay", 10, 6, EditMode::Text, "", {Chars("ab\rcd")}, {13}, "abcd", 4, "abcd  "},
        {"keys typed behind a calculator key stay", 10, 6, EditMode::Whole, "12", {Chars("-3")}, {'-'}, "123", -1,
         "   123"},
        {"an esc typed before a key is an esc of its own", 10, 6, EditMode::Text, "", {Chars("\x1bx")}, {27}, "x", 1,
         "x     "},
        {"each special key acts with its own modifiers", 10, 6, EditMode::Text, "xy",
         {{Special(VK_RIGHT), Special(VK_LEFT, true), Special(VK_RIGHT)}}, {257}, "xy", 2, ""},
    };
    // clang-format on
}

TEST_F(LineEditor, BatchesGiveKeysTextAndCaret)
{
    for (const LineEditCase& c : LineEditCases()) {
        SCOPED_TRACE(c.name);
        MakeScreen(100, 30);
        input = std::make_unique<FormKeyInput>(*screen, timer);
        results.clear();
        StartEditing(c.column, 5, c.width, c.mode, c.initial, c.extra);
        for (const auto& batch : c.batches) {
            if (c.straight)
                FeedStraight(batch);
            else
                Feed(batch);
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(Text(), c.text);
        if (c.caret >= 0) {
            EXPECT_EQ(screen->Caret, c.caret);
            EXPECT_EQ(screen->CursorX, c.column - 1 + c.caret);
        }
        if (!c.cells.empty()) {
            EXPECT_EQ(Row(5, c.column, c.column + static_cast<int>(c.cells.size()) - 1), c.cells);
        }
        Close();
    }
}

TEST_F(LineEditor, OverwriteModeReplacesWholeCharacters)
{
    screen->InsertMode = 0;
    StartEditing(10, 5, 6, EditMode::Text, OneKanji + "b");
    Feed(Chars("xy"));
    // "x" takes the whole double-byte character, "y" the "b".
    EXPECT_EQ(Text(), "xy");
    EXPECT_EQ(screen->Caret, 2);
}

TEST_F(LineEditor, TabPadsToTheTabColumnButNeverPastTheWidth)
{
    screen->TabColumn = 4;
    StartEditing(10, 5, 6, EditMode::Text, "ab");
    Feed(Char(9));
    EXPECT_EQ(Text(), "ab  ");
    EXPECT_EQ(screen->Caret, 4);
    Feed(Chars("c"));
    EXPECT_EQ(Text(), "ab  c");
    Close();

    MakeScreen(100, 30);
    input = std::make_unique<FormKeyInput>(*screen, timer);
    screen->TabColumn = 40;
    results.clear();
    StartEditing(10, 5, 5, EditMode::Text, "ab");
    text[6] = '#'; // beyond the caller's buffer of width + 1 bytes
    Feed(Char(9));
    EXPECT_EQ(Text(), "ab   ");
    EXPECT_EQ(text[6], '#');
    Feed(Char(9)); // at the end and past the tab column: Tab goes to the caller
    EXPECT_EQ(results, std::vector<int>{9});
}

TEST_F(LineEditor, ModifierOnlyRecordsUpdateTheShiftStateAndRedrawTheBar)
{
    const int keys[] = {129, 139, -1};
    const char* const labels[] = {"Help", "", "", "", "", "", "", "", "", ""};
    const char* const shifted[] = {"Print", "", "", "", "", "", "", "", "", ""};
    screen->PushFuncKeys(keys, labels, shifted);
    StartEditing(10, 5, 6, EditMode::Text, "");
    EXPECT_EQ(screen->FuncBar.Captions().captions[0], "1 Help");
    const int drawn = screen->FuncBar.Version();
    GETKEY shift{};
    shift.code = 16;
    shift.kind = KindModifiers;
    shift.Shift = 1;
    Feed(shift);
    EXPECT_EQ(screen->ShiftDown, 1);
    EXPECT_EQ(screen->FuncBar.Captions().captions[0], "1 Print");
    EXPECT_EQ(screen->FuncBar.Version(), drawn + 1);
    shift.Shift = 0;
    Feed(shift);
    EXPECT_EQ(screen->ShiftDown, 0);
    EXPECT_EQ(screen->FuncBar.Captions().captions[0], "1 Help");
    EXPECT_EQ(screen->FuncBar.Version(), drawn + 2);
    EXPECT_TRUE(results.empty());
}

TEST_F(LineEditor, CommandsCarryTheirPosition)
{
    StartEditing(0, 0, 0, EditMode::Text, "");
    Feed(CommandRecord(CMD_MOUSE_CLICK, 120, 44));
    EXPECT_EQ(results, std::vector<int>{-CMD_MOUSE_CLICK});
    EXPECT_EQ(screen->Command, CMD_MOUSE_CLICK);
    EXPECT_EQ(screen->CommandX.load(), 120);
    EXPECT_EQ(screen->CommandY.load(), 44);
    Feed(Mapped(280));
    EXPECT_EQ(results.back(), 280);
}

TEST_F(LineEditor, InputMoneyEditsTheRoundedTextAndStoresIt)
{
    sorvi::money::Amount unchanged(12345678);
    sorvi::money::Amount edited(12345678);
    std::vector<int> keys;
    Start([&](WinManager& s) {
        const int exits[] = {13, 27, -1};
        keys.push_back(s.InputMoney(10, 5, 10, 2, exits, &unchanged, "金額を入力"_sj));
        keys.push_back(s.FieldChanged);
        keys.push_back(s.InputMoney(10, 6, 10, 2, exits, &edited, "金額を入力"_sj));
        keys.push_back(s.FieldChanged);
        s.WaitKey(1, 1, exits, nullptr);
    });
    Feed(Char(13));
    EXPECT_EQ(unchanged.Raw(), 12345700);
    // The text shown is 1234.57: dropping its last digit shows 1234.5.
    Feed(Char(7));
    EXPECT_EQ(Row(6, 10, 19), "    1234.5");
    const std::string prompt = "金額を入力してください."_sj;
    EXPECT_EQ(Row(screen->MessageLine, 1, static_cast<int>(prompt.size())), prompt);
    Feed(Chars("6\r"));
    EXPECT_EQ(edited.Raw(), 12345600);
    EXPECT_EQ(Row(6, 10, 19), "   1234.56");
    EXPECT_EQ(keys, (std::vector<int>{13, 0, 13, 1}));
    FeedLast({Char(27)});
}

// The typed number is kept to the decimals and stored from its own digits:
// halves away from zero, more decimals than shown rounded off, and numbers
// with more digits than a double holds kept whole (a double lost their last
// digits, and an amount beyond the range came back as the most negative).
TEST_F(LineEditor, InputMoneyStoresTheTypedDigits)
{
    struct Case {
        int decimals;
        const char* typed;
        std::int64_t raw;
        std::string shown;
    };
    const Case cases[] = {
        {2, "0.1", 1000, "0.10"},
        {4, "12345.6789", 123456789, "12345.6789"},
        {2, "12345.6789", 123456800, "12345.68"},
        {4, "1.00005", 10001, "1.0001"},
        {2, "1.005", 10100, "1.01"},
        {1, "-2.25", -23000, "-2.3"},
        {2, "1.23456", 12300, "1.23"},
        {2, "-.004", 0, "0"},
        {4, "900719925474.0993", 9007199254740993, "900719925474.0993"},
        {2, "90071992547409.93", 900719925474099300, "90071992547409.93"},
        {0, "9999999999999999", INT64_MAX, "9999999999999999"},
    };
    constexpr int kWidth = 20;
    std::vector<sorvi::money::Amount> amounts(std::size(cases));
    Start([&](WinManager& s) {
        const int exits[] = {13, 27, -1};
        for (std::size_t i = 0; i < std::size(cases); ++i)
            s.InputMoney(1, static_cast<int>(i) + 1, kWidth, cases[i].decimals, exits, &amounts[i], "");
        s.WaitKey(1, 1, exits, nullptr);
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Feed(Chars(std::string(c.typed) + "\r"));
        EXPECT_EQ(amounts[i].Raw(), c.raw) << c.typed;
        EXPECT_EQ(Row(static_cast<int>(i) + 1, 1, kWidth), std::string(kWidth - c.shown.size(), ' ') + c.shown)
            << c.typed;
    }
    FeedLast({Char(27)});
}

// A character the field refuses, by its kind or for want of room, beeps
// once for the read it came in; what the field takes stays as it was, and
// nothing else beeps.
TEST_F(LineEditor, RefusedCharactersBeep)
{
    struct Case {
        const char* name;
        int width;
        EditMode mode;
        std::vector<std::vector<GETKEY>> batches; // one transfer each
        std::string text;
        std::size_t beeps;
        const char* extra = nullptr;
    };
    // clang-format off
    const Case cases[] = {
        {"a point in a whole number", 8, EditMode::Whole, {Chars("12.5")}, "125", 1},
        {"a point in a whole number, key by key", 8, EditMode::Whole,
         {Chars("1"), Chars("2"), Chars("."), Chars("5")}, "125", 1},
        {"a second point", 8, EditMode::Decimal, {Chars("1.2.3")}, "1.23", 1},
        {"a letter in a number", 8, EditMode::Number, {Chars("4a"), Chars("b")}, "4", 2},
        {"a letter outside the extra set", 8, EditMode::Text, {Chars("1x")}, "1", 1, "AB"},
        {"no room in a full field", 5, EditMode::Text, {Chars("abcdef")}, "abcde", 1},
        {"digits and a point taken", 8, EditMode::Decimal, {Chars("1.5")}, "1.5", 0},
        {"text taken", 8, EditMode::Text, {Chars("ab c")}, "ab c", 0},
        {"a key read ignores what is not its key", 0, EditMode::Text, {Chars("x")}, "", 0, "AB"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeScreen(100, 30);
        input = std::make_unique<FormKeyInput>(*screen, timer);
        services.beeper->Clear();
        StartEditing(10, 5, c.width, c.mode, "", c.extra);
        for (const auto& batch : c.batches)
            Feed(batch);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(services.beeper->Beeps().size(), c.beeps);
        Close();
    }
}

// A quantity with no decimals: the point typed in "12.5" beeps as it comes
// and the field keeps the digits, 125.
TEST_F(LineEditor, InputMoneyWithoutDecimalsBeepsAtThePoint)
{
    sorvi::money::Amount amount;
    Start([&](WinManager& s) {
        const int exits[] = {13, ScreenKeyCode::Command, -1};
        while (s.InputMoney(1, 1, 10, 0, exits, &amount, "") != ScreenKeyCode::Command) {
        }
    });
    Feed(Chars("12"));
    EXPECT_TRUE(services.beeper->Beeps().empty());
    Feed(Chars("."));
    ASSERT_EQ(services.beeper->Beeps().size(), 1u);
    EXPECT_EQ(services.beeper->Beeps()[0],
              sorvi::platform::RecordingBeeper::SoundOf(sorvi::platform::SystemSound::Standard));
    Feed(Chars("5\r"));
    EXPECT_EQ(services.beeper->Beeps().size(), 1u);
    EXPECT_EQ(amount.Raw(), 1250000);
    // The routine stores into amount once more as the close request ends
    // it: the thread must end before amount leaves this frame.
    Close();
}

TEST_F(LineEditor, InputNumberHandsCalculatorKeysBack)
{
    double value = 12;
    int key = 0;
    Start([&](WinManager& s) {
        const int exits[] = {13, -1};
        key = s.InputNumber(10, 5, 8, 0, exits, &value, "");
    });
    FeedLast(Chars("*"));
    EXPECT_EQ(key, '*');
    EXPECT_EQ(value, 12);
}

TEST_F(LineEditor, InputTextStartsAtColumnOneAndReportsAChange)
{
    std::string buffer(16, '\0');
    int key = 0;
    int changed = -1;
    Start([&](WinManager& s) {
        const int exits[] = {13, -1};
        key = s.InputText(-1, 5, 7, exits, buffer.data(), "名前を入力"_sj, 1, nullptr);
        changed = s.FieldChanged;
    });
    FeedLast(Chars("abcdefgh\r")); // the field starts at column 1 and is 5 wide
    EXPECT_EQ(key, 13);
    EXPECT_EQ(changed, 1);
    EXPECT_STREQ(buffer.c_str(), "abcde");
    EXPECT_EQ(Row(5, 1, 6), "abcde ");
    // Mode 1 asked the window to open the input method.
    bool opened = false;
    for (const HostRequest& r : host.RequestsFor(UM_IME))
        opened = opened || (r.lParam == 0 && r.wParam == 1);
    EXPECT_TRUE(opened);
}

TEST_F(LineEditor, WaitKeyReadsUntilAListedKey)
{
    int key = 0;
    Start([&](WinManager& s) {
        const int keys[] = {ScreenKeyCode::F1 + 4, ScreenKeyCode::Esc, -1};
        key = s.WaitKey(3, 4, keys, "選択"_sj);
    });
    EXPECT_EQ(screen->Ready.load(), 1);
    EXPECT_TRUE(input->ThreadReady());
    Feed({Special(VK_UP)});
    FeedLast({Special(VK_F1 + 4)});
    EXPECT_EQ(key, ScreenKeyCode::F1 + 4);
    EXPECT_EQ(screen->CursorX, 2);
    EXPECT_EQ(screen->CursorY, 3);
}

TEST_F(LineEditor, RecordsPushedWhileTheReaderIsBusyAllArriveInOrder)
{
    std::mutex gate;
    std::unique_lock held(gate);
    std::vector<int> read;
    std::atomic<std::size_t> readCount{0};
    thread = std::make_unique<QzAppThread>(
        [&](WinManager* s) {
            {
                std::lock_guard wait(gate);
            } // busy until the test lets go
            for (;;) {
                const int key = s->EditLine(0, 0, 0, EditMode::Text, nullptr, nullptr);
                if (key == ScreenKeyCode::Command)
                    return 0;
                read.push_back(key);
                readCount.store(read.size());
            }
        },
        screen.get());
    // Until the thread has read count records. A wake-up left pending while
    // the thread was busy lets it pass one input wait more without reading,
    // so one wait passed does not mean the records have arrived.
    const auto readUpTo = [&](std::size_t count) {
        for (;;) {
            const int before = screen->InputWaits.Count();
            if (readCount.load() >= count)
                return true;
            if (!screen->InputWaits.WaitBeyond(before, Patience))
                return false;
        }
    };
    thread->Resume();
    for (int i = 0; i < 200; ++i)
        input->QueueKey(Mapped(1000 + i));
    // The screen's ring holds 128; the rest wait in the window's ring.
    EXPECT_EQ(screen->KeyRing.Fill(), 128);
    EXPECT_EQ(input->FormKeyRing.Fill(), 72);
    held.unlock();
    ASSERT_TRUE(readUpTo(128));
    EXPECT_EQ(input->FormKeyRing.Fill(), 72);
    // The retry timer's next tick hands the others over.
    input->Timer2Timer();
    ASSERT_TRUE(readUpTo(200));
    EXPECT_TRUE(input->FormKeyRing.Empty());
    ASSERT_EQ(readCount.load(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(read[static_cast<std::size_t>(i)], 1000 + i);
}

} // namespace
} // namespace sorvi::screen::test
