// The line buffer on its own: edits of a caller's buffer, the caret, and
// that no edit splits a double-byte character.
#include "screen/LineBuffer.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

using Step = std::function<void(LineBuffer&)>;

// The double-byte characters used across the cases. Each one takes two bytes and two columns, so a
// caret behind one has moved by two.
const std::string Kanji = "漢"_sj;
// Used with extra sets that hold "A". A field that judged the trail byte on its own would let half
// of this character in.
const std::string Kana = "ア"_sj;      // its trail byte reads as "A" on its own
const std::string WideBlank = "　"_sj; // the double-byte blank

// Types each character of text, a double-byte character as one.
Step Type(std::string text)
{
    // The step captures the text by value, so it outlives the temporary string passed to Type.
    return [text](LineBuffer& line) {
        for (std::size_t i = 0; i < text.size();) {
            // Two bytes only when a lead byte has a byte after it. A lone lead byte at the end
            // goes in as a one-byte view, which is what the case for a lead byte without its trail
            // byte needs. For example, "ab" + Kanji + "c" is typed as "a", "b", Kanji and "c".
            const std::size_t size = sjis::IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
            line.Type(std::string_view(text).substr(i, size));
            i += size;
        }
    };
}
// Each step wraps one LineBuffer call so a case can list them. Their results are dropped here;
// MovesAndTabsSayWhenTheyCannotAct checks them.
const Step Left = [](LineBuffer& line) { line.Left(); };
const Step Right = [](LineBuffer& line) { line.Right(); };
const Step Delete = [](LineBuffer& line) { line.Delete(); };
const Step BackSpace = [](LineBuffer& line) { line.BackSpace(); };
const Step Cut = [](LineBuffer& line) { line.CutAtCaret(); };
const Step DeleteBefore = [](LineBuffer& line) { line.DeleteBeforeCaret(); };
const Step Clear = [](LineBuffer& line) { line.Clear(); };
// The column is captured, so one case can tab to a different column than another.
Step Tab(int column)
{
    return [column](LineBuffer& line) { line.TabTo(column); };
}

// One edit on a fresh buffer. width is the field's width in bytes, and initial may be longer than
// it. insert false means overwrite mode, and extra is the extra set, with null meaning none.
struct EditCase {
    const char* name;
    EditMode mode;
    int width;
    std::string initial;
    int caret; // placed with SetCaret before the steps
    std::vector<Step> steps;
    std::string text; // afterwards
    int caretAfter;
    bool insert = true;
    const char* extra = nullptr;
};

