// The column printer on the fake printer (positions in pixels of the
// 180-column grid, 26 pixels a column, no margins) and in clipboard mode.
#include "printing/reports/DoubleColum.h"
#include "printing/reports/PerColum.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/StringColum.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::test::EngineTest;

namespace {

using Columns = std::vector<std::unique_ptr<ColLayout>>;

// Pixels per column of the fake printer's grid. Column x starts at (x - 1) * 26, so column 1 is at
// pixel 0.
constexpr int kPitch = 26;

template <class... C>
Columns MakeColumns(std::unique_ptr<C>... columns)
{
    Columns list;
    (list.push_back(std::move(columns)), ...);
    return list;
}

// Fixture that reads back what the column printer drew on the fake device's first page.
class ColumnPrinterTest : public EngineTest {
protected:
    // The display list of the first page of a printer job.
    const sorvi::canvas::DisplayList& Page() const { return device_->pages.at(0)->Items(); }
    // The text items equal to text.
    std::vector<sorvi::canvas::TextItem> Found(const std::string& text) const
    {
        std::vector<sorvi::canvas::TextItem> found;
        for (const auto& item : Texts(Page()))
            if (item.text == text)
                found.push_back(item);
        return found;
    }
    // The line items of the first page.
    std::vector<sorvi::canvas::LineItem> Lines() const
    {
        std::vector<sorvi::canvas::LineItem> lines;
        for (const auto& item : Page())
            if (const auto* line = std::get_if<sorvi::canvas::LineItem>(&item))
                lines.push_back(*line);
        return lines;
    }
    std::vector<sorvi::canvas::PolylineItem> Rectangles() const
    {
        std::vector<sorvi::canvas::PolylineItem> found;
        for (const auto& item : Page())
            if (const auto* line = std::get_if<sorvi::canvas::PolylineItem>(&item))
                found.push_back(*line);
        return found;
    }

    // The columns hold pointers to these fields, so changing a field between PrintRow calls
    // changes what the next row prints.
    std::string name_ = "基礎工事"_sj;
    std::string unit_ = "m3";
    double amount_ = 0;
    double quantity_ = 0;
    double ratio_ = 0;
    // One row kind, 0, that prints all six column slots.
    const std::vector<RowKindColumns> everyColumn_ = {SelectColumns(0, {0, 1, 2, 3, 4, 5})};
};

} // namespace

TEST_F(ColumnPrinterTest, ColumnsFollowOneAnotherAndHiddenOnesTakeNoRoom)
{
    BeginListJob(0);
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<StringColum>(2, 62, 0, "名称"_sj, &name_),
                                            std::make_unique<DoubleColum>(-1, 10, 0, "数量"_sj, &quantity_, 0, false),
                                            std::make_unique<DoubleColum>(-1, -1, 0, "隠れ"_sj, &amount_, 0, false),
                                            std::make_unique<StringColum>(-1, 6, 0, "単位"_sj, &unit_)),
                                everyColumn_);
    // A column with x -1 starts one column after the previous one's end: 2 + 62 + 1 = 65, then 65
    // + 10 + 1 = 76.
    EXPECT_EQ(manager.Column(0).x, 2);
    EXPECT_EQ(manager.Column(1).x, 65);
    // A hidden column (width -1) takes its place at 76, and the unit also stands at 76, so the
    // table width is 76 + 6 = 82. A hidden column also gets no title.
    EXPECT_EQ(manager.Column(2).x, 76); // hidden: the next one stands at its place
    EXPECT_EQ(manager.Column(3).x, 76);
    EXPECT_EQ(manager.TableWidth(), 82);
    EXPECT_EQ(manager.Column(2).titleLine1, nullptr);
    EXPECT_FALSE(manager.NewLineFlag(3));
    EXPECT_TRUE(engine_->DigitGrouping);

    PrinterColumManager fromOne(*engine_,
                                MakeColumns(std::make_unique<StringColum>(-1, 5, 0, "", &name_),
                                            std::make_unique<StringColum>(-1, 7, 0, "", &unit_)),
                                everyColumn_);
    // With x -1 on the first column it starts at 1, then 1 + 5 + 1 = 7, and the table width is 7 +
    // 7 = 14.
    EXPECT_EQ(fromOne.Column(0).x, 1);
    EXPECT_EQ(fromOne.Column(1).x, 7);
    EXPECT_EQ(fromOne.TableWidth(), 14);
}

