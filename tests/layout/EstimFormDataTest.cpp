/*
 * Checks EstimFormData as a value. A copy gets a text buffer of its own and takes every field from
 * its source, including an empty text and font name. The lookups from stored indices to pen width,
 * pen style, font weight and kind name fall back to a fixed value for indices outside their
 * tables.
 */
#include "layout/model/EstimFormData.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

TEST(EstimFormDataTest, CopiesCarryTheirOwnTextAndNothingOfWhatWasThere)
{
    EstimFormData a;
    a.Clear();
    a.kind = LayoutObjectKind::FreeString;
    a.SetText("long text of the first object");
    a.SetFontName("face");
    EstimFormData line;
    line.Clear();
    line.kind = LayoutObjectKind::Line;
    line.lineColor = 0x123456;

    EstimFormData copy(a);
    EXPECT_EQ(copy.Text(), a.Text());
    // The copy's text buffer is a separate allocation with equal contents.
    EXPECT_NE(copy.text.Data, a.text.Data);
    copy = line; // an object without text replaces one with text
    EXPECT_FALSE(copy.HasText());
    EXPECT_EQ(copy.FontName(), "");
    EXPECT_EQ(copy.lineColor, 0x123456);
    copy = a;
    EXPECT_EQ(copy.text.Size, a.text.Size);
    EXPECT_EQ(copy.FontName(), "face");
}

TEST(EstimFormDataTest, PenFontAndKindTablesAreSafeForAnyStoredIndex)
{
    EstimFormData o;
    o.Clear();
    const std::int32_t widths[] = {1, 2, 3, 4, 5, 7, 9, 12};
    for (int i = 0; i < 8; ++i) {
        o.lineWidthIndex = i;
        EXPECT_EQ(o.PenWidth(), widths[i]);
    }
    // Indices past either end of the width table give width 1.
    o.lineWidthIndex = 8;
    EXPECT_EQ(o.PenWidth(), 1);
    o.lineWidthIndex = -1;
    EXPECT_EQ(o.PenWidth(), 1);
    o.lineStyleIndex = 3;
    EXPECT_EQ(o.PenStyle(), LayoutPenStyle::DashDot);
    o.lineStyleIndex = 5;
    EXPECT_EQ(o.PenStyle(), LayoutPenStyle::Solid);
    EXPECT_EQ(o.FontWeight(), 400);
    o.bold = 1;
    EXPECT_EQ(o.FontWeight(), 700);
    o.kind = LayoutObjectKind::RoundRect;
    EXPECT_EQ(o.KindName(), "丸角矩形"_sj);
    o.kind = LayoutObjectKind::Bitmap;
    EXPECT_EQ(o.KindName(), "ビットマップ"_sj);
    o.kind = static_cast<LayoutObjectKind>(6);
    EXPECT_EQ(o.KindName(), "");
    // Clear sets lineIndex to -1.
    EXPECT_EQ(o.lineIndex, -1);
}
