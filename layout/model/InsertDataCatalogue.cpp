/*
 * Holds the fixed rows of the insert-data types and five lists of display formats, and answers
 * lookups on them by type number and by (group, index). A type's row gives its format group, and
 * that group is an index into kGroups. The length of each list is counted at compile time, from
 * the empty pair that ends it, into kFormatCounts. A lookup with input outside the tables gives a
 * harmless answer: row 0, group -1, a null format or an empty text. FieldText chains these lookups
 * to pick the text a field shows in the designer.
 */
#include "layout/model/InsertDataCatalogue.h"

#include "common/text/SjisLiteral.h"

namespace {

// The byte 0x5C in the labels and samples below is the yen sign of the
// Japanese code page.
constexpr InsertDataType kTypes[InsertDataCatalogue::TypeCount] = {
    {"＊＊＊＊"_sj, "", 0, -1, 0},
    {"<見積書No>"_sj, "<見積書No>"_sj, 0, -1, 0},
    {"<顧客名１>"_sj, "<顧客名１>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<顧客名２>"_sj, "<顧客名２>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<敬称>"_sj, "<敬称>"_sj, 0, -1, 0},
    {"<提出日>"_sj, "99 年 99 月 99 日"_sj, 0, 0, 0},
    {"<提出合計>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<提出消費税>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<提出合計+消費税>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<実行合計>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<実行消費税>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<実行合計+消費税>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<利益合計>"_sj, "￥９９，９９９，９９９，９９９－"_sj, 0, 1, 0},
    {"<合計利益率>"_sj, "99.0", 0, -1, 0},
    {"<工事名称>"_sj, "<工事名称>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<工事場所>"_sj, "<工事場所>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<工期開始>"_sj, "99 年 99 月 99 日"_sj, 0, 0, 0},
    {"<工期終了>"_sj, "99 年 99 月 99 日"_sj, 0, 0, 0},
    {"<有効期限>"_sj, "ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<支払条件>"_sj, "<支払条件>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<摘要１>"_sj, "<摘要１>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<摘要２>"_sj, "<摘要２>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<摘要３>"_sj, "<摘要３>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<業者名>"_sj, "<業者名>ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 0, -1, 0},
    {"<担当者>"_sj, "<担当者>"_sj, 0, -1, 0},
    {"<内訳書タイトル>"_sj, "<内訳書タイトル>"_sj, 0, -1, 0},
    {"<ページ>"_sj, "999", 0, -1, 0},
    {"[行番号]"_sj, "99", 1, -1, 1},
    {"[項目名称１]"_sj, "＜項目名１＞ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 1, -1, 2},
    {"[項目名称２]"_sj, "＜項目名２＞ＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 1, -1, 3},
    {"[摘要]"_sj, "<摘要>ＸＸＸＸＸ"_sj, 1, -1, 4},
    {"[単位]"_sj, "単位"_sj, 1, -1, 5},
    {"[実行数量]"_sj, "999,999,999", 1, 3, 6},
    {"[実行単価]"_sj, "999,999,999", 1, 4, 7},
    {"[実行金額]"_sj, "999,999,999", 1, 2, 8},
    {"[提出数量]"_sj, "999,999,999", 1, 3, 9},
    {"[提出単価]"_sj, "999,999,999", 1, 4, 10},
    {"[提出金額]"_sj, "999,999,999", 1, 2, 11},
    {"[利益金額]"_sj, "999,999,999", 1, 2, 12},
    {"[利益率]"_sj, "99.0", 1, -1, 13},
    {"[実行予算構成比]"_sj, "99.0", 1, -1, 14},
    {"[提出見積構成比]"_sj, "99.0", 1, -1, 15},
    {"[業者名]"_sj, "＜業者名＞ＸＸＸＸＸＸ"_sj, 1, -1, 16},
    {"[Dn工種]"_sj, "＜Dn工種＞ＸＸＸＸＸＸＸＸＸＸＸＸＸ"_sj, 1, -1, 17},
};

// Each format list ends with an empty pair.
constexpr InsertDataFormat kDateFormats[] = {
    {"99年99月99日"_sj, "99年99月99日"_sj},
    {"99年 99月 99日"_sj, "99年 99月 99日"_sj},
    {"99 年 99 月 99 日"_sj, "99 年 99 月 99 日"_sj},
    {"9999年99月99日"_sj, "9999年99月99日"_sj},
    {"9999年 99月 99日"_sj, "9999年 99月 99日"_sj},
    {"9999 年 99 月 99 日"_sj, "9999 年 99 月 99 日"_sj},
    {"99/99/99", "99/99/99"},
    {"9999/99/99", "9999/99/99"},
    {"", ""},
};

// Group 1 by its place in kGroups, the formats of the header total types 6 to 12. FieldText
// returns the sample rather than the label, so the sample decides what the field shows.
constexpr InsertDataFormat kHeaderAmountFormats[] = {
    {"￥９９９，９９９－"_sj, "￥９９，９９９，９９９，９９９－"_sj},
    {"９９９，９９９"_sj, "９９，９９９，９９９，９９９"_sj},
    {"９９９９９９"_sj, "９９９９９９９９９９９"_sj},
    {"\\999,999,999-", "\\99,999,999,999-"},
    {"999,999,999", "99,999,999,999"},
    {"999999999", "99999999999"},
    {"", ""},
};

// Group 2, the formats of the row amount types 34, 37 and 38.
constexpr InsertDataFormat kRowAmountFormats[] = {
    {"999,999,999", "9,999,999,999"},
    {"999999999", "9999999999"},
    {"\\999,999,999-", "\\9,999,999,999-"},
    {"９９９，９９９"_sj, "９，９９９，９９９，９９９"_sj},
    {"９９９９９９"_sj, "９９９９９９９９９９"_sj},
    {"￥９９９，９９９－"_sj, "￥９，９９９，９９９，９９９－"_sj},
    {"", ""},
};

// Group 3, the formats of the row quantity types 32 and 35.
constexpr InsertDataFormat kQuantityFormats[] = {
    {"999,999.__(.00省略)"_sj, " 999,999.__"},
    {"999999.__(.00省略)"_sj, " 999999.__"},
    {"9999999__(00省略)"_sj, " 999999__"},
    {"999,999.00", " 999,999.00"},
    {"999999.00", " 999999.00"},
    {"999999900", " 99999900"},
    {"", ""},
};

// Group 4, the formats of the row unit price types 33 and 36.
constexpr InsertDataFormat kUnitPriceFormats[] = {
    {"999,999,999", " 999,999,999"},
    {"999999999", " 999999999"},
    {"999,999.0", " 999,999,999.0"},
    {"99999999.0", " 999999999.0"},
    {"999999990", " 999999999.0"},
    {"999,999._(.0省略)"_sj, " 999,999,999._"},
    {"999999_(.0省略)"_sj, " 999999999_"},
    {"9999990(0省略)"_sj, " 9999999990"},
    {"", ""},
};

// Indexed by the formatGroup of a type's row, so each list's position is the group number the
// types carry. Group 0 is the date list, used by types 5, 16 and 17.
constexpr const InsertDataFormat* kGroups[InsertDataCatalogue::MaxFormatGroup + 1] = {
    kDateFormats, kHeaderAmountFormats, kRowAmountFormats, kQuantityFormats, kUnitPriceFormats,
};

// Counts the entries before the first one whose label starts with a zero byte; only the label is
// tested. Because this runs in constant evaluation below, a list without its terminator would read
// past its array, and that array would fail to compile.
constexpr int CountFormats(const InsertDataFormat* list)
{
    int n = 0;
    while (list[n].label[0] != '\0')
        ++n;
    return n;
}

// Worked out at compile time: 8, 6, 6, 6 and 8 formats for groups 0 to 4.
constexpr int kFormatCounts[InsertDataCatalogue::MaxFormatGroup + 1] = {
    CountFormats(kDateFormats),     CountFormats(kHeaderAmountFormats), CountFormats(kRowAmountFormats),
    CountFormats(kQuantityFormats), CountFormats(kUnitPriceFormats),
};

} // namespace

const InsertDataType& InsertDataCatalogue::Row(int type)
{
    // Any type outside the table maps to row 0, which has an empty sample and group -1, so kTypes
    // is never indexed out of range. For example, Row(44) and Row(-1) both give row 0.
    return type >= 0 && type < TypeCount ? kTypes[type] : kTypes[0];
}

int InsertDataCatalogue::NormalizedType(int type)
{
    // Unlike Row, this treats 0 as not valid, though the result is still 0.
    return type >= 1 && type <= MaxType ? type : 0;
}

bool InsertDataCatalogue::IsValidGroup(int group)
{
    return group >= 0 && group <= MaxFormatGroup;
}

int InsertDataCatalogue::FormatGroup(int type)
{
    // The group from the table is checked again, so a row holding -1 (type 0 or any text type)
    // gives -1.
    const int group = Row(type).formatGroup;
    return IsValidGroup(group) ? group : -1;
}

int InsertDataCatalogue::FormatCount(int group)
{
    // An invalid group reports zero formats, and Format relies on this to refuse it.
    return IsValidGroup(group) ? kFormatCounts[group] : 0;
}

const InsertDataFormat* InsertDataCatalogue::Format(int group, int index)
{
    // Since FormatCount is 0 for an invalid group, this one test also keeps kGroups from being
    // indexed outside 0..4. An index equal to the count would reach the terminating pair and is
    // refused as well.
    if (index < 0 || index >= FormatCount(group))
        return nullptr;
    return &kGroups[group][index];
}

std::string_view InsertDataCatalogue::FormatLabel(int group, int index)
{
    const InsertDataFormat* f = Format(group, index);
    // A missing format becomes an empty view, not a null pointer, so callers can test it with
    // empty().
    return f != nullptr ? f->label : "";
}

std::string_view InsertDataCatalogue::FormatSample(int group, int index)
{
    const InsertDataFormat* f = Format(group, index);
    return f != nullptr ? f->sample : "";
}

std::string_view InsertDataCatalogue::FieldText(int type, int formatIndex)
{
    // Example: type 6 with format 2 has group 1 and returns the third header total sample. Type 6
    // with format 9 finds no format, since group 1 has 6, and falls back to row 6's sample. Type
    // 50 becomes 0, has group -1 and gives row 0's empty sample.
    type = NormalizedType(type);
    const int group = FormatGroup(type);
    // A type without formats ignores any stored format index and goes straight to its row's
    // sample.
    if (group < 0)
        formatIndex = -1;
    if (formatIndex != -1) {
        const std::string_view sample = FormatSample(group, formatIndex);
        // An empty sample, from an index out of range, is not shown; the type's own sample takes
        // its place.
        if (!sample.empty())
            return sample;
    }
    return Row(type).sample;
}