TEST_F(ColumnPrinterTest, GroupTitlesAreSpreadOverTheMiddleOfTheirSpan)
{
    BeginListJob(0);
    struct Case {
        std::string group;
        int offset;
        int spread;
    };
    // The text before "$$" is the group title. It is centred in the 45-column span: (45 - 15) / 2
    // = 15 for six letters, and (45 - 21) / 2 = 12 for twenty.
    const Case cases[] = {{"ABCDEF", 15, 15}, {"ABCDEFGHIJKLMNOPQRST", 12, 21}};
    for (const Case& c : cases) {
        // 15 + (14 + 1) + (14 + 1) = 45 columns.
        PrinterColumManager manager(
            *engine_,
            MakeColumns(std::make_unique<DoubleColum>(10, 15, 0, c.group + "$$own", &amount_, 0, false),
                        std::make_unique<DoubleColum>(-1, 14, 1, "b", &amount_, 0, false),
                        std::make_unique<DoubleColum>(-1, 14, 1, "c", &amount_, 0, false),
                        std::make_unique<DoubleColum>(-1, 14, 0, "d", &amount_, 0, false)),
            everyColumn_);
        ASSERT_NE(manager.Column(0).titleLine0, nullptr);
        EXPECT_EQ(manager.Column(0).titleLine0->x, 10 + c.offset) << c.group;
        EXPECT_EQ(manager.Column(0).titleLine0->width, c.spread) << c.group;
        manager.PrintTitles(0);
        manager.EndLine();
    }
    engine_->EndPage();
    // On the page: the first glyph at the title's column, the last one ending
    // at the end of the spread.
    const auto texts = Texts(Page());
    // Each character of a spread title is drawn as its own text item: 6 and then 20.
    ASSERT_EQ(texts.size(), 6u + 20u);
    // The spacing between glyphs is a whole number of pixels, so the last
    // glyph ends less than one pixel per gap before the end.
    const auto spreadEnd = [](int from, int over) { return (10 + from - 1 + over) * kPitch; };
    EXPECT_EQ(texts[0].at.x, (10 + 15 - 1) * kPitch);
    EXPECT_LE(texts[5].at.x + kPitch, spreadEnd(15, 15));
    // The tolerance is one pixel per gap between glyphs: 5 gaps for six glyphs, 19 for twenty.
    EXPECT_GT(texts[5].at.x + kPitch, spreadEnd(15, 15) - 5);
    EXPECT_EQ(texts[6].at.x, (10 + 12 - 1) * kPitch);
    EXPECT_LE(texts[25].at.x + kPitch, spreadEnd(12, 21));
    EXPECT_GT(texts[25].at.x + kPitch, spreadEnd(12, 21) - 19);
}

TEST_F(ColumnPrinterTest, ColumnTitlesStartInsideTheirColumnUnlessTooLong)
{
    BeginListJob(0);
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<StringColum>(2, 10, 0, "1234567", &name_),
                                            std::make_unique<StringColum>(13, 10, 0, "12345678", &name_),
                                            std::make_unique<DoubleColum>(24, 8, 0, "1234567", &amount_, 0, false),
                                            std::make_unique<DoubleColum>(33, 8, 0, "12345678", &amount_, 0, false)),
                                everyColumn_);
    // A 7-byte title in a 10-wide text column starts 3 columns in, while an 8-byte one starts at
    // the column's own x.
    EXPECT_EQ(manager.Column(0).titleLine1->x, 5);
    EXPECT_EQ(manager.Column(1).titleLine1->x, 13);
    // A numeric column of width 8 takes a 7-byte title one column in with width 7, and an 8-byte
    // title at its own x with width 8.
    EXPECT_EQ(manager.Column(2).titleLine1->x, 25);
    EXPECT_EQ(manager.Column(2).titleLine1->width, 7);
    EXPECT_EQ(manager.Column(3).titleLine1->x, 33);
    EXPECT_EQ(manager.Column(3).titleLine1->width, 8);
    EXPECT_EQ(manager.Column(0).titleLine0, nullptr);
}

