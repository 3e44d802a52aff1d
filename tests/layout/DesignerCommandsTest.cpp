// The designer's dialog commands driven headless: colours, paint, line width
// and style, the font dialog, front and back, the two auto-arranges, moving
// a page, the paper settings and printing on a recording printer.
#include "layout/designer-core/DesignerActions.h"
#include "layout/model/InsertDataCatalogue.h"
#include "layout/model/PaperType.h"
#include "tests/layout/DesignerHarness.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using designer_test::DesignerHarness;
using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using CommandsCall = ScriptedDesignerUi::CallKind;

// An answer that ignores what the dialog showed and returns a fixed value, like choosing that
// value and pressing OK.
template <class T>
ScriptedDesignerUi::Answer<T> Returns(T value)
{
    return [value](const T&) { return std::optional<T>(value); };
}

// An answer that returns whatever the dialog showed, like pressing OK without editing anything.
template <class T>
ScriptedDesignerUi::Answer<T> KeepsAsShown()
{
    return [](const T& shown) { return std::optional<T>(shown); };
}

// Gives each test a temporary folder for the files it saves, and a harness that holds the
// controller, the scripted dialogs and the recorded message boxes.
class DesignerCommandsTest : public testing::Test {
protected:
    sorvi::test::TempFolder folder_{"designer-commands"};
    DesignerHarness h_;

    LayoutDocument& Doc() { return h_.controller.Document(); }
    // Dereferences Object(id) without checking it, so id must name an object that exists.
    EstimFormData& Obj(int id) { return *Doc().Object(id); }
    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return h_.services.boxes->Shown(); }

    // An insert-data field of a type.
    int AddField(std::int32_t type, LayoutRect r)
    {
        int id = -1;
        EstimFormData& o = h_.Add(LayoutObjectKind::InsertData, r, &id);
        o.SetInsertType(type);
        return id;
    }

    // Saves and reads the layout back into a fresh document.
    void Reread(LayoutDocument& into)
    {
        // ASSERT inside a void helper only ends the helper. The test that called it goes on to run
        // its own checks.
        const std::filesystem::path path = folder_.Path() / "saved.qzLay";
        ASSERT_TRUE(h_.controller.SaveLayoutFile(path));
        ASSERT_TRUE(into.LoadLayoutFile(path));
    }
};

TEST_F(DesignerCommandsTest, LineWidthGoesToTheSelectionOrOnlyToTheDefault)
{
    const int line = h_.AddSelected(LayoutObjectKind::Line, {100, 100, 600, 100});
    // Throws away earlier invalidations, so the check after the command sees only the areas the
    // command itself repainted.
    h_.controller.TakeInvalidated();
    // Each dialog call takes the next queued answer. A call with no answer queued counts as
    // Cancel, as the cancelled calls below show.
    h_.ui.widths.push_back(Returns(3));
    h_.controller.SetLineWidthClick();
    // The dialog opened on 0, the width the line had before.
    EXPECT_EQ(h_.ui.shownWidth, 0);
    EXPECT_EQ(Obj(line).lineWidthIndex, 3);
    EXPECT_TRUE(Doc().modified);
    EXPECT_FALSE(h_.controller.TakeInvalidated().empty());
    // While an object is selected, the default width stays as it was.
    EXPECT_EQ(Doc().defaults.lineWidthIndex, 0);
    LayoutDocument reread;
    Reread(reread);
    EXPECT_EQ(reread.Object(0)->lineWidthIndex, 3);

    // Nothing selected: the default alone changes; nothing is repainted or
    // modified.
    h_.controller.SelectObject(-1);
    Doc().modified = false;
    h_.controller.TakeInvalidated();
    h_.ui.widths.push_back(Returns(2));
    h_.controller.SetLineWidthClick();
    EXPECT_EQ(Doc().defaults.lineWidthIndex, 2);
    EXPECT_EQ(Obj(line).lineWidthIndex, 3);
    EXPECT_FALSE(Doc().modified);
    EXPECT_TRUE(h_.controller.TakeInvalidated().empty());
}

