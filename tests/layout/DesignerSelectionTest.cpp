// Selecting an object: the handles, the location panel and its edits, the
// boxes and pop-up menu of the kind, the tools and the idle state.
#include "layout/designer-core/MmText.h"
#include "layout/model/InsertDataCatalogue.h"
#include "layout/model/PaperType.h"
#include "tests/layout/DesignerHarness.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using designer_test::DesignerHarness;
using sorvi::canvas::Rect;

namespace {

// The enumerators are the indices into HandleState's visible and rects arrays, in the order
// VisibleHandles walks them, so NW is 0 and SE is 7.
enum Handle { NW, N, NE, W, E, SW, S, SE };

// The visible handles and their rectangles.
std::vector<std::pair<int, Rect>> VisibleHandles(const HandleState& handles)
{
    // Keeps only the indices flagged visible, each paired with its rectangle and in index order,
    // so an expected list must name the handles in enum order.
    std::vector<std::pair<int, Rect>> shown;
    for (int i = 0; i < 8; ++i) {
        if (handles.visible[static_cast<std::size_t>(i)])
            shown.emplace_back(i, handles.rects[static_cast<std::size_t>(i)]);
    }
    return shown;
}

// Each handle is an 8-pixel square whose top-left corner is x, y; for example, HandleRect(496,
// 496) spans 496, 496 to 504, 504.
Rect HandleRect(int x, int y)
{
    return {x, y, x + 8, y + 8};
}

} // namespace

TEST(DesignerSelectionTest, HandlesSurroundTheRepaintRectangleOrSitOnTheLineEnds)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int rect = -1, across = -1, down = -1;
    h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &rect);
    h.Add(LayoutObjectKind::Line, {100, 300, 500, 300}, &across);
    h.Add(LayoutObjectKind::Line, {100, 100, 100, 500}, &down);

    // At 100 % one pixel is two layout units, so 1000 becomes 500 and the repaint rectangle
    // reaches 4 pixels beyond the object. The corner squares at 496 and 996 (1004 - 8) therefore
    // lie just inside that rectangle.
    ASSERT_TRUE(c.SelectObject(rect)); // repaint rectangle 496, 496, 1004, 1004 at 100 %
    EXPECT_EQ(VisibleHandles(c.Handles()), (std::vector<std::pair<int, Rect>>{{NW, HandleRect(496, 496)},
                                                                              {N, HandleRect(747, 496)},
                                                                              {NE, HandleRect(996, 496)},
                                                                              {W, HandleRect(496, 747)},
                                                                              {E, HandleRect(996, 747)},
                                                                              {SW, HandleRect(496, 996)},
                                                                              {S, HandleRect(747, 996)},
                                                                              {SE, HandleRect(996, 996)}}));
    // A horizontal line shows only the W and E handles, one at each end, rather than the eight of
    // a box.
    c.SelectObject(across); // 50, 150 to 250, 150 in pixels
    EXPECT_EQ(VisibleHandles(c.Handles()),
              (std::vector<std::pair<int, Rect>>{{W, HandleRect(46, 147)}, {E, HandleRect(246, 147)}}));
    // A vertical line shows only the N and S handles, at its top and bottom ends.
    c.SelectObject(down);
    EXPECT_EQ(VisibleHandles(c.Handles()),
              (std::vector<std::pair<int, Rect>>{{N, HandleRect(47, 46)}, {S, HandleRect(47, 246)}}));
    // A line given a width and a height keeps the two handles of a line.
    c.Document().Object(down)->right = 300;
    // ShowHandles recomputes the handles from the object as it now is, without selecting it again.
    // Widening the line to right 300 still yields two handles, with N among them.
    c.ShowHandles(down);
    EXPECT_EQ(VisibleHandles(c.Handles()).size(), 2u);
    EXPECT_TRUE(c.Handles().visible[N]);

    // An id of -1 is refused and clears every handle, so this is how the selection is dropped.
    EXPECT_FALSE(c.SelectObject(-1));
    EXPECT_TRUE(VisibleHandles(c.Handles()).empty());
}

