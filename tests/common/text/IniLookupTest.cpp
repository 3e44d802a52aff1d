/*
 * Tests the line list and the INI-style lookups built on it: splitting text into lines,
 * index-checked insert and delete, name=value lookup and update that ignore case, and section/key
 * reads. ListOf and LinesOf convert between initializer lists, TStringList and vectors, so each
 * expectation compares a whole list at once. kUpdateList is one fixture shared by the GetIniValue
 * and GetIniSection tests, with two blocks of one section that differ only in case, empty lines
 * and a double-byte header.
 */
#include "common/text/IniLookup.h"
#include "common/text/SjisLiteral.h"
#include "common/text/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds each line in order, so index i of the result is the i-th argument.
TStringList ListOf(std::initializer_list<std::string> lines)
{
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

// Copies the lines through the list's iterators so gtest can compare and print them as a vector.
std::vector<std::string> LinesOf(const TStringList& list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

using IniLines = std::vector<std::string>;

} // namespace

TEST(StringList, SetTextSplitsAtCrLfLfAndCr)
{
    TStringList list;
    // Mixed line ends in one text: "\r\n" counts as a single break, not as a break followed by an
    // empty line.
    list.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(LinesOf(list), (IniLines{"a", "b", "c", "d"}));
    // An empty line between two breaks is kept, but a final break does not add an empty last line.
    list.SetText("a\n\nb\n");
    EXPECT_EQ(LinesOf(list), (IniLines{"a", "", "b"}));
    // The explicit length 6 keeps the embedded zero in the string; the expected result shows the
    // text ends there, so "z" is dropped.
    list.SetText(std::string("x\ny\0z\n", 6));
    EXPECT_EQ(LinesOf(list), (IniLines{"x", "y"}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    // Double-byte text splits at its line breaks just as single-byte text does.
    list.SetText("表\r\nソ"_sj);
    EXPECT_EQ(LinesOf(list), (IniLines{"表"_sj, "ソ"_sj}));
}

TEST(StringList, InsertAndDeleteKeepOrderAndCheckIndexes)
{
    TStringList list = ListOf({"a", "c"});
    // Inserting at Count() (3 here) appends, so index Count() is valid for Insert but not for
    // Delete or operator[].
    list.Insert(1, "b");
    list.Insert(3, "d");
    EXPECT_EQ(LinesOf(list), (IniLines{"a", "b", "c", "d"}));
    list.Delete(0);
    EXPECT_EQ(LinesOf(list), (IniLines{"b", "c", "d"}));
    // After the delete Count() is 3, so index 3 is past the end; 5 is past even the append
    // position; -1 throws instead of wrapping.
    EXPECT_THROW(list.Delete(3), std::out_of_range);
    EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
    EXPECT_THROW((void)list[-1], std::out_of_range);
}

TEST(NameValueLines, FindGetAndSetWithoutRegardToCase)
{
    TStringList list = ListOf({"Path=/a", "NAMEX=1", "name=Value=x", "name=second"});
    // "NAMEX=1" does not match "NAME" because the name must end at '='; the first exact match,
    // index 2, wins over the later duplicate.
    EXPECT_EQ(FindNameIndex(list, "NAME"), 2);
    // Only the first '=' separates name from value, so the value keeps its own "=x".
    EXPECT_EQ(GetNameValue(list, "Name"), "Value=x");
    EXPECT_EQ(FindNameIndex(list, "missing"), -1);
    EXPECT_EQ(GetNameValue(list, "missing"), "");

    // The first match is rewritten in place with the name as passed (upper case here), and the
    // duplicate "name=second" is left alone.
    SetNameValue(list, "NAME", "new");
    EXPECT_EQ(LinesOf(list), (IniLines{"Path=/a", "NAMEX=1", "NAME=new", "name=second"}));
    SetNameValue(list, "added", "v");
    EXPECT_EQ(list[4], "added=v");
    // An empty value deletes the matching line and shifts later indexes down; for a name that is
    // absent it changes nothing.
    SetNameValue(list, "path", "");
    EXPECT_EQ(LinesOf(list), (IniLines{"NAMEX=1", "NAME=new", "name=second", "added=v"}));
    SetNameValue(list, "absent", "");
    EXPECT_EQ(list.Count(), 4);
}

// Names with double-byte characters whose second bytes are letters ("ビ"
// 83 72 vs "コ" 83 52) are not folded into each other.
TEST(NameValueLines, DoubleByteNamesMatchExactly)
{
    const TStringList list = ListOf({"コ=1"_sj, "ビ=2"_sj});
    EXPECT_EQ(GetNameValue(list, "ビ"_sj), "2");
}

namespace {

// "top" lies before any header, "[SECTION]" and "[section]" are two blocks of one section, and
// "[表]" checks a double-byte header.
const TStringList kUpdateList = ListOf({
    "top=before",
    "",
    "[Other]",
    "url=wrong",
    "[SECTION]",
    "empty=",
    "URL=first",
    "",
    "Key= spaced",
    "key3==doubled",
    "tab=\t \tx",
    "",
    "",
    "[section]",
    "empty=later",
    "[表]"_sj,
    "k=kanji",
});

} // namespace

TEST(GetIniValue, MatchesSectionsAndKeysWithoutCaseAndSkipsEmptyValues)
{
    struct Case {
        std::string section;
        std::string key;
        std::string value;
    };
    // Each row is section, key and expected value, where "" means not found; "Key= spaced" and
    // "tab=\t \tx" show leading blanks are stripped from the value, and "key3==doubled" that only
    // the first '=' splits.
    const std::vector<Case> cases = {
        {"section", "url", "first"},
        {"Section", "KEY", "spaced"},
        {"section", "key3", "doubled"},
        {"section", "tab", "x"},
        {"section", "empty", "later"}, // "empty=" has nothing left: a later match is taken
        {"other", "url", "wrong"},
        {"", "top", "before"},
        {"", "url", ""}, // no section: only the lines before the first header
        {"missing", "url", ""},
        {"section", "missing", ""},
        {"表"_sj, "K", "kanji"},
        {"SECTIO", "url", ""}, // the header must match up to its ']'
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIniValue(kUpdateList, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(GetIniSection, CollectsTheLinesOfEveryMatchingBlock)
{
    // out starts with a stale line to show GetIniSection clears it before filling it.
    TStringList out = ListOf({"stale"});
    // Lines of both the "[SECTION]" and "[section]" blocks are joined in order, empty lines
    // included, each block ending at the next header.
    GetIniSection(kUpdateList, "SECTION", out);
    EXPECT_EQ(LinesOf(out), (IniLines{"empty=", "URL=first", "", "Key= spaced", "key3==doubled", "tab=\t \tx", "", "",
                                      "empty=later"}));
    // An empty section name yields only "top=before", not the empty line that follows it.
    GetIniSection(kUpdateList, "", out);
    EXPECT_EQ(LinesOf(out), (IniLines{"top=before"}));
    GetIniSection(kUpdateList, "none", out);
    EXPECT_EQ(out.Count(), 0);
}
