#include "estimate/document/RowText.h"
#include "estimate/document/KojiEstimTag.h"
#include "estimate/files/FileFields.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// Where the text's heap address lies in the text's own bytes: null when it
// lies there nowhere.
template <class T>
const void* AddressWordOf(const T& text)
{
    const char* heap = text.c_str();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&text);
    for (std::size_t at = 0; at + sizeof heap <= sizeof text; ++at)
        if (std::memcmp(bytes + at, &heap, sizeof heap) == 0)
            return bytes + at;
    return nullptr;
}

// A leak checker finds a heap block only through an address held at an
// aligned word; one held anywhere else makes a live text look leaked.
template <class T>
::testing::AssertionResult AddressAligned(const T& text)
{
    if (!text.Spilled())
        return ::testing::AssertionFailure() << "the text is not on the heap";
    const void* word = AddressWordOf(text);
    if (word == nullptr)
        return ::testing::AssertionFailure() << "the text's address is not in its room";
    const auto at = reinterpret_cast<std::uintptr_t>(word);
    if (at % alignof(char*) != 0)
        return ::testing::AssertionFailure()
               << "the text's address lies at " << at % alignof(char*) << " past an aligned word";
    return ::testing::AssertionSuccess();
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

// A text lies wherever its holder puts it, at any address: its heap address
// is kept at an aligned word of the room, also after a copy or a move
// between texts that lie differently.
TEST(RowTextTest, KeepsTheHeapAddressAlignedWhereverTheTextLies)
{
    const std::string value = std::string(28, 'q') + "end";
    alignas(std::max_align_t) unsigned char from[sizeof(Text) + alignof(char*)];
    alignas(std::max_align_t) unsigned char to[sizeof(Text) + alignof(char*)];
    for (std::size_t a = 0; a < alignof(char*); ++a) {
        for (std::size_t b = 0; b < alignof(char*); ++b) {
            Text* source = new (from + a) Text();
            source->Set(value);
            EXPECT_TRUE(AddressAligned(*source)) << "at " << a;

            Text* copied = new (to + b) Text(*source);
            EXPECT_EQ(std::string(copied->c_str()), value) << a << " to " << b;
            EXPECT_TRUE(AddressAligned(*copied)) << a << " to " << b;
            std::destroy_at(copied);

            Text* moved = new (to + b) Text(std::move(*source));
            EXPECT_EQ(std::string(moved->c_str()), value) << a << " to " << b;
            EXPECT_TRUE(AddressAligned(*moved)) << a << " to " << b;
            EXPECT_TRUE(source->Empty());

            *source = std::move(*moved);
            EXPECT_EQ(std::string(source->c_str()), value) << b << " back to " << a;
            EXPECT_TRUE(AddressAligned(*source)) << b << " back to " << a;
            *moved = *source;
            EXPECT_EQ(std::string(moved->c_str()), value) << a << " to " << b;
            EXPECT_TRUE(AddressAligned(*moved)) << a << " to " << b;
            std::destroy_at(moved);
            std::destroy_at(source);
        }
    }
}

class RowTextRowTest : public EstimateTest {
protected:
    // Every text field of the row longer than its room.
    static void SetLongTexts(KojiEstim_Tag& row, int i)
    {
        row.inUse = 1;
        row.name.Set(std::string(45, 'n') + std::to_string(i));
        row.name2.Set(std::string(40, 'm') + std::to_string(i));
        row.itemPathCode.Set("A-01-23-456-" + std::to_string(1000 + i));
        row.remark.Set(std::string(20, 'r') + std::to_string(i));
    }
    static void ExpectAligned(const KojiEstim_Tag& row, const char* where)
    {
        EXPECT_TRUE(AddressAligned(row.name)) << where << ": name";
        EXPECT_TRUE(AddressAligned(row.name2)) << where << ": name2";
        EXPECT_TRUE(AddressAligned(row.itemPathCode)) << where << ": item path code";
        EXPECT_TRUE(AddressAligned(row.remark)) << where << ": remark";
    }
};

// The texts of rows wherever rows lie (the document's pool, a vector, the
// stack), and after the copies the document, undo and the clipboard make.
TEST_F(RowTextRowTest, LongTextsOfRowsKeepTheirAddressesAligned)
{
    KojiEstim doc;
    doc.GrowPool(300);
    for (int id = 0; id < 300; ++id)
        SetLongTexts(*doc.Row(id), id);
    for (const int id : {0, 1, 255, 256, 299}) // the pool's first two blocks
        ExpectAligned(*doc.Row(id), "pool row");

    std::vector<KojiEstim_Tag> rows(3);
    for (int i = 0; i < 3; ++i)
        SetLongTexts(rows[static_cast<std::size_t>(i)], i);
    rows.push_back(*doc.Row(7)); // the vector moves its rows elsewhere
    rows.push_back(rows[1]);
    rows[0] = *doc.Row(9);
    for (const KojiEstim_Tag& row : rows)
        ExpectAligned(row, "vector row");
    EXPECT_EQ(rows[3].FormatLine(), doc.Row(7)->FormatLine());
    EXPECT_EQ(rows[0].FormatLine(), doc.Row(9)->FormatLine());

    KojiEstim_Tag copy(*doc.Row(11));
    ExpectAligned(copy, "copied row");
    KojiEstim_Tag parsed;
    ASSERT_EQ(parsed.ParseLine(copy.FormatLine()), 1);
    ExpectAligned(parsed, "parsed row");
    EXPECT_EQ(parsed.FormatLine(), doc.Row(11)->FormatLine());
}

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
