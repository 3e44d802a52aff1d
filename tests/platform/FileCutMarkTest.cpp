// The cut mark of files on the clipboard in the file managers' two
// conventions.
#include "platform/FileCutMark.h"

#include <gtest/gtest.h>

namespace {

using namespace sorvi::platform;

TEST(FileCutMarkTest, TheGnomeConventionsFirstLineSaysCutOrCopy)
{
    // With no files the text is the bare word, with no trailing line end.
    EXPECT_EQ(GnomeCopiedFiles(true, {"file:///a", "file:///b"}), "cut\nfile:///a\nfile:///b");
    EXPECT_EQ(GnomeCopiedFiles(false, {}), "copy");
    // Only the first line decides, matched exactly: a CRLF ending still reads as cut, but a
    // differently cased, longer or empty first line gives no answer (nullopt) rather than copy.
    const struct {
        const char* bytes;
        std::optional<bool> cut;
    } cases[] = {
        {"cut\nfile:///a", true},
        {"copy\nfile:///a", false},
        {"cut\r\nfile:///a", true},
        {"cut", true},
        {"Cut\nfile:///a", std::nullopt},
        {"cutting\n", std::nullopt},
        {"", std::nullopt},
        {"\ncut", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GnomeCopiedFilesCut(c.bytes), c.cut) << c.bytes;
}

TEST(FileCutMarkTest, TheKdeConventionAndOurOwnMark)
{
    // KDE's mark is a lone "1", which may have blanks, a newline or a trailing NUL byte around it;
    // "11", "0" and empty data are not cut.
    EXPECT_TRUE(KdeCutSelectionCut("1"));
    EXPECT_TRUE(KdeCutSelectionCut(" 1\n"));
    EXPECT_TRUE(KdeCutSelectionCut(std::string_view("1\0", 2)));
    EXPECT_FALSE(KdeCutSelectionCut("0"));
    EXPECT_FALSE(KdeCutSelectionCut("11"));
    EXPECT_FALSE(KdeCutSelectionCut(""));
    // The mark FileCutMark writes for a cut reads back as one, and empty data does not.
    EXPECT_TRUE(IsCutMark(FileCutMark(true)));
    EXPECT_FALSE(IsCutMark(FileCutMark(false)));
    EXPECT_FALSE(IsCutMark(""));
}

} // namespace