TEST_F(ColumnPrinterTest, NumbersArePaddedGroupedAndRatiosOverZeroAreZero)
{
    BeginListJob(0);
    double padded = 0;
    double whole = 0;
    double zero = 0;
    // The first column has 2 decimals with the flag set. PerColum divides slot 1 by slot 2 (whole
    // by zero). PerColum2 prints ratio_ as a percentage.
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<DoubleColum>(1, 10, 0, "", &padded, 2, true),
                                            std::make_unique<DoubleColum>(12, 15, 0, "", &whole, 0, false),
                                            std::make_unique<DoubleColum>(28, 10, 0, "", &zero, 0, false),
                                            std::make_unique<PerColum>(39, 8, 0, "", 1, 2),
                                            std::make_unique<PerColum2>(48, 8, 0, "", &ratio_)),
                                everyColumn_);
    padded = 12;
    whole = 1234567;
    ratio_ = 0.95;
    manager.PrintRow(0);
    manager.EndLine();
    padded = 12.5;
    manager.PrintRow(0);
    manager.EndLine();
    manager.EndPage();

    // Right-aligned: a text of n bytes begins n columns before the end.
    const auto at = [](int x, int width, std::size_t n) { return (x + width - static_cast<int>(n) - 1) * kPitch; };
    // With the flag set, a whole number shows blanks in place of zero decimals, so 12 and 12.5
    // both take 5 bytes.
    ASSERT_EQ(Found("12   ").size(), 1u);
    EXPECT_EQ(Found("12   ")[0].at.x, at(1, 10, 5));
    ASSERT_EQ(Found("12.50").size(), 1u);
    EXPECT_EQ(Found("12.50")[0].at.x, at(1, 10, 5));
    // Digit grouping adds commas. The value is found twice because it is printed on both rows.
    ASSERT_EQ(Found("1,234,567").size(), 2u);
    EXPECT_EQ(Found("1,234,567")[0].at.x, at(12, 15, 9));
    // Dividing by the zero column prints 0.0 rather than failing. 0.95 prints as 95.0.
    EXPECT_EQ(Found("0.0").size(), 2u);
    EXPECT_EQ(Found("95.0").size(), 2u);
}

TEST_F(ColumnPrinterTest, ClipboardFieldsAreOnePerColumnWithoutSeparatorsOrPadding)
{
    // Clipboard mode: fields are separated by tabs, with no column padding or digit grouping, and
    // 12 prints without its 2 decimals.
    BeginListJob(2);
    double quantity = 12;
    double hidden = 7;
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<StringColum>(2, 20, 0, "名称"_sj, &name_),
                                            std::make_unique<DoubleColum>(-1, 10, 0, "数量"_sj, &quantity, 2, true),
                                            std::make_unique<DoubleColum>(-1, -1, 0, "", &hidden, 0, false),
                                            std::make_unique<StringColum>(-1, 6, 0, "単位"_sj, &unit_),
                                            std::make_unique<DoubleColum>(-1, 12, 0, "金額"_sj, &amount_, 0, false),
                                            std::make_unique<PerColum>(-1, 8, 0, "率"_sj, 4, 1)),
                                everyColumn_);
    // A header line printed through the engine keeps its own fields.
    engine_->PrintText(1, 0, "工事名:テスト"_sj);
    // Text printed directly through the engine on the same line becomes its own tab-separated
    // fields.
    engine_->PrintText(100, 0, "PAGE     1");
    manager.EndLine();
    manager.PrintTitles(1);
    manager.EndLine();
    amount_ = 1234567;
    manager.PrintRow(0);
    manager.EndLine();
    unit_.clear();
    name_.clear();
    amount_ = 0;
    manager.PrintRow(0);
    manager.EndLine();
    manager.EndPage();
    ASSERT_EQ(engine_->EndJob(), 1);
    // The hidden column still gives a field, with an empty title and its 7. The rate is amount
    // over quantity times 100: 1234567 / 12 * 100 = 10288058.3. Emptied strings give empty fields,
    // and 0 / 12 gives 0.0.
    EXPECT_EQ(ui_->Clipboard(), "工事名:テスト\tPAGE     1\r\n"_sj
                                "名称\t数量\t\t単位\t金額\t率\r\n"_sj
                                "基礎工事\t12\t7\tm3\t1234567\t10288058.3\r\n"_sj
                                "\t12\t7\t\t0\t0.0\r\n"_sj);
}

TEST_F(ColumnPrinterTest, SubtotalsPrintedWithResetKeepTheirValueToTheEndOfTheLine)
{
    BeginListJob(0);
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<DoubleColum>(1, 10, 0, "", &amount_, 0, false),
                                            std::make_unique<DoubleColum>(12, 10, 0, "", &amount_, 0, false)),
                                everyColumn_);
    // Both columns follow amount_, so each row prints the value twice, and both subtotal slots sum
    // 100 + 250 = 350.
    for (const double v : {100.0, 250.0}) {
        amount_ = v;
        manager.PrintRow(0);
        manager.EndLine();
    }
    // The arguments are row kind, slot and reset. A reset takes effect only when the line ends, so
    // both prints on this line still show 350.
    manager.PrintSubtotalRow(0, 1, true);
    manager.PrintSubtotalRow(0, 1, true);
    manager.EndLine();
    // After the reset, slot 1 prints 0.
    manager.PrintSubtotalRow(0, 1, false);
    manager.EndLine();
    manager.PrintSubtotalRow(0, 0, false); // slot 0 was never reset
    manager.EndLine();
    manager.EndPage();
    // Both prints on the reset line, then the slot's 0, then slot 0's sum.
    const auto texts = Texts(Page());
    std::vector<std::string> shown;
    for (const auto& text : texts)
        shown.push_back(text.text);
    const std::vector<std::string> expected = {"100", "100", "250", "250", "350", "350",
                                               "350", "350", "0",   "0",   "350", "350"};
    EXPECT_EQ(shown, expected);
}