TEST(DesignerSelectionTest, SwitchingThePageOrPaperDropsTheSelection)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int id = -1;
    h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &id);
    c.SelectObject(id);
    // Focus is moved away first, so the later check proves that the page switch hands the keyboard
    // back to the canvas.
    c.SetFocus(DesignerFocus::Elsewhere);
    // Empties the repaint queue, so that only what the switch itself queues is compared.
    c.TakeInvalidated();
    c.PageTypeChange(1);
    EXPECT_EQ(c.Selected(), -1);
    EXPECT_TRUE(VisibleHandles(c.Handles()).empty());
    EXPECT_EQ(c.PageIndex(), 1);
    EXPECT_EQ(c.Focus(), DesignerFocus::Canvas);
    // The switch queues a single repaint rectangle starting at the origin.
    EXPECT_EQ(c.TakeInvalidated(), (std::vector<Rect>{{0, 0, 1285, 910}}));
    c.SetPage(1); // the page shown: nothing happens
    EXPECT_TRUE(c.TakeInvalidated().empty());

    c.SetPage(0);
    c.SelectObject(id);
    // A paper change also drops the selection and moves the size control. Here A4 landscape at 100
    // % puts it at 1475, 1040, against 1275, 900 for the starting paper.
    c.SetPaper(A4Landscape);
    EXPECT_EQ(c.Selected(), -1);
    EXPECT_EQ(c.SizeControlPosition(), (sorvi::canvas::Point{1475, 1040}));
}

TEST(DesignerSelectionTest, TheBoxesAndPopUpFollowTheSelection)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int field = -1, text = -1, line = -1, picture = -1;
    EstimFormData& f = h.Add(LayoutObjectKind::InsertData, {100, 100, 400, 150}, &field);
    // Type 32 belongs to format group 3, which has six formats. That is why the field's boxes
    // below list six labels and the first one is FormatLabel(3, 0).
    f.SetInsertType(32);
    f.SetFormat(3);
    EstimFormData& t = h.Add(LayoutObjectKind::FreeString, {100, 200, 400, 250}, &text);
    // The size is stored in tenths, so 105 is shown as "10.5" in the size box.
    t.fontSize = 105;
    t.SetFontName("ＭＳ Ｐ明朝"_sj); // not offered by this screen
    h.Add(LayoutObjectKind::Line, {100, 300, 500, 300}, &line);
    h.Add(LayoutObjectKind::Bitmap, {100, 400, 200, 500}, &picture);

    // With nothing selected, the face and size boxes show the document's defaults.
    EXPECT_EQ(c.Boxes().faceText, "ＭＳ 明朝"_sj); // the default at start
    EXPECT_EQ(c.Boxes().sizeText, "10");
    EXPECT_EQ(c.Popup(), DesignerPopup::NoSelect);

    // An insert field fills the type box and the format box from its own type and format index.
    c.SelectObject(field);
    EXPECT_EQ(c.Boxes().faceIndex, 1);
    EXPECT_EQ(c.Boxes().insertType, 32);
    EXPECT_EQ(c.Boxes().formatIndex, 3);
    ASSERT_EQ(c.Boxes().formatLabels.size(), 6u);
    EXPECT_EQ(c.Boxes().formatLabels[0], InsertDataCatalogue::FormatLabel(3, 0));
    EXPECT_EQ(c.Popup(), DesignerPopup::SelectInsertData);

    // A face missing from the screen's list shows as index -1 with empty text. A free string
    // carries no insert type (0) and no format (-1).
    c.SelectObject(text);
    EXPECT_EQ(c.Boxes().faceIndex, -1);
    EXPECT_EQ(c.Boxes().faceText, "");
    EXPECT_EQ(c.Boxes().sizeText, "10.5");
    EXPECT_EQ(c.Boxes().insertType, 0);
    EXPECT_EQ(c.Boxes().formatIndex, -1);
    EXPECT_EQ(c.Popup(), DesignerPopup::StringSelect);

    // A line has no text, so the face and size boxes fall back to the defaults.
    c.SelectObject(line);
    EXPECT_EQ(c.Boxes().faceText, "ＭＳ 明朝"_sj);
    EXPECT_EQ(c.Boxes().sizeText, "10");
    EXPECT_EQ(c.Popup(), DesignerPopup::SelectLine);
    c.SelectObject(picture); // a picture keeps the menu it had
    EXPECT_EQ(c.Popup(), DesignerPopup::SelectLine);
    // Deselecting brings back the pop-up menu used when nothing is selected.
    c.SelectObject(-1);
    EXPECT_EQ(c.Popup(), DesignerPopup::NoSelect);
}

