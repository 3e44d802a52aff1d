#include "common/settings/SettingsFormat.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>

using namespace sorvi::platform;

namespace {

std::string AllBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

} // namespace

// Names, texts and records that would break a naive ini file come back
// byte for byte.
TEST(SettingsFormat, AnyBytesRoundTrip)
{
    const std::string nasty[] = {
        "",
        "plain",
        "with=equals and [brackets] ; # %41",
        "line\r\nbreak\nand\rcarriage",
        " leading and trailing ",
        std::string("nul\0inside", 10),
        "\\yen\\",
        "ソ表示"_sj, // second bytes 0x5C
        AllBytes(),
    };
    SettingsTree tree;
    int n = 0;
    for (const auto& text : nasty) {
        const std::string name = "v" + std::to_string(n++) + text;
        ASSERT_TRUE(tree.Set("Root\\Key", name, SettingValue::String(text)));
        ASSERT_TRUE(tree.Set("Root\\Bin", name, SettingValue::Binary(text.data(), text.size())));
    }
    tree.Set("Root\\Key", "min", SettingValue::Integer(INT64_MIN));
    tree.Set("Root\\Key", "max", SettingValue::Integer(INT64_MAX));
    tree.Set("Root\\" + std::string("ソ"_sj) + "\\[x]=y", "name", SettingValue::String("v"));

    const std::string text = SerializeSettings(tree);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        ASSERT_TRUE(c == '\n' || (b >= 0x20 && b < 0x7F)) << "byte " << int(b) << " written raw";
    }
    std::size_t rejected = 99;
    const SettingsTree back = ParseSettings(text, &rejected);
    EXPECT_EQ(rejected, 0u);
    EXPECT_EQ(back, tree);
    EXPECT_EQ(SerializeSettings(back), text);
}