TEST_F(DesignerCommandsTest, AWidthBeyondTheDialogsRangeShowsFourAndCancelKeepsIt)
{
    const int line = h_.AddSelected(LayoutObjectKind::Line, {100, 100, 600, 100});
    // 6 is outside what the width dialog offers.
    Obj(line).lineWidthIndex = 6;
    h_.controller.SetLineWidthClick(); // cancelled
    // The dialog shows 4 in place of 6. Cancel leaves 6 on the line, and OK as shown then stores
    // 4.
    EXPECT_EQ(h_.ui.shownWidth, 4);
    EXPECT_EQ(Obj(line).lineWidthIndex, 6);
    EXPECT_FALSE(Doc().modified);
    h_.ui.widths.push_back(KeepsAsShown<int>());
    h_.controller.SetLineWidthClick();
    EXPECT_EQ(Obj(line).lineWidthIndex, 4);
    EXPECT_TRUE(Doc().modified);
}

TEST_F(DesignerCommandsTest, ColoursPaintAndStyleTakeTheirTargets)
{
    const int rect = h_.AddSelected(LayoutObjectKind::Rectangle, {100, 100, 600, 400});
    // The object is unpainted but keeps a paint colour. The paint dialog shows that colour.
    Obj(rect).paintColor = 0x123456;
    h_.ui.colors.push_back(Returns<std::uint32_t>(0x0000FF));
    h_.controller.SetLineColorClick();
    EXPECT_EQ(Obj(rect).lineColor, 0x0000FF);
    h_.ui.colors.push_back(Returns<std::uint32_t>(0x00FF00));
    h_.controller.FontColorClick();
    // The font colour dialog opened on the object's own colour, which was 0 here.
    EXPECT_EQ(h_.ui.shownColor, 0u);
    EXPECT_EQ(Obj(rect).fontColor, 0x00FF00);

    // Paint: an unpainted object opens with "なし"; "あり" and OK paints it
    // in the colour it had.
    h_.ui.paints.push_back([](const PaintChoice& shown) { return std::optional<PaintChoice>({1, shown.colour}); });
    h_.controller.SetPaintColorClick();
    EXPECT_EQ(h_.ui.shownPaint, (PaintChoice{0, 0x123456}));
    EXPECT_EQ(Obj(rect).paint, 1);
    EXPECT_EQ(Obj(rect).paintColor, 0x123456);

    // Style: the dialog opens on the object's index; OK with no style
    // checked keeps it.
    Obj(rect).lineStyleIndex = 3;
    h_.ui.styles.push_back(Returns(1));
    h_.controller.SetLineStyleClick();
    EXPECT_EQ(h_.ui.shownStyle, 3);
    EXPECT_EQ(Obj(rect).lineStyleIndex, 1);
    // -1 stands for no style checked. The line keeps style 1.
    h_.ui.styles.push_back(Returns(-1));
    h_.controller.SetLineStyleClick();
    EXPECT_EQ(Obj(rect).lineStyleIndex, 1);

    // The defaults, with nothing selected; a cancelled dialog changes
    // nothing.
    h_.controller.SelectObject(-1);
    h_.ui.colors.push_back(Returns<std::uint32_t>(0xABCDEF));
    h_.controller.SetLineColorClick();
    h_.controller.FontColorClick(); // cancelled
    h_.ui.paints.push_back(Returns(PaintChoice{1, 0x00FFFF}));
    h_.controller.SetPaintColorClick();
    h_.ui.styles.push_back(Returns(4));
    h_.controller.SetLineStyleClick();
    const LayoutDefaults& d = Doc().defaults;
    EXPECT_EQ(d.lineColor, 0xABCDEF);
    // The font colour dialog was cancelled, so the default font colour stays 0.
    EXPECT_EQ(d.fontColor, 0);
    EXPECT_EQ(d.paint, 1);
    EXPECT_EQ(d.paintColor, 0x00FFFF);
    EXPECT_EQ(d.lineStyleIndex, 4);
    // Changing the defaults leaves the existing rectangle's line colour alone.
    EXPECT_EQ(Obj(rect).lineColor, 0x0000FF);
}

