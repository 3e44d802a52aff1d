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