TEST(SettingsFormat, KeyPathsSplitOnlyAtRealBackslashes)
{
    EXPECT_EQ(SplitKeyPath("a\\b\\c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitKeyPath("\\a\\\\b\\"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitKeyPath(""), std::vector<std::string>{});
    // "ソ" is 0x83 0x5C: its second byte is no separator.
    const std::string so = "ソ"_sj;
    EXPECT_EQ(SplitKeyPath("x" + so + "y\\z"), (std::vector<std::string>{"x" + so + "y", "z"}));
    // A lone lead byte at the end does not swallow anything.
    EXPECT_EQ(SplitKeyPath("a\x83"), (std::vector<std::string>{"a\x83"}));
}

TEST(SettingsFormat, NamesIgnoreAsciiCaseButNotSecondBytes)
{
    EXPECT_TRUE(SameSettingName("ToolBar1", "TOOLBAR1"));
    EXPECT_FALSE(SameSettingName("ToolBar1", "ToolBar2"));
    // "ア" 0x83 0x41 and "ャ" 0x83 0x61 differ only in a letter-valued second byte.
    EXPECT_FALSE(SameSettingName("ア"_sj, "ャ"_sj));

    SettingsTree tree;
    tree.Set("Soft\\Key", "LayoutFolder", SettingValue::String("/a/"));
    tree.Set("SOFT\\key", "layoutfolder", SettingValue::String("/b/"));
    ASSERT_EQ(tree.Keys().size(), 1u);
    EXPECT_EQ(tree.Keys()[0].values.size(), 1u);
    EXPECT_EQ(tree.Keys()[0].values[0].name, "LayoutFolder"); // first spelling kept
    ASSERT_NE(tree.Find("soft\\KEY", "LAYOUTFOLDER"), nullptr);
    EXPECT_EQ(tree.Find("soft\\KEY", "LAYOUTFOLDER")->bytes, "/b/");
    EXPECT_TRUE(tree.HasKey("soft"));
    EXPECT_FALSE(tree.HasKey("so"));
    EXPECT_EQ(tree.Find("Soft", "LayoutFolder"), nullptr);
    EXPECT_FALSE(tree.Set("", "x", SettingValue::String("root holds no values")));
}

TEST(SettingsFormat, DamagedLinesAreSkippedAndTheRestIsRead)
{
    const std::string text = "orphan=s:before any section\r\n"
                             "[Good\\Key]\r\n"
                             "a=s:one\r\n"
                             "bad escape=s:%4\r\n"
                             "badhex=b:abc\r\n"
                             "nothex=b:zz\r\n"
                             "overflow=i:99999999999999999999\r\n"
                             "notnumber=i:12x\r\n"
                             "empty=i:\r\n"
                             "kind=x:1\r\n"
                             "noequals\r\n"
                             "raw=s:\x83\x5C\r\n"
                             "b=i:-42\r\n"
                             "a=s:two\r\n"
                             "[Bad\\\\Empty]\r\n"
                             "lost=s:x\r\n"
                             "[unterminated\r\n"
                             "[%5C]\r\n"
                             "[]\r\n"
                             "; comment\n"
                             "\n"
                             "[Good\\Key]\n"
                             "c=b:00FF\n";
    std::size_t rejected = 0;
    const auto tree = ParseSettings(text, &rejected);
    EXPECT_EQ(rejected, 15u);
    ASSERT_EQ(tree.Keys().size(), 1u);
    const auto* a = tree.Find("Good\\Key", "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, SettingValue::String("two")); // the later line wins
    EXPECT_EQ(*tree.Find("Good\\Key", "b"), SettingValue::Integer(-42));
    EXPECT_EQ(*tree.Find("Good\\Key", "c"), SettingValue::Binary("\x00\xff", 2));
}

TEST(SettingsFormat, KeysWithoutValuesAreKept)
{
    SettingsTree tree;
    tree.CreateKey("A\\B");
    tree.CreateKey("A"); // exists as the parent of A\B already
    const auto back = ParseSettings(SerializeSettings(tree));
    EXPECT_TRUE(back.HasKey("a\\b"));
    EXPECT_EQ(back.Keys().size(), 1u);
}

// Reading a file names its keys and values as the tree's own methods do:
// sections and names that differ only in the case of ASCII letters are one
// key or value with the first spelling, a value given again replaces the
// value, second bytes of double-byte characters count exactly, and a section
// above a key read before it adds no key of its own.
TEST(SettingsFormat, ReadingNamesKeysAndValuesAsTheTreeDoes)
{
    const std::string a = "ア"_sj;  // 0x83 0x41
    const std::string di = "ヂ"_sj; // 0x83 0x61
    const std::string text = "[Soft\\Key]\n"
                             "Mode=i:1\n"
                             "[SOFT\\key]\n"
                             "MODE=i:2\n"
                             "other=i:3\n"
                             "[Soft]\n"
                             "[Soft\\Key\\Deeper]\n"
                             "[Kana]\n"
                             "%83A=i:4\n"
                             "%83a=i:5\n"
                             "%83A=i:6\n"
                             "[Kana\\%83A]\n"
                             "[Kana\\%83a]\n"
                             "x=i:7\n"
                             "[kana\\%83A]\n"
                             "x=i:8\n";
    SettingsTree expected;
    expected.CreateKey("Soft\\Key");
    expected.Set("Soft\\Key", "Mode", SettingValue::Integer(1));
    expected.CreateKey("SOFT\\key");
    expected.Set("SOFT\\key", "MODE", SettingValue::Integer(2));
    expected.Set("SOFT\\key", "other", SettingValue::Integer(3));
    expected.CreateKey("Soft");
    expected.CreateKey("Soft\\Key\\Deeper");
    expected.CreateKey("Kana");
    expected.Set("Kana", a, SettingValue::Integer(4));
    expected.Set("Kana", di, SettingValue::Integer(5));
    expected.Set("Kana", a, SettingValue::Integer(6));
    expected.CreateKey("Kana\\" + a);
    expected.CreateKey("Kana\\" + di);
    expected.Set("Kana\\" + di, "x", SettingValue::Integer(7));
    expected.CreateKey("kana\\" + a);
    expected.Set("kana\\" + a, "x", SettingValue::Integer(8));

    std::size_t rejected = 99;
    const SettingsTree tree = ParseSettings(text, &rejected);
    EXPECT_EQ(rejected, 0u);
    EXPECT_EQ(tree, expected) << SerializeSettings(tree);
    ASSERT_EQ(tree.Keys().size(), 5u) << SerializeSettings(tree);
    EXPECT_EQ(tree.Keys()[0].path, (std::vector<std::string>{"Soft", "Key"}));
    EXPECT_EQ(tree.Keys()[0].values,
              (std::vector<SettingsEntry>{{"Mode", SettingValue::Integer(2)}, {"other", SettingValue::Integer(3)}}));
    EXPECT_EQ(*tree.Find("kana", a), SettingValue::Integer(6));
    EXPECT_EQ(*tree.Find("kana", di), SettingValue::Integer(5));
    EXPECT_EQ(*tree.Find("KANA\\" + a, "X"), SettingValue::Integer(8));
    EXPECT_EQ(*tree.Find("KANA\\" + di, "X"), SettingValue::Integer(7));
}

// A file near the store's size limit of distinct keys, or of distinct values
// in one key, reads whole (each line's key or value is found through an
// index; comparing it with every one read before took minutes for such a
// file, on every read of a setting, and ran out this test's time limit;
// bench/SettingsReadBench.cpp measures it).
TEST(SettingsFormat, ManyKeysOrValuesReadWhole)
{
    constexpr std::size_t kBytes = 1u << 20;
    std::string keys;
    int keyCount = 0;
    while (keys.size() < kBytes)
        keys += "[Key" + std::to_string(keyCount++) + "]\n";
    std::string values = "[Key]\n";
    int valueCount = 0;
    while (values.size() < kBytes) {
        values += "Value" + std::to_string(valueCount) + "=i:" + std::to_string(valueCount) + "\n";
        ++valueCount;
    }
    const SettingsTree manyKeys = ParseSettings(keys);
    const SettingsTree manyValues = ParseSettings(values);
    ASSERT_EQ(manyKeys.Keys().size(), static_cast<std::size_t>(keyCount));
    EXPECT_EQ(manyKeys.Keys().back().path, std::vector<std::string>{"Key" + std::to_string(keyCount - 1)});
    ASSERT_EQ(manyValues.Keys().size(), 1u);
    ASSERT_EQ(manyValues.Keys()[0].values.size(), static_cast<std::size_t>(valueCount));
    EXPECT_EQ(*manyValues.Find("key", "VALUE7"), SettingValue::Integer(7));
}