TEST_F(DesignerCommandsTest, FontDialogChangesATextObjectAndRefitsIt)
{
    const int id = h_.AddSelected(LayoutObjectKind::FreeString, {100, 100, 200, 130});
    Obj(id).SetText("見積書"_sj);
    Obj(id).fontSize = 110;
    Obj(id).fontColor = 0x000080;
    h_.ui.fonts.push_back([](const FontChoice& shown) {
        FontChoice f = shown;
        f.face = "ＭＳ ゴシック"_sj;
        f.size = 240;
        f.bold = true;
        f.underline = true;
        f.colour = 0xFF0000;
        return std::optional<FontChoice>(f);
    });
    h_.controller.SetFontClick();
    ASSERT_TRUE(h_.ui.shownFont.has_value());
    // The dialog opened on the object's size and colour, and on ＭＳ 明朝 as its face, because no face
    // had been set.
    EXPECT_EQ(*h_.ui.shownFont, (FontChoice{"ＭＳ 明朝"_sj, 110, false, false, false, 0x000080}));
    const EstimFormData& o = Obj(id);
    EXPECT_EQ(o.FontName(), "ＭＳ ゴシック"_sj);
    EXPECT_EQ(o.fontSize, 240);
    EXPECT_EQ(o.bold, 1);
    EXPECT_EQ(o.italic, 0);
    EXPECT_EQ(o.underline, 1);
    EXPECT_EQ(o.fontColor, 0xFF0000);
    EXPECT_TRUE(Doc().modified);
    // The size box shows a fontSize of 240 as "24".
    EXPECT_EQ(h_.controller.Boxes().sizeText, "24");
    // Fitted to the text at the new size: the box is no longer the one it had.
    EXPECT_NE(o.Bounds(), (LayoutRect{100, 100, 200, 130}));

    // A line selected, or nothing: no dialog.
    h_.AddSelected(LayoutObjectKind::Line, {100, 500, 600, 500});
    h_.controller.SetFontClick();
    h_.controller.SelectObject(-1);
    h_.controller.SetFontClick();
    // Only the first SetFontClick, made with the text object selected, opened the font dialog.
    EXPECT_EQ(h_.ui.Count(CommandsCall::ChooseFont), 1u);
}

TEST_F(DesignerCommandsTest, FrontAndBackOnAFreshlyOpenedLayoutAreSavedLastAndFirst)
{
    {
        DesignerHarness maker;
        // Thirty lines with left edges at 10 × i, so object 5 is at 50 and object 20 is at 200.
        for (int i = 0; i < 30; ++i)
            maker.Add(LayoutObjectKind::Line, {10 * i, 100, 10 * i + 500, 100});
        ASSERT_TRUE(maker.controller.SaveLayoutFile(folder_.Path() / "thirty.qzLay"));
    }
    ASSERT_TRUE(h_.controller.LoadLayoutFile(folder_.Path() / "thirty.qzLay"));
    h_.controller.SelectObject(5);
    h_.controller.SetFigureFBClick(0);
    // Mode 0 brings the object to the front, giving it zOrder 30. Mode 1 below sends it to the
    // back with -1.
    EXPECT_EQ(Obj(5).zOrder, 30);
    EXPECT_TRUE(Doc().modified);
    h_.controller.SelectObject(20);
    h_.controller.SetFigureFBClick(1);
    EXPECT_EQ(Obj(20).zOrder, -1);

    LayoutDocument reread;
    Reread(reread);
    // The saved file lists objects by zOrder. The one sent back (left 200) comes first, in slot 0,
    // and the one brought forward (left 50) comes last, in slot 29.
    ASSERT_GE(reread.SlotCount(), 30);
    EXPECT_EQ(reread.Object(29)->live, 1);
    EXPECT_EQ(reread.Object(0)->left, 200); // the one sent back
    EXPECT_EQ(reread.Object(29)->left, 50); // the one brought forward

    // Nothing selected: nothing happens.
    h_.controller.SelectObject(-1);
    Doc().modified = false;
    h_.controller.SetFigureFBClick(0);
    EXPECT_FALSE(Doc().modified);
    // With nothing selected, the front command is reported as disabled.
    EXPECT_FALSE(StateOf(DesignerAction::FigureFront, h_.controller.Idle(), {true, true, true, true}).enabled);
}

