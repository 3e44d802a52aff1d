#include "estimate/document/RowText.h"
#include "estimate/document/KojiEstimTag.h"
#include "estimate/files/FileFields.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using sorvi::estimate::RowText;
using sorvi::estimate::test::EstimateTest;
using Text = RowText<32, 16>; // 15 bytes in the row, up to 31 on the heap

// What a text field of 32 bytes holds of the text, cut as the files' text
// fields are cut.
std::string FieldOf(const std::string& text)
{
    char field[32];
    sorvi::estimate::CopyField(field, sizeof field, text);
    return field;
}

TEST(RowTextTest, HoldsWhatAFieldOfItsWidthHolds)
{
    const std::string lead = "\x82";
    const std::string kana = "\x83\x41"; // one double-byte character
    const struct {
        const char* what;
        std::string text;
        bool onHeap;
    } cases[] = {
        {"empty", "", false},
        {"short", "m3", false},
        {"the room's last byte", std::string(15, 'a'), false},
        {"one byte past the room", std::string(16, 'a'), true},
        {"the field's limit", std::string(31, 'b'), true},
        {"beyond the limit: cut", std::string(40, 'c'), true},
        {"a character across the limit: left out", std::string(30, 'd') + kana, true},
        {"a lone lead byte at the end: left out", std::string(20, 'e') + lead, true},
        {"an embedded NUL ends the text", std::string("ab\0cd", 5), false},
        {"double-byte text", "コンクリート打設"_sj, true},
    };
    for (const auto& c : cases) {
        Text text;
        text.Set(std::string_view(c.text));
        const std::string expected = FieldOf(c.text);
        EXPECT_EQ(std::string(text.c_str()), expected) << c.what;
        EXPECT_EQ(text.Length(), expected.size()) << c.what;
        EXPECT_EQ(text.Empty(), expected.empty()) << c.what;
        EXPECT_EQ(text.Spilled(), c.onHeap) << c.what;
        // Written again over whatever it held before.
        Text reused;
        reused.Set(std::string(31, 'z'));
        reused.Set(std::string_view(c.text));
        EXPECT_EQ(std::string(reused.c_str()), expected) << c.what;
        EXPECT_EQ(reused, text) << c.what;
    }
}

TEST(RowTextTest, ACopyNeverSharesTheOriginalsStorage)
{
    for (const std::string& value : {std::string("short"), std::string(25, 'x')}) {
        Text original;
        original.Set(value);
        Text copied(original);
        Text assigned;
        assigned.Set("before");
        assigned = original;
        EXPECT_NE(copied.c_str(), original.c_str()) << value;
        EXPECT_NE(assigned.c_str(), original.c_str()) << value;
        original.Set(std::string(20, 'y'));
        EXPECT_EQ(std::string(copied.c_str()), value);
        EXPECT_EQ(std::string(assigned.c_str()), value);

        Text moved(std::move(copied));
        EXPECT_EQ(std::string(moved.c_str()), value);
        EXPECT_TRUE(copied.Empty()); // a moved-from text is empty
    }
}

TEST(RowTextTest, SetFromItsOwnTextKeepsTheText)
{
    for (const std::string& value : {std::string("abcdefgh"), std::string(28, 'q') + "end"}) {
        Text text;
        text.Set(value);
        text.Set(text.c_str() + 3);
        EXPECT_EQ(std::string(text.c_str()), value.substr(3));
        text = text;
        EXPECT_EQ(std::string(text.c_str()), value.substr(3));
    }
}

class RowTextRowTest : public EstimateTest {};

// Rows are copied as a whole by the document, undo and the clipboard: a
// copy's long texts are its own, and the row line is unchanged by where the
// texts lie.
TEST_F(RowTextRowTest, ARowWithLongTextsCopiesAndFormatsAsBefore)
{
    KojiEstim_Tag row;
    row.inUse = 1;
    row.name.Set(std::string(60, 'n'));
    row.name2.Set("Fc24");
    row.remark.Set(std::string(30, 'r'));
    row.itemPathCode.Set("A-01-23-456-7890");
    const std::string line = row.FormatLine();

    KojiEstim_Tag copy(row);
    row.name.Set("changed");
    row.remark.Clear();
    EXPECT_EQ(copy.FormatLine(), line);

    KojiEstim_Tag parsed;
    ASSERT_EQ(parsed.ParseLine(line), 1);
    EXPECT_EQ(parsed.FormatLine(), line);
    EXPECT_EQ(std::string(parsed.name.c_str()), std::string(60, 'n'));
    EXPECT_EQ(std::string(parsed.itemPathCode.c_str()), "A-01-23-456-7890");
}

} // namespace