TEST(DesignerSelectionTest, TheDefaultFaceIsEmptyWhenTheScreenLacksIt)
{
    // The harness is given a face list that lacks the default face. The document's default face is
    // then emptied and the face box selects nothing.
    DesignerHarness h(std::vector<std::string>{"ＭＳ ゴシック"_sj});
    EXPECT_EQ(h.controller.Document().defaults.fontName, "");
    EXPECT_EQ(h.controller.Boxes().faceIndex, -1);
}

TEST(DesignerSelectionTest, TheLocationPanelShowsMillimetres)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    // One layout unit is a tenth of a millimetre, and negative values keep their sign: 125 gives
    // "12.5mm" and -5 gives "-0.5mm". A bare point leaves width, height and kind blank.
    c.ShowLocation(sorvi::canvas::Point{125, -5});
    EXPECT_EQ(c.Location().texts, (std::array<std::string, 4>{"12.5mm", "-0.5mm", "", ""}));
    EXPECT_EQ(c.Location().kind, "");
    // Called with no point, it blanks all four texts.
    c.ShowLocation();
    EXPECT_EQ(c.Location().texts, (std::array<std::string, 4>{"", "", "", ""}));

    int id = -1;
    h.Add(LayoutObjectKind::RoundRect, {300, 205, 500, 400}, &id);
    // Selecting fills in the kind name and all four fields. Left 300 gives 30mm and top 205 gives
    // 20.5mm; width 500 - 300 = 200 gives 20mm and height 400 - 205 = 195 gives 19.5mm.
    c.SelectObject(id);
    EXPECT_EQ(c.Location().kind, "丸角矩形"_sj);
    EXPECT_EQ(c.Location().texts, (std::array<std::string, 4>{"30mm", "20.5mm", "20mm", "19.5mm"}));
}

TEST(DesignerSelectionTest, LocationEditsMoveAndSizeTheSelection)
{
    // Traced cases: "5" on W reads as millimetres, giving width 50 and right 350. "-5mm" turns the
    // object round so that its right edge sits at the old left edge, 300. "abc" gives height zero,
    // so bottom equals top. A value past the paper or negative on X is dropped.
    struct Case {
        LocationField field;
        const char* text;
        LayoutRect expected;
        bool changed;
    };
    // The object lies at 300, 200 to 500, 400.
    const Case cases[] = {
        {LocationField::X, "12.5mm", {125, 200, 325, 400}, true},
        {LocationField::X, "400", {300, 200, 500, 400}, false}, // beyond 300 mm: ignored
        {LocationField::X, "-1", {300, 200, 500, 400}, false},
        {LocationField::Y, "0", {300, 0, 500, 200}, true},
        {LocationField::W, "5", {300, 200, 350, 400}, true},
        {LocationField::W, "-5mm", {249, 200, 300, 400}, true}, // turned round: left < right again
        {LocationField::W, "-31", {300, 200, 500, 400}, false}, // would reach left of the paper
        {LocationField::H, "-10.5", {300, 94, 500, 200}, true},
        {LocationField::H, "abc", {300, 200, 500, 200}, true},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh harness, so the edits never stack on one another.
        DesignerHarness h;
        DesignerController& c = h.controller;
        const int id = h.AddSelected(LayoutObjectKind::Rectangle, {300, 200, 500, 400});
        c.TakeInvalidated();
        // Enter in an edit that was not changed applies nothing.
        c.EditObjectLocationKeyPress(k.field, kEnterKey);
        EXPECT_TRUE(c.TakeInvalidated().empty());
        c.SetLocationText(k.field, k.text);
        // An ordinary key only types; the bounds stay as they were until Enter.
        c.EditObjectLocationKeyPress(k.field, 'a');
        EXPECT_EQ(c.Document().Object(id)->Bounds().left, 300);
        c.EditObjectLocationKeyPress(k.field, kEnterKey);

        const EstimFormData& o = *c.Document().Object(id);
        const LayoutRect r = o.Bounds();
        EXPECT_EQ((std::array<std::int32_t, 4>{r.left, r.top, r.right, r.bottom}),
                  (std::array<std::int32_t, 4>{k.expected.left, k.expected.top, k.expected.right, k.expected.bottom}))
            << k.text;
        EXPECT_EQ(c.Document().modified, k.changed) << k.text;
        // An accepted edit queues two repaint rectangles; a rejected one queues none.
        EXPECT_EQ(c.TakeInvalidated().size(), k.changed ? 2u : 0u) << k.text;
        // Enter clears the field's modified flag whether or not the value was taken.
        EXPECT_FALSE(c.Location().modified[static_cast<std::size_t>(k.field)]);
        // The panel shows the object as it now is.
        EXPECT_EQ(c.Location().texts[0], TenthsToMmText(r.left) + "mm") << k.text;
        // The harness's boxes service records nothing, even for rejected text.
        EXPECT_EQ(h.services.boxes->Count(), 0u);
        // Turned round, it is still hit at its edges.
        EXPECT_EQ(c.ObjectAt(r.left, r.top + 1), id) << k.text;
    }
}