TEST_F(DesignerCommandsTest, InsertDataAutoArrangeLinesUpTheRowTypesFieldsInCreationOrder)
{
    const int a = AddField(34, {900, 1200, 1100, 1230});
    AddField(28, {100, 100, 900, 130}); // another row type, listed but not moved
    const int b = AddField(34, {300, 50, 420, 90});
    // The selected field sets the starting point and the row type, but the fields are placed in
    // the order they were created: a, b, selected, c.
    const int selected = AddField(34, {100, 500, 400, 540});
    const int c = AddField(34, {2000, 10, 2150, 30});
    AddField(5, {100, 1500, 400, 1530}); // a header field: not listed
    h_.controller.SelectObject(selected);
    h_.ui.insertArranges.push_back([](const ArrangeInsertChoice& shown) {
        ArrangeInsertChoice typed = shown;
        typed.interval = "5";
        typed.unify = false;
        return std::optional<ArrangeInsertChoice>(typed);
    });
    h_.controller.ToolInsertDataAutoArrangeClick();
    ASSERT_TRUE(h_.ui.shownInsertArrange.has_value());
    const ArrangeInsertChoice& shown = *h_.ui.shownInsertArrange;
    EXPECT_EQ(shown.typeNames, (std::vector<std::string>{"[項目名称１]"_sj, "[実行金額]"_sj}));
    // chosen is the selected field's row type in the list of types. x and y show the selected
    // field's top-left corner, 100 and 500, in millimetres.
    EXPECT_EQ(shown.chosen, 1);
    EXPECT_EQ(shown.x, "10");
    EXPECT_EQ(shown.y, "50");
    EXPECT_EQ(shown.interval, "0");
    EXPECT_TRUE(shown.unify);

    std::vector<LayoutRect> placed;
    for (const int id : {a, b, selected, c})
        placed.push_back(Obj(id).Bounds());
    // Every left edge goes to 100. The tops step from 500 by the 5 mm interval, 50 each time: 500,
    // 550, 600, 650. Each field keeps its own width and height, because unify is off.
    EXPECT_EQ(placed, (std::vector<LayoutRect>{
                          {100, 500, 300, 530}, {100, 550, 220, 590}, {100, 600, 400, 640}, {100, 650, 250, 670}}));
    // The field of the other row type stays where it was.
    EXPECT_EQ(Obj(1).Bounds(), (LayoutRect{100, 100, 900, 130}));
    EXPECT_TRUE(Doc().modified);
}

TEST_F(DesignerCommandsTest, InsertDataAutoArrangeWithUnifiedAttributesCopiesTheSelection)
{
    const int other = AddField(34, {900, 1200, 1100, 1230});
    const int selected = AddField(34, {100, 500, 400, 540});
    EstimFormData& ref = Obj(selected);
    ref.SetFormat(3);
    ref.fontColor = 0x0000FF;
    ref.fontSize = 120;
    ref.bold = 1;
    ref.italic = 1;
    ref.underline = 1;
    ref.alignment = 1;
    ref.SetFontName("ＭＳ ゴシック"_sj);
    h_.controller.SelectObject(selected);
    h_.ui.insertArranges.push_back([](const ArrangeInsertChoice& shown) {
        ArrangeInsertChoice c = shown;
        c.interval = "5";
        return std::optional<ArrangeInsertChoice>(c);
    });
    h_.controller.ToolInsertDataAutoArrangeClick();
    const EstimFormData& o = Obj(other);
    // The first field created goes first, at the top, 500. It also takes the selected field's
    // size, 300 by 40.
    EXPECT_EQ(o.Bounds(), (LayoutRect{100, 500, 400, 540}));
    // The selected field, created second, lands 50 lower.
    EXPECT_EQ(Obj(selected).Bounds(), (LayoutRect{100, 550, 400, 590}));
    EXPECT_EQ(o.formatIndex, 3);
    EXPECT_EQ(o.fontColor, 0x0000FF);
    EXPECT_EQ(o.fontSize, 120);
    EXPECT_EQ(o.bold + o.italic + o.underline, 3);
    EXPECT_EQ(o.alignment, 1);
    EXPECT_EQ(o.Text(), ref.Text());
    EXPECT_EQ(o.FontName(), "ＭＳ ゴシック"_sj);
}

TEST_F(DesignerCommandsTest, InsertDataAutoArrangeRefusesWhatIsNotARowField)
{
    const struct {
        const char* name;
        LayoutObjectKind kind;
        std::int32_t type;
    } cases[] = {
        {"rectangle", LayoutObjectKind::Rectangle, 0},
        {"header field", LayoutObjectKind::InsertData, 6},
        {"nothing", LayoutObjectKind::Line, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesignerHarness h;
        // A type of -1 marks the case where nothing is added and nothing is selected.
        if (c.type >= 0) {
            int id = -1;
            h.Add(c.kind, {100, 100, 400, 200}, &id).SetInsertType(c.type);
            h.controller.SelectObject(id);
        }
        h.controller.ToolInsertDataAutoArrangeClick();
        const auto boxes = h.services.boxes->Shown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "データ行の差込データを選択してから\n実行してください."_sj);
        EXPECT_EQ(boxes[0].caption, "QzLayout");
        EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
        // When the selection is refused, the arrange dialog is never opened.
        EXPECT_EQ(h.ui.Count(CommandsCall::EditArrangeInsert), 0u);
    }
}

