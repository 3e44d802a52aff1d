/*
 * Checks InsertDataCatalogue's fixed tables and how an insert field's text is derived from them.
 * Each type row has a name, a sample, a row-field flag with its running row index, and a format
 * group. Each group has its own number of formats, each with a label and a sample. FieldText uses
 * the format's sample only when the type has a group and the format lies within it; otherwise it
 * uses the type's sample. EstimFormData's SetInsertType and SetFormat rewrite the field's text by
 * that same rule.
 */
#include "layout/model/EstimFormData.h"
#include "layout/model/InsertDataCatalogue.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(InsertDataCatalogue, RowsAndFormatGroupsKeepTheirStoredOrder)
{
    struct Case {
        int type;
        std::string_view name;
        std::string_view sample;
        int rowField, group, rowFieldIndex;
    };
    const Case cases[] = {
        {0, "＊＊＊＊"_sj, "", 0, -1, 0},
        {1, "<見積書No>"_sj, "<見積書No>"_sj, 0, -1, 0},
        {5, "<提出日>"_sj, "99 年 99 月 99 日"_sj, 0, 0, 0},
        {8, "<提出合計+消費税>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
        {13, "<合計利益率>"_sj, "99.0", 0, -1, 0},
        {24, "<担当者>"_sj, "<担当者>"_sj, 0, -1, 0},
        {26, "<ページ>"_sj, "999", 0, -1, 0},
        {27, "[行番号]"_sj, "99", 1, -1, 1},
        {28, "[項目名称１]"_sj, "＜項目名１＞ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 1, -1, 2},
        {32, "[実行数量]"_sj, "999,999,999", 1, 3, 6},
        {33, "[実行単価]"_sj, "999,999,999", 1, 4, 7},
        {34, "[実行金額]"_sj, "999,999,999", 1, 2, 8},
        {38, "[利益金額]"_sj, "999,999,999", 1, 2, 12},
        {43, "[Dn工種]"_sj, "＜Dn工種＞ＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 1, -1, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const InsertDataType& row = InsertDataCatalogue::Row(c.type);
        EXPECT_EQ(std::string_view(row.name), c.name);
        EXPECT_EQ(std::string_view(row.sample), c.sample);
        EXPECT_EQ(row.rowField, c.rowField);
        EXPECT_EQ(row.formatGroup, c.group);
        EXPECT_EQ(row.rowFieldIndex, c.rowFieldIndex);
    }
    // Row fields are numbered 1..17 in type order from type 27 on.
    for (int type = 0; type < InsertDataCatalogue::TypeCount; ++type)
        EXPECT_EQ(InsertDataCatalogue::Row(type).rowFieldIndex, type >= 27 ? type - 26 : 0) << type;
    // Types outside 0 to 43 all resolve to row 0, the same object.
    EXPECT_EQ(&InsertDataCatalogue::Row(44), &InsertDataCatalogue::Row(0));
    EXPECT_EQ(&InsertDataCatalogue::Row(-3), &InsertDataCatalogue::Row(0));

    const int counts[] = {8, 6, 6, 6, 8};
    for (int g = 0; g <= 4; ++g)
        EXPECT_EQ(InsertDataCatalogue::FormatCount(g), counts[g]) << g;
    // Groups outside 0 to 4 have no formats.
    EXPECT_EQ(InsertDataCatalogue::FormatCount(5), 0);
    EXPECT_EQ(InsertDataCatalogue::FormatCount(-1), 0);

    EXPECT_EQ(InsertDataCatalogue::FormatLabel(0, 7), "9999/99/99");
    // The literal is split in two so that the hex escape ends at 5C. Otherwise the following 9s
    // would be read as part of the escape.
    EXPECT_EQ(InsertDataCatalogue::FormatLabel(1, 3), "\x5C"
                                                      "999,999,999-"); // the yen sign's byte
    EXPECT_EQ(InsertDataCatalogue::FormatSample(1, 0), "￥９９，９９９，９９９，９９９－"_sj);
    EXPECT_EQ(InsertDataCatalogue::FormatSample(2, 5), "￥９，９９９，９９９，９９９－"_sj);
    EXPECT_EQ(InsertDataCatalogue::FormatLabel(3, 0), "999,999.__(.00省略)"_sj);
    EXPECT_EQ(InsertDataCatalogue::FormatSample(3, 5), " 99999900");
    EXPECT_EQ(InsertDataCatalogue::FormatSample(4, 4), " 999999999.0");
    EXPECT_EQ(InsertDataCatalogue::FormatLabel(4, 7), "9999990(0省略)"_sj);
    EXPECT_EQ(InsertDataCatalogue::FormatSample(4, 8), ""); // the closing empty pair
    // A negative format index yields no entry.
    EXPECT_EQ(InsertDataCatalogue::Format(0, -1), nullptr);
}

TEST(InsertDataCatalogue, FieldTextRule)
{
    struct Case {
        int type, format;
        std::string_view text;
    };
    // Type 34 is in group 2, which has six formats numbered 0 to 5. So format 6 or a negative
    // format falls back to the type's sample.
    const Case cases[] = {
        {0, -1, ""},
        {0, 3, ""},
        {44, 0, ""},
        {-3, -1, ""},
        {1, -1, "<見積書No>"_sj},
        {24, 3, "<担当者>"_sj}, // no group: the format does not count
        {5, 0, "99年99月99日"_sj},
        {5, -1, "99 年 99 月 99 日"_sj},
        {6, 4, "99,999,999,999"},
        {32, 5, " 99999900"},
        {36, 2, " 999,999,999.0"},
        {34, 6, "999,999,999"}, // beyond the group: the type's sample
        {34, -7, "999,999,999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertDataCatalogue::FieldText(c.type, c.format), c.text) << c.type << "/" << c.format;
}

TEST(InsertDataCatalogue, ChangingTypeAndFormatOfAField)
{
    EstimFormData f;
    f.Clear();
    f.kind = LayoutObjectKind::InsertData;
    f.SetText("");
    // Setting a new type resets the format to 0 and rewrites the text from that format's sample.
    f.SetInsertType(5);
    EXPECT_EQ(f.formatIndex, 0);
    EXPECT_EQ(f.Text(), "99年99月99日"_sj);
    // Format 3 of group 0 swaps in a four-digit year.
    f.SetFormat(3);
    EXPECT_EQ(f.Text(), "9999年99月99日"_sj);

    // A type without formats shows its sample and keeps the old index.
    f.SetInsertType(24);
    EXPECT_EQ(f.Text(), "<担当者>"_sj);
    EXPECT_EQ(f.formatIndex, 3);
    EXPECT_FALSE(f.HasFormatGroup());
    EXPECT_EQ(f.FormatSample(), "");
    EXPECT_EQ(f.formatIndex, -1); // the accessor stores -1

    // Type 32 takes group 3: the format index goes back to 0 and the text becomes that group's
    // first sample.
    f.SetInsertType(32);
    EXPECT_EQ(f.Text(), " 999,999.__");
    EXPECT_EQ(f.formatIndex, 0);
    f.SetFormat(5);
    EXPECT_EQ(f.Text(), " 99999900");
    f.SetFormat(-1); // ignored
    EXPECT_EQ(f.formatIndex, 5);

    // Choosing the same type again changes nothing.
    f.SetText("x");
    f.SetInsertType(32);
    EXPECT_EQ(f.Text(), "x");

    // Type 0 has an empty sample, so the text becomes empty.
    f.SetInsertType(0);
    EXPECT_EQ(f.Text(), "");
    EXPECT_EQ(f.TypeSample(), "");

    // The InsertType accessor turns an out-of-range type into 0 and writes that back to the field.
    f.insertType = 44;
    EXPECT_EQ(f.InsertType(), 0);
    EXPECT_EQ(f.insertType, 0);
    f.insertType = -3;
    // Reading the sample of a negative type gives an empty text.
    EXPECT_EQ(f.TypeSample(), "");
}
