// Captions and icons of estimate windows: the numbers of new estimates and
// the mark of item-master files.
#include "editor/WindowCaption.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

using namespace sorvi::editor;

// The counter lives on across calls, so the test reads the number it is given first and only
// checks that the next two follow it by one.
TEST(WindowCaption, NewEstimatesAreNumberedOnceEach)
{
    const std::string prefix = "新規見積-"_sj;
    const std::string first = NextNewEstimateName();
    // compare gives 0 only when the name begins with the prefix.
    ASSERT_EQ(first.compare(0, prefix.size(), prefix), 0);
    const int n = std::stoi(first.substr(prefix.size()));
    EXPECT_GE(n, 1);
    EXPECT_EQ(NextNewEstimateName(), prefix + std::to_string(n + 1));
    EXPECT_EQ(NextNewEstimateName(), prefix + std::to_string(n + 2));
}

TEST(WindowCaption, ItemMasterFilesAreMarkedByTheirExactExtension)
{
    struct Case {
        std::string text;
        std::string caption;
        std::string icon;
    };
    // The mark is given only for the exact-case extension at the very end. An upper-case extension
    // or one followed by another extension is shown unchanged with the plain icon.
    const Case cases[] = {
        {"/d/x.qzItm", "/d/x.qzItm  [項目マスターファイル]"_sj, "SUBICON2"},
        {"/d/x.QZITM", "/d/x.QZITM", "SUBICON"},
        {"/d/x.qzDat", "/d/x.qzDat", "SUBICON"},
        {"新規見積-1"_sj, "新規見積-1"_sj, "SUBICON"},
        {".qzItm.qzDat", ".qzItm.qzDat", "SUBICON"},
    };
    for (const auto& c : cases) {
        const WindowCaption caption = FileCaption(c.text);
        // Streaming the input names the failing case.
        EXPECT_EQ(caption.text, c.caption) << c.text;
        EXPECT_EQ(std::string(caption.icon), c.icon) << c.text;
    }
}