TEST_F(DesignerCommandsTest, LineAutoArrangeTakesLinesOfAboutTheSelectedLength)
{
    const int selected = h_.AddSelected(LayoutObjectKind::Line, {300, 400, 1300, 400});
    // The selected line is 1000 long. longer is 1100 and is taken. tiny (50) and tooLong (1250)
    // are left alone, and so is the rectangle.
    int longer = -1, tiny = -1, tooLong = -1, rect = -1;
    h_.Add(LayoutObjectKind::Line, {50, 900, 1150, 900}, &longer);
    h_.Add(LayoutObjectKind::Line, {500, 1000, 550, 1000}, &tiny);
    h_.Add(LayoutObjectKind::Line, {100, 1100, 1350, 1100}, &tooLong);
    h_.Add(LayoutObjectKind::Rectangle, {100, 1200, 1100, 1300}, &rect);
    h_.controller.SelectObject(selected);
    h_.ui.lineArranges.push_back([](const ArrangeLineChoice& shown) {
        ArrangeLineChoice c = shown;
        c.interval = "8";
        return std::optional<ArrangeLineChoice>(c);
    });
    h_.controller.ToolLineAutoArrangeClick();
    // The dialog shows the selected line's start, 300 and 400, in millimetres, an interval of 0,
    // and its length, 1000, also in millimetres.
    EXPECT_EQ(h_.ui.shownLineArrange, (ArrangeLineChoice{"30", "40", "0", "100"}));
    EXPECT_EQ(Obj(selected).Bounds(), (LayoutRect{300, 400, 1300, 400}));
    // The taken line gets the selected line's x extent, and its y becomes 400 plus the 8 mm
    // interval, 80.
    EXPECT_EQ(Obj(longer).Bounds(), (LayoutRect{300, 480, 1300, 480}));
    EXPECT_EQ(Obj(tiny).Bounds(), (LayoutRect{500, 1000, 550, 1000}));
    EXPECT_EQ(Obj(tooLong).Bounds(), (LayoutRect{100, 1100, 1350, 1100}));
    EXPECT_EQ(Obj(rect).Bounds(), (LayoutRect{100, 1200, 1100, 1300}));
    EXPECT_TRUE(Doc().modified);

    // A vertical line is refused.
    h_.AddSelected(LayoutObjectKind::Line, {100, 100, 100, 900});
    h_.controller.ToolLineAutoArrangeClick();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "直線(水平)の図形を選択してから\n実行してください."_sj);
    EXPECT_EQ(Boxes()[0].caption, "QzLayout");
    // The count is still 1, so the vertical line was refused without opening the dialog.
    EXPECT_EQ(h_.ui.Count(CommandsCall::EditArrangeLine), 1u);
}