TEST(DesignerSelectionTest, ToolsShowTheirCursorAndANewToolDeselects)
{
    struct Case {
        int tool;
        DesignerCursor cursor;
        bool selectMode;
    };
    // The rectangle and round-rectangle tools share the line tool's cursor. Only the select tool
    // keeps the selection; every other tool drops it to -1.
    const Case cases[] = {
        {kSelectTool, DesignerCursor::Default, true},      {kFreeStringTool, DesignerCursor::StringTool, false},
        {kLineTool, DesignerCursor::LineTool, false},      {kRectangleTool, DesignerCursor::LineTool, false},
        {kRoundRectTool, DesignerCursor::LineTool, false}, {kInsertDataTool, DesignerCursor::InsertDataTool, false},
    };
    for (const Case& k : cases) {
        DesignerHarness h;
        DesignerController& c = h.controller;
        const int id = h.AddSelected(LayoutObjectKind::Rectangle, {300, 200, 500, 400});
        c.SelectTool(k.tool);
        EXPECT_EQ(c.CurrentTool(), k.tool);
        EXPECT_EQ(c.Idle().currentTool, k.tool);
        EXPECT_EQ(c.Cursor(), k.cursor);
        EXPECT_EQ(c.SelectMode(), k.selectMode);
        EXPECT_EQ(c.Selected(), k.tool == kSelectTool ? id : -1);
    }
}

TEST(DesignerSelectionTest, TheInsertDataToolOpensTheTypeListWhileTheDefaultTypeIsNone)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    using Call = ScriptedDesignerUi::CallKind;
    // Choosing the insert-data tool while the default insert type is 0 drops down the type list
    // once.
    c.SelectTool(kInsertDataTool);
    EXPECT_EQ(h.ui.Count(Call::DropDownInsertTypeBox), 1u);
    c.SelectTool(kInsertDataTool); // chosen again: not newly
    EXPECT_EQ(h.ui.Count(Call::DropDownInsertTypeBox), 1u);
    c.SelectTool(kSelectTool);
    // With a default type set, choosing the tool anew no longer opens the list, so the count stays
    // at one.
    c.Document().defaults.insertType = 32;
    c.SelectTool(kInsertDataTool);
    EXPECT_EQ(h.ui.Count(Call::DropDownInsertTypeBox), 1u);
}