// Worked example for "a blank at the end makes room": width 4, "ab " and Kanji typed at 0. That
// gives Kanji + "ab", which is four bytes because the trailing blank is dropped, and the caret
// ends at 2.
std::vector<EditCase> EditCases()
{
    // A short alias that keeps the table rows on one line.
    const EditMode T = EditMode::Text;
    // clang-format off
    return {
        // Insert and the width.
        {"insert keeps the width", T, 5, "", 0, {Type("abcdef")}, "abcde", 5},
        {"insert in the middle", T, 6, "ad", 1, {Type("bc")}, "abcd", 3},
        {"a double-byte character past the width is dropped, what follows is not", T, 3, "", 0,
         {Type("ab" + Kanji + "c")}, "abc", 3},
        {"a double-byte character in the last column does not fit", T, 3, "ab", 2, {Type(Kanji)}, "ab", 2},
        {"a blank at the end makes room", T, 4, "ab ", 0, {Type(Kanji)}, Kanji + "ab", 2},
        {"a double-byte blank at the end makes room", T, 4, "a" + WideBlank, 0, {Type(Kanji)}, Kanji + "a", 2},
        {"a blank is no room with the caret behind it", T, 4, "ab ", 3, {Type(Kanji)}, "ab ", 3},
        {"control bytes are not typed", T, 6, "", 0, {Type("\x01\x1f")}, "", 0},
        {"a lead byte without its trail byte is not typed", T, 6, "", 0, {Type(Kanji.substr(0, 1))}, "", 0},
        // Overwrite.
        {"overwrite replaces the character under the caret", T, 6, "abc", 1, {Type("x")}, "axc", 2, false},
        {"one byte over a double-byte character replaces it whole", T, 6, Kanji + "b", 0, {Type("x")}, "xb", 1,
         false},
        {"a double-byte character over a byte and half of the next replaces both whole", T, 6, "a" + Kanji + "b", 0,
         {Type(Kanji)}, Kanji + "b", 2, false},
        {"a double-byte character over two bytes", T, 6, "abc", 0, {Type(Kanji)}, Kanji + "c", 2, false},
        {"overwrite at the end appends", T, 6, "ab", 2, {Type(Kanji)}, "ab" + Kanji, 4, false},
        {"overwrite never writes past the width", T, 3, "abc", 2, {Type(Kanji)}, "abc", 2, false},
        // Caret moves and deletes over double-byte characters.
        {"the caret steps over a double-byte character", T, 6, "a" + Kanji + "b", 0, {Right, Right}, "a" + Kanji + "b",
         3},
        {"left steps back over a double-byte character", T, 6, "a" + Kanji + "b", 3, {Left}, "a" + Kanji + "b", 1},
        {"a caret inside a character moves behind it", T, 6, Kanji + "b", 1, {}, Kanji + "b", 2},
        {"a caret past the end stops at the end", T, 6, "ab", 9, {}, "ab", 2},
        {"backspace removes both bytes", T, 6, "a" + Kanji, 3, {BackSpace}, "a", 1},
        {"backspace at the start does nothing", T, 6, "ab", 0, {BackSpace}, "ab", 0},
        {"delete removes both bytes", T, 6, Kanji + "b", 0, {Delete}, "b", 0},
        {"delete at the end does nothing", T, 6, "ab", 2, {Delete}, "ab", 2},
        {"cut at the caret", T, 6, "ab" + Kanji, 2, {Cut}, "ab", 2},
        {"delete before the caret", T, 6, Kanji + "cd", 2, {DeleteBefore}, "cd", 0},
        {"clear", T, 6, "abcd", 2, {Clear}, "", 0},
        // Tab.
        {"tab pads to the column", T, 6, "ab", 0, {Tab(4), Type("c")}, "ab  c", 5},
        {"tab past the width pads to the width", T, 5, "ab", 0, {Tab(40)}, "ab   ", 5},
        {"tab into a double-byte character stops behind it", T, 6, "a" + Kanji + "b", 0, {Tab(2)},
         "a" + Kanji + "b", 3},
        // Number modes.
        {"number delete drops the last character", EditMode::Whole, 6, "123", 3, {Delete}, "12", 2},
        {"number backspace empties", EditMode::Whole, 6, "123", 3, {BackSpace}, "", 0},
        {"a lone zero gives way to a digit", EditMode::Whole, 6, "0", 1, {Type("5")}, "5", 1},
        {"a zero after a minus gives way to a digit", EditMode::Whole, 6, "-0", 2, {Type("5")}, "-5", 2},
        {"a zero before a point stays", EditMode::Decimal, 6, "0.", 2, {Type("5")}, "0.5", 3},
        {"a minus over a lone zero starts a negative", EditMode::Whole, 6, "0", 1, {Type("-7")}, "-7", 2},
        {"a minus behind a value is refused", EditMode::Number, 6, "12", 2, {Type("-")}, "12", 2},
        {"one point in a decimal", EditMode::Decimal, 8, "", 0, {Type("1.2.3")}, "1.23", 4},
        {"no point in a whole number", EditMode::Number, 8, "", 0, {Type("1.5")}, "15", 2},
        {"the extra set lets a point and letters in", EditMode::Number, 8, "", 0, {Type("1.5x" + Kana)}, "1.5x", 4,
         true, ".x"},
        {"a double-byte character whose trail byte is in the set is refused whole", EditMode::Number, 8, "", 0,
         {Type(Kana + "1")}, "1", 1, true, "ABC"},
        // Text with an extra set.
        {"filtered text takes digits, a leading minus and the set", T, 8, "", 0, {Type("-a1-b")}, "-1b", 3, true,
         "b"},
        {"text without a set takes every character", T, 8, "", 0, {Type("-a" + Kana)}, "-a" + Kana, 4},
    };
    // clang-format on
}

TEST(LineBuffer, EditCases)
{
    for (const EditCase& c : EditCases()) {
        SCOPED_TRACE(c.name);
        // Zero bytes for the wider of the width and the initial text, plus one for the terminator.
        // For example, width 6 and "ad" give 7 bytes.
        std::string buffer(static_cast<std::size_t>(std::max<int>(c.width, static_cast<int>(c.initial.size()))) + 1,
                           '\0');
        buffer.replace(0, c.initial.size(), c.initial);
        buffer.push_back('#'); // must stay: the buffer holds no more
        // The buffer edits the caller's bytes in place through this pointer.
        LineBuffer line(buffer.data(), c.width, c.mode, c.insert, c.extra);
        // Set first, so the cases with a caret of 9 or a caret inside a character check how
        // SetCaret clamps it.
        line.SetCaret(c.caret);
        for (const Step& step : c.steps)
            step(line);
        EXPECT_EQ(line.Text(), c.text);
        // c_str stops at the first zero byte, so this holds only if the buffer is terminated after
        // every edit.
        EXPECT_EQ(std::string(buffer.c_str()), c.text); // the caller's buffer, terminated
        EXPECT_EQ(line.Caret(), c.caretAfter);
        EXPECT_EQ(buffer.back(), '#');
    }
}