TEST_F(DesignerCommandsTest, MoveAllAsksAndMovesTheCurrentPageOnly)
{
    int rect = -1, other = -1;
    h_.Add(LayoutObjectKind::Line, {300, 400, 1300, 400});
    h_.Add(LayoutObjectKind::Rectangle, {500, 500, 900, 800}, &rect);
    Doc().currentPage = 1;
    h_.Add(LayoutObjectKind::Rectangle, {500, 500, 900, 800}, &other);
    // other is on page 1. The move below works on page 0 only.
    Doc().currentPage = 0;
    const auto moveBy = [](const char* x, const char* y) {
        return [x, y](const MoveAllChoice&) { return std::optional<MoveAllChoice>({x, y}); };
    };

    // No: nothing moves.
    h_.ui.moves.push_back(moveBy("-12.3", "0"));
    h_.controller.ToolMoveAllDataClick();
    EXPECT_EQ(h_.ui.shownMove, (MoveAllChoice{"0", "0"}));
    // Confirmation is asked after the dialog. No answer is queued, so the box returns No.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "このページ全体を X方向に-12.3mm Y方向に0mm移動します\n実行してもよろしいですか?"_sj);
    EXPECT_EQ(Boxes()[0].caption, "QzLayout");
    EXPECT_EQ(Boxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(Obj(rect).Bounds(), (LayoutRect{500, 500, 900, 800}));
    EXPECT_FALSE(Doc().modified);

    // Yes: every object of the page, 123 to the left.
    h_.services.boxes->QueueAnswer(MessageAnswer::Yes);
    h_.ui.moves.push_back(moveBy("-12.3", "0"));
    h_.controller.ToolMoveAllDataClick();
    // -12.3 mm is -123 tenths: 300 - 123 = 177, and 1300 - 123 = 1177.
    EXPECT_EQ(Obj(0).Bounds(), (LayoutRect{177, 400, 1177, 400}));
    EXPECT_EQ(Obj(rect).Bounds(), (LayoutRect{377, 500, 777, 800}));
    EXPECT_EQ(Obj(other).Bounds(), (LayoutRect{500, 500, 900, 800}));
    EXPECT_TRUE(Doc().modified);
}

TEST_F(DesignerCommandsTest, PaperSettingsFillFromTheHeaderAndStoreOnOk)
{
    LayoutHeader& header = Doc().header;
    header.leftMargin = 125;
    header.topMargin = -5;
    const std::string firstTitle(header.TitleText(0));
    h_.controller.TakeInvalidated();
    h_.ui.papers.push_back([](const PaperChoice& shown) {
        PaperChoice p = shown;
        p.paperType = 2;
        p.leftMargin = "12.34";
        p.topMargin = "7";
        p.titles = {"総括"_sj, "明細"_sj, "内訳"_sj, "代価"_sj};
        return std::optional<PaperChoice>(p);
    });
    h_.controller.SetPaperClick();
    ASSERT_TRUE(h_.ui.shownPaper.has_value());
    EXPECT_EQ(h_.ui.shownPaper->paperType, 0);
    // 125 and -5 are shown in millimetres, as "12.5" and "-0.5".
    EXPECT_EQ(h_.ui.shownPaper->leftMargin, "12.5");
    EXPECT_EQ(h_.ui.shownPaper->topMargin, "-0.5");
    EXPECT_EQ(h_.ui.shownPaper->titles[0], firstTitle);
    EXPECT_EQ(header.paperType, 2);
    // "12.34" is stored as 123 tenths, dropping the 0.04. "7" is stored as 70.
    EXPECT_EQ(header.leftMargin, 123);
    EXPECT_EQ(header.topMargin, 70);
    EXPECT_TRUE(Doc().modified);
    EXPECT_EQ(h_.controller.ShownPaper(), 2);
    EXPECT_EQ(h_.controller.Screen().pageOffsetX, 123);
    // The canvas grows to the A4 landscape page at the zoom.
    const auto invalidated = h_.controller.TakeInvalidated();
    EXPECT_NE(std::find(invalidated.begin(), invalidated.end(), sorvi::canvas::Rect{0, 0, 2970 / 2, 2100 / 2}),
              invalidated.end());
    // The size control sits 10 pixels inside the page's bottom-right corner.
    EXPECT_EQ(h_.controller.SizeControlPosition(), (sorvi::canvas::Point{2970 / 2 - 10, 2100 / 2 - 10}));

    // The titles at their places in the saved header.
    const std::filesystem::path path = folder_.Path() / "paper.qzLay";
    ASSERT_TRUE(h_.controller.SaveLayoutFile(path));
    const std::string bytes = sorvi::test::ReadWholeFile(path);
    ASSERT_GE(bytes.size(), LayoutHeader::Size);
    // The titles start 31 bytes apart, at 24, 55, 86 and 117. Each one reads back to a terminating
    // zero.
    EXPECT_EQ(std::string(bytes.c_str() + 24), "総括"_sj);
    EXPECT_EQ(std::string(bytes.c_str() + 55), "明細"_sj);
    EXPECT_EQ(std::string(bytes.c_str() + 86), "内訳"_sj);
    EXPECT_EQ(std::string(bytes.c_str() + 117), "代価"_sj);

    // Cancel changes nothing.
    Doc().modified = false;
    // With no answer queued, the dialog is cancelled.
    h_.controller.SetPaperClick();
    EXPECT_EQ(header.leftMargin, 123);
    EXPECT_FALSE(Doc().modified);
}

TEST_F(DesignerCommandsTest, PaperSettingsMarkTheLayoutChangedOnlyWhenOkChangesSomething)
{
    struct Case {
        const char* what;
        std::function<void(PaperChoice&)> edit;
        bool modified;
    };
    const Case cases[] = {
        {"OK as shown", [](PaperChoice&) {}, false},
        {"a margin typed as the same length", [](PaperChoice& p) { p.leftMargin = "12.50"; }, false},
        {"a paper the list does not hold", [](PaperChoice& p) { p.paperType = -1; }, false},
        {"another paper", [](PaperChoice& p) { p.paperType = 1; }, true},
        {"another left margin", [](PaperChoice& p) { p.leftMargin = "12.6"; }, true},
        {"another top margin", [](PaperChoice& p) { p.topMargin = "0"; }, true},
        {"another detail-summary title", [](PaperChoice& p) { p.titles[1] = "明細"_sj; }, true},
        {"a title emptied", [](PaperChoice& p) { p.titles[3].clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutHeader& header = Doc().header;
        header.paperType = 0;
        header.leftMargin = 125;
        header.topMargin = -5;
        header.SetTitle(1, "総括明細書"_sj);
        header.SetTitle(3, "代  価  表"_sj);
        Doc().modified = false;
        // c is captured by reference. SetPaperClick uses the answer within this same pass of the
        // loop.
        h_.ui.papers.push_back([&c](const PaperChoice& shown) {
            PaperChoice p = shown;
            c.edit(p);
            return std::optional<PaperChoice>(p);
        });
        h_.controller.SetPaperClick();
        EXPECT_EQ(Doc().modified, c.modified);
    }
    // A title of 30 bytes, the most the header holds, comes back whole.
    const std::string longest = "総括明細書総括明細書総括明細書"_sj;
    ASSERT_EQ(longest.size(), 30u);
    Doc().header.SetTitle(1, longest);
    Doc().modified = false;
    h_.ui.papers.push_back([](const PaperChoice& shown) { return std::optional<PaperChoice>(shown); });
    h_.controller.SetPaperClick();
    EXPECT_FALSE(Doc().modified);
    EXPECT_EQ(Doc().header.TitleText(1), longest);
}

// A B5-landscape printer at 600 dpi whose printable area starts 60 pixels
// in.
sorvi::canvas::DeviceMetrics B5At600()
{
    // The printable area is 5950 by 4180 pixels, offset 60 pixels from the paper's edge in each
    // direction.
    return {.horzRes = 5950,
            .vertRes = 4180,
            .physicalWidth = 6070,
            .physicalHeight = 4300,
            .physicalOffsetX = 60,
            .physicalOffsetY = 60,
            .logPixelsX = 600,
            .logPixelsY = 600};
}

class DesignerPrintTest : public DesignerCommandsTest {
protected:
    sorvi::test::FakePrintDevice printer_{B5At600()};

    // Points the scripted UI at the recording printer before each test.
    void SetUp() override { h_.ui.printer = &printer_; }

    // Queues an answer that picks "all pages" over whatever the dialog showed, then prints.
    void PrintAll()
    {
        h_.ui.printPages.push_back([](const PrintPagesChoice& shown) {
            PrintPagesChoice c = shown;
            c.allPages = true;
            return std::optional<PrintPagesChoice>(c);
        });
        h_.controller.FilePrintClick();
    }
};

TEST_F(DesignerPrintTest, AllPagesOfALayoutWithAnEmptyCoverPrintTheBreakdownAlone)
{
    Doc().header.paperType = A4Portrait;
    Doc().header.leftMargin = 100;
    Doc().currentPage = 1;
    int back = -1, front = -1;
    // Both objects go on page 1. The cover, page 0, stays empty.
    h_.Add(LayoutObjectKind::Rectangle, {100, 100, 500, 300}, &front);
    h_.Add(LayoutObjectKind::Line, {0, 50, 1000, 50}, &back);
    // A negative zOrder puts the line behind the rectangle.
    Obj(back).zOrder = -5;
    PrintAll();
    EXPECT_EQ(h_.ui.shownPrintPages, (PrintPagesChoice{1, 2, false, 2, 2}));
    EXPECT_EQ(printer_.PaperCode(), sorvi::canvas::kPaperA4);
    EXPECT_EQ(printer_.Orientation(), sorvi::canvas::kPortrait);
    EXPECT_EQ(printer_.documentTitle, "QzLayout");
    EXPECT_EQ(printer_.documents, 1);
    EXPECT_EQ(printer_.endedDocuments, 1);
    // Only one page is printed, because the empty cover is skipped.
    ASSERT_EQ(printer_.pages.size(), 1u);
    // The back line first, then the rectangle, each moved by the margin
    // less the printable area's offset: 100 - 60 / (600 / 254) = 74 (0.1 mm,
    // truncated), 174 pixels at 600 dpi.
    std::vector<std::string> shapes;
    // Collects lines by their x ends and rectangles by their top-left corner, in the order they
    // were painted.
    for (const sorvi::canvas::DisplayItem& item : printer_.pages[0]->Items()) {
        if (const auto* l = std::get_if<sorvi::canvas::LineItem>(&item))
            shapes.push_back("line " + std::to_string(l->from.x) + " " + std::to_string(l->to.x));
        if (const auto* r = std::get_if<sorvi::canvas::RectangleItem>(&item))
            shapes.push_back("rect " + std::to_string(r->rect.left) + " " + std::to_string(r->rect.top));
    }
    // The rectangle: 100 x 2.362 = 236 + 174; 100 + 0 (the top margin less
    // the offset, -25 truncated: -59 pixels).
    EXPECT_EQ(shapes, (std::vector<std::string>{"line 174 2536", "rect 410 177"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DesignerPrintTest, EmptyPagesPrintNothingAndAFailingPrinterSaysSo)
{
    PrintAll();
    // A layout with no objects opens no print job and shows no message.
    EXPECT_EQ(printer_.documents, 0);
    EXPECT_TRUE(Boxes().empty());

    // The cover chosen (the page shown) and printed as B5 landscape.
    h_.Add(LayoutObjectKind::Rectangle, {100, 100, 500, 300});
    h_.ui.printPages.push_back(KeepsAsShown<PrintPagesChoice>());
    h_.controller.FilePrintClick();
    EXPECT_EQ(printer_.PaperCode(), sorvi::canvas::kPaperB5);
    EXPECT_EQ(printer_.Orientation(), sorvi::canvas::kLandscape);
    EXPECT_EQ(printer_.documents, 1);

    // Cancel in the print dialog: nothing.
    h_.controller.FilePrintClick();
    EXPECT_EQ(printer_.documents, 1);

    const struct {
        const char* name;
        bool failMetrics;
        bool failDocument;
    } cases[] = {{"no metrics", true, false}, {"no document", false, true}};
    // Each failure case starts from a cleared message box list and an empty page list. The failure
    // flags are reset at the end, so the cases do not affect each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t dialogs = h_.ui.Count(CommandsCall::ChoosePrintPages);
        h_.services.boxes->Clear();
        printer_.failMetrics = c.failMetrics;
        printer_.failDocument = c.failDocument;
        printer_.pages.clear();
        PrintAll();
        EXPECT_TRUE(printer_.pages.empty());
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, "ﾌﾟﾘﾝﾀｰの情報が取得できません.\n処理を中止します."_sj);
        EXPECT_EQ(Boxes()[0].caption, "QzLayout");
        EXPECT_EQ(Boxes()[0].icon, MessageIcon::Warning);
        // Without metrics the print dialog is not shown.
        EXPECT_EQ(h_.ui.Count(CommandsCall::ChoosePrintPages), dialogs + (c.failMetrics ? 0u : 1u));
        // When the metrics fail, the queued print answer is never used. Clearing the queue stops
        // it from being taken by a later print.
        h_.ui.printPages.clear();
        printer_.failMetrics = false;
        printer_.failDocument = false;
    }
}

TEST_F(DesignerCommandsTest, TheDialogCommandsHaveTheirMenuRows)
{
    const struct {
        DesignerAction action;
        const char* caption;
        DesignerMenu menu;
    } rows[] = {
        {DesignerAction::FilePrint, "印刷(&P)..."_sj, DesignerMenu::File},
        {DesignerAction::About, "バージョン情報(&V)"_sj, DesignerMenu::Help},
        {DesignerAction::SetPaper, "用紙設定"_sj, DesignerMenu::Settings},
        {DesignerAction::InsertDataAutoArrange, "行データ自動整列"_sj, DesignerMenu::Tool},
        {DesignerAction::LineAutoArrange, "横罫線自動整列"_sj, DesignerMenu::Tool},
        {DesignerAction::MoveAllData, "全体の一括移動"_sj, DesignerMenu::Tool},
        {DesignerAction::InsertDataAutoArrangePopup, "自動整列"_sj, DesignerMenu::None},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_STREQ(Def(r.action).caption, r.caption);
        EXPECT_EQ(Def(r.action).menu, r.menu);
    }
    // places is a bit mask. Each flag puts the command on one toolbar or popup menu.
    EXPECT_NE(Def(DesignerAction::SetLineWidth).places & kPlaceToolBar1, 0);
    EXPECT_NE(Def(DesignerAction::FontColor).places & kPlaceToolBar3, 0);
    EXPECT_NE(Def(DesignerAction::LineAutoArrangePopup).places & kPlaceLinePopup, 0);

    // The table's rows run the commands: the width row opens the width
    // dialog, the about row the version dialog.
    RunDesignerAction(DesignerAction::SetLineWidth, h_.controller);
    RunDesignerAction(DesignerAction::About, h_.controller);
    EXPECT_EQ(h_.ui.Count(CommandsCall::ChooseLineWidth), 1u);
    EXPECT_EQ(h_.ui.Count(CommandsCall::ShowVersion), 1u);
}

} // namespace