TEST(DesignerSelectionTest, IdleStateFollowsTheModifiedFlagTheSelectionAndTheAlignment)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int text = -1, rect = -1;
    h.Add(LayoutObjectKind::FreeString, {100, 100, 400, 150}, &text).alignment = 2;
    h.Add(LayoutObjectKind::Rectangle, {300, 200, 500, 400}, &rect).alignment = 1;
    // The default alignment differs from both objects' values, so each check shows which source
    // the idle state read.
    c.Document().defaults.alignment = 0;

    // With nothing selected and no edits: save, cut and front/back are off, and setting the
    // default font is on.
    DesignerIdleState idle = c.Idle();
    EXPECT_FALSE(idle.saveEnabled);
    EXPECT_FALSE(idle.cutEnabled);
    EXPECT_FALSE(idle.frontBackEnabled);
    EXPECT_TRUE(idle.setDefaultFontEnabled);
    EXPECT_EQ(idle.alignment, 0);

    // A selected text enables cut and front/back, disables setting the default font, and reports
    // its own alignment of 2.
    c.SelectObject(text);
    idle = c.Idle();
    EXPECT_TRUE(idle.cutEnabled);
    EXPECT_TRUE(idle.frontBackEnabled);
    EXPECT_FALSE(idle.setDefaultFontEnabled);
    EXPECT_EQ(idle.alignment, 2);
    c.SelectObject(rect); // no text: the default
    EXPECT_EQ(c.Idle().alignment, 0);

    // Moving the selected object through the X field marks the document modified, and that enables
    // save.
    c.SetLocationText(LocationField::X, "10");
    c.EditObjectLocationKeyPress(LocationField::X, kEnterKey);
    EXPECT_TRUE(c.Idle().saveEnabled);
    const sorvi::test::TempFolder folder("designer-idle");
    // Saving into a folder that does not exist fails.
    EXPECT_FALSE(c.SaveLayoutFile(folder / "missing" / "a.qzLay"));
    EXPECT_TRUE(c.Idle().saveEnabled); // a failed save leaves it modified
    // A successful save clears the modified flag, so save turns off again.
    EXPECT_TRUE(c.SaveLayoutFile(folder / "a.qzLay"));
    EXPECT_FALSE(c.Idle().saveEnabled);
}

TEST(DesignerSelectionTest, ClosedListsSetTheirBoxAndGiveTheKeyboardToTheCanvas)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    struct Case {
        DesignerController::Combo combo;
        int chosen;
    };
    for (const Case& k : {Case{DesignerController::Combo::Face, 0}, Case{DesignerController::Combo::Size, 3},
                          Case{DesignerController::Combo::Size, -1}}) {
        // Focus is moved away before each case, so each ComboBoxExit has to return it to the
        // canvas. That includes a closed list with nothing chosen (-1).
        c.SetFocus(DesignerFocus::Elsewhere);
        c.ComboBoxExit(k.combo, k.chosen);
        EXPECT_EQ(c.Focus(), DesignerFocus::Canvas);
    }
    // Face entry 0 of the harness's list is shown with index 0. Size entry 3 set "12", and the
    // later -1 left it there.
    EXPECT_EQ(c.Boxes().faceText, "ＭＳ ゴシック"_sj);
    EXPECT_EQ(c.Boxes().faceIndex, 0);
    EXPECT_EQ(c.Boxes().sizeText, "12");
}

TEST(DesignerSelectionTest, MouseMovesMarkTheRulersAndShowThePoint)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    // Before any mouse move, the marks are at -1, -1.
    EXPECT_EQ(c.RulerMarks(), (sorvi::canvas::Point{-1, -1}));
    c.ZoomClick(1); // 66 %
    // The ruler marks keep the pixel position as given. The location panel converts it at three
    // units per pixel at 66 %: 30 pixels give 90 units, shown as 9mm, and 45 give 13.5mm.
    c.CanvasMouseMove(30, 45);
    EXPECT_EQ(c.RulerMarks(), (sorvi::canvas::Point{30, 45}));
    EXPECT_EQ(c.Location().texts[0], "9mm");
    EXPECT_EQ(c.Location().texts[1], "13.5mm");
    // A move on its own starts no drag.
    EXPECT_FALSE(c.IsDragging());
}