TEST(LineBuffer, MovesAndTabsSayWhenTheyCannotAct)
{
    // Three bytes of text followed by zeros, with a width of 8. No SetCaret is called, so the
    // caret starts at 0 and Left has nowhere to go.
    std::string text = "a" + Kanji + std::string(8, '\0');
    LineBuffer line(text.data(), 8, EditMode::Text, true, nullptr);
    EXPECT_FALSE(line.Left());
    EXPECT_TRUE(line.Right());
    // The second Right goes from 1 to 3 because it steps over both bytes of the Kanji.
    EXPECT_TRUE(line.Right());
    EXPECT_EQ(line.Caret(), 3);
    EXPECT_FALSE(line.Right());
    EXPECT_EQ(line.Caret(), 3);
    // At the end and at or past the column a tab goes to the caller.
    EXPECT_FALSE(line.TabTo(3));
    EXPECT_FALSE(line.TabTo(0));
    EXPECT_TRUE(line.TabTo(5));
    EXPECT_EQ(line.Text(), "a" + Kanji + "  ");

    std::string number = "12";
    number.resize(8, '\0');
    // Number mode refuses a tab even with room left, and the text stays as it was.
    LineBuffer digits(number.data(), 6, EditMode::Number, true, nullptr);
    digits.SetCaret(2);
    EXPECT_FALSE(digits.TabTo(4));
    EXPECT_EQ(digits.Text(), "12");
}

TEST(LineBuffer, TheRevisionCountsEditsOnly)
{
    std::string text(8, '\0');
    LineBuffer line(text.data(), 6, EditMode::Whole, true, nullptr);
    // Only the difference from this starting value is checked, never the value itself.
    const int start = line.Revision();
    // "x" is refused in Whole mode, and the caret move does not edit, so neither changes the
    // revision.
    line.Type("x"); // refused
    line.Left();
    EXPECT_EQ(line.Revision(), start);
    line.Type("1");
    EXPECT_NE(line.Revision(), start);
    const int typed = line.Revision();
    line.Clear(); // an emptied field is shown again even when it was empty
    line.Clear();
    // Each Clear adds exactly one, including the second one on a field that is already empty.
    EXPECT_EQ(line.Revision(), typed + 2);
}

TEST(LineBuffer, WithoutTextOrWidthNothingIsEdited)
{
    std::string text = "abc";
    // One buffer has no text and the other has zero width. Every edit must leave both empty, with
    // Length 0.
    for (LineBuffer line : {LineBuffer(nullptr, 6, EditMode::Text, true, nullptr),
                            LineBuffer(text.data(), 0, EditMode::Text, true, nullptr)}) {
        line.Type("x");
        line.Clear();
        line.CutAtCaret();
        EXPECT_FALSE(line.TabTo(4));
        EXPECT_FALSE(line.Right());
        EXPECT_EQ(line.Length(), 0);
    }
    // The zero width kept the caller's "abc" untouched.
    EXPECT_EQ(text, "abc");
}

TEST(LineBuffer, HalfCharactersAtTheEnd)
{
    const std::string lead = Kanji.substr(0, 1);
    struct Case {
        std::string bytes;
        bool half;
    };
    // The bytes are paired from the start, a lead byte taking the next byte as its trail. So lead
    // + lead is one whole character, while Kanji + lead ends in half of one.
    for (const Case& c : std::vector<Case>{{"", false},
                                           {"ab", false},
                                           {lead, true},
                                           {"a" + lead, true},
                                           {Kanji, false},
                                           {Kanji + lead, true},
                                           {lead + lead, false}}) // the second lead byte is a trail byte
        EXPECT_EQ(EndsInHalfCharacter(c.bytes), c.half) << c.bytes;

    std::string text = "ab" + lead;
    LineBuffer line(text.data(), 6, EditMode::Text, true, nullptr);
    // The dangling lead byte at the end is replaced by a blank in the caller's buffer.
    line.BlankHalfCharacter();
    EXPECT_EQ(text, "ab ");
}

} // namespace
} // namespace sorvi::screen::test