TEST_F(ColumnPrinterTest, AColumnFlaggedForANewLineStaysWhenNothingPrintedBeforeIt)
{
    BeginListJob(0);
    // Kind 0 prints the name and the unit, and kind 1 prints the unit alone. The unit column at x
    // 10 falls inside the name's span from 1 to 30, so it is flagged to go on a new line.
    const std::vector<RowKindColumns> kinds = {SelectColumns(0, {0, 1}), SelectColumns(0, {1})};
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<StringColum>(1, 30, 0, "", &name_),
                                            std::make_unique<StringColum>(10, 6, 0, "", &unit_)),
                                kinds);
    ASSERT_TRUE(manager.NewLineFlag(1));
    manager.PrintRow(0); // the unit goes on the next line
    manager.EndLine();
    // Taken after the unit's extra line, so it is where kind 1's row begins.
    const int second = engine_->Y;
    manager.PrintRow(1); // alone: on its own line
    manager.EndLine();
    manager.EndPage();
    const auto units = Found("m3");
    ASSERT_EQ(units.size(), 2u);
    const auto names = Found(name_);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].at.y, 0);
    EXPECT_EQ(units[0].at.y, engine_->LineHeight());
    // For kind 1 nothing is printed before the unit, so it stays on the current line and does not
    // skip one.
    EXPECT_EQ(units[1].at.y, second);
}

TEST_F(ColumnPrinterTest, FramesAreDrawnAtTheEndOfThePageUnlessTheirTopIsOnTheFirstLine)
{
    BeginListJob(0);
    PrinterColumManager manager(*engine_,
                                MakeColumns(std::make_unique<StringColum>(2, 20, 0, "", &name_),
                                            std::make_unique<StringColum>(-1, 6, 0, "", &unit_)),
                                everyColumn_);
    // A frame whose top is on the page's first line is not drawn, but the frame list is still
    // cleared at the end of the page.
    manager.AddFrame(kFrameTop); // at y 0: no frame on this page
    manager.PrintRow(0);
    manager.EndLine();
    manager.AddFrame(kFrameBottom);
    EXPECT_EQ(manager.Frames().size(), 2u);
    manager.EndPage();
    EXPECT_TRUE(manager.Frames().empty());
    EXPECT_TRUE(Rectangles().empty());

    manager.PrintRow(0);
    manager.EndLine();
    const int top = engine_->Y;
    manager.AddFrame(kFrameTop);
    manager.PrintRow(0);
    manager.EndLine();
    manager.AddFrame(kThinFromLeft);
    // The thin rule is added before the bottom and uses the same y.
    const int bottom = engine_->Y;
    manager.AddFrame(kFrameBottom);
    manager.EndPage();
    const auto& page = device_->pages.at(1)->Items();
    std::vector<sorvi::canvas::PolylineItem> rects;
    std::vector<sorvi::canvas::LineItem> lines;
    for (const auto& item : page) {
        if (const auto* r = std::get_if<sorvi::canvas::PolylineItem>(&item))
            rects.push_back(*r);
        if (const auto* l = std::get_if<sorvi::canvas::LineItem>(&item))
            lines.push_back(*l);
    }
    const int h = kPitch / 2;
    ASSERT_EQ(rects.size(), 1u);
    // The rectangle runs from half a column in to the table's width: the name at 2 with width 20
    // puts the unit at 23, and 23 + 6 = 29 columns.
    EXPECT_EQ(rects[0].points.front(), (sorvi::canvas::Point{h, top}));
    EXPECT_EQ(rects[0].points[2], (sorvi::canvas::Point{29 * kPitch, bottom}));
    // The rule from the left edge and the separator before the unit column.
    ASSERT_EQ(lines.size(), 2u);
    // The thin rule runs from x 0 to one column short of the table width, 28 * 26.
    EXPECT_EQ(lines[0].from, (sorvi::canvas::Point{0, bottom}));
    EXPECT_EQ(lines[0].to, (sorvi::canvas::Point{28 * kPitch, bottom}));
    // The separator before the unit column at 23 stands at 22 * 26 - 13, from the frame's top to
    // its bottom.
    EXPECT_EQ(lines[1].from, (sorvi::canvas::Point{22 * kPitch - h, top}));
    EXPECT_EQ(lines[1].to, (sorvi::canvas::Point{22 * kPitch - h, bottom}));
}
