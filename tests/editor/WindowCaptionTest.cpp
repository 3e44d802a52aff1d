// Captions and icons of estimate windows: the numbers of new estimates and
// the mark of item-master files.
#include "editor/WindowCaption.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

using namespace sorvi::editor;

TEST(WindowCaption, NewEstimatesAreNumberedOnceEach)
{
    // The counter belongs to the program run; this test program names no
    // other new estimate before it.
    const std::string first = NextNewEstimateName();
    const std::string second = NextNewEstimateName();
    const std::string third = NextNewEstimateName();
    EXPECT_EQ(first, "新規見積-1"_sj);
    EXPECT_EQ(second, "新規見積-2"_sj);
    EXPECT_EQ(third, "新規見積-3"_sj);
}

TEST(WindowCaption, ItemMasterFilesAreMarkedByTheirExactExtension)
{
    struct Case {
        std::string text;
        std::string caption;
        std::string icon;
    };
    const Case cases[] = {
        {"/d/x.qzItm", "/d/x.qzItm  [項目マスターファイル]"_sj, "SUBICON2"},
        {"/d/x.QZITM", "/d/x.QZITM", "SUBICON"},
        {"/d/x.qzDat", "/d/x.qzDat", "SUBICON"},
        {"新規見積-1"_sj, "新規見積-1"_sj, "SUBICON"},
        {".qzItm.qzDat", ".qzItm.qzDat", "SUBICON"},
    };
    for (const auto& c : cases) {
        const WindowCaption caption = FileCaption(c.text);
        EXPECT_EQ(caption.text, c.caption) << c.text;
        EXPECT_EQ(std::string(caption.icon), c.icon) << c.text;
    }
}
