// The designer's in-place text editor, cut and the layout saved after a
// scripted session, read back with the layout model.
#include "layout/model/LayoutFile.h"
#include "layout/model/PaperType.h"
#include "tests/layout/DesignerHarness.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using designer_test::DesignerHarness;
using sorvi::canvas::Point;
using sorvi::canvas::Rect;
using Kind = ScriptedDesignerUi::CallKind;

namespace {

// Orders an object's edges as left, top, right, bottom, so a whole box is checked in one
// expectation. The values stay in the layout's 0.1 mm units.
std::array<std::int32_t, 4> Edges(const EstimFormData& o)
{
    return {o.left, o.top, o.right, o.bottom};
}

// The free-string tool clicked at a canvas pixel: the editor opens on the
// new string.
void NewFreeString(DesignerHarness& h, Point at)
{
    // The tool must be selected first: a press and release at one point with no moves between only
    // creates a string while this tool is current. Afterwards the controller is back at the select
    // tool, as the first test checks.
    h.controller.SelectTool(kFreeStringTool);
    h.Drag(at, {}, at);
}

// The live objects of a layout file in file order.
std::vector<EstimFormData> ReadBack(const std::filesystem::path& path)
{
    // The header is read but not checked; only the objects are returned.
    LayoutHeader header;
    LayoutObjectStore store;
    EXPECT_TRUE(ReadLayoutFile(path, header, store).ok);
    std::vector<EstimFormData> objects;
    // Removed objects keep their slot with live set to 0, so they are skipped. The result follows
    // slot order, which the tests below rely on when they index it.
    for (int id = 0; id < store.Count; ++id) {
        if (store.Item(id)->live != 0)
            objects.push_back(*store.Item(id));
    }
    return objects;
}

// A 10-point text at 100 %: 17 pixels high and 8.5 pixels a byte on the
// recording canvas; fitted with a tenth to spare, in 0.1 mm.
std::int32_t FittedWidth(std::size_t bytes)
{
    // The byte count times 17 is halved with integer division, so an odd count loses half a pixel.
    // It is then doubled into 0.1 mm, since one pixel at 100 % is two units (the click at 200, 50
    // is stored at 400, 100), grown by 10 % and truncated. For 4 bytes: 68 / 2 * 2 = 68, times 1.1
    // is 74.8, so 74. For 13 bytes: 221 / 2 = 110, doubled 220, times 1.1 gives 242.
    return static_cast<std::int32_t>(static_cast<std::int32_t>(bytes) * 17 / 2 * 2 * 1.1);
}
// The height follows the same rule: 17 pixels are 34 units, times 1.1 is 37.4, truncated to 37.
constexpr std::int32_t kFittedHeight = 37;

} // namespace

TEST(DesignerEditorTest, TheFreeStringToolOpensTheEditorAndEnterStoresTheFittedText)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    // The clock is set before the string opens, because the editor's 500 ms guard counts from the
    // moment it opens.
    h.ui.SetTime(1000);
    NewFreeString(h, {200, 50});

    // After the string is placed the controller is back at the select tool, so the next click
    // selects rather than creates.
    EXPECT_EQ(c.CurrentTool(), kSelectTool);
    EXPECT_TRUE(c.SelectMode());
    const InPlaceEditor& e = c.Editor();
    ASSERT_TRUE(e.visible);
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(c.Focus(), DesignerFocus::Editor);
    // At the string's top-left, reaching the paper's right edge less 2 pixels
    // (B5 landscape at 100 %: 1285), as high as the font and 2 pixels.
    EXPECT_EQ(e.rect, (Rect{200, 50, 1283, 69}));
    EXPECT_EQ(e.font.pixelHeight, 17);
    EXPECT_EQ(e.font.face, "ＭＳ 明朝"_sj);
    // The new string has its slot before any text is entered, yet the document is not marked
    // modified until Enter stores text.
    ASSERT_EQ(c.Document().SlotCount(), 1);
    EXPECT_FALSE(c.Document().modified);

    // true means the text was taken whole; the byte-limit test below shows false when the text is
    // shortened.
    EXPECT_TRUE(c.EditorTextChanged("見積"_sj));
    c.EditKeyPress(kEnterKey);
    EXPECT_FALSE(e.visible);
    const EstimFormData& o = *c.Document().Object(0);
    // The stored text is compared as raw bytes, the form in which the layout keeps it.
    EXPECT_EQ(o.Text(), "\x8C\xA9\x90\xCF");
    // The click at 200, 50 is stored doubled at 400, 100. Width and height come from the fitted
    // text, not from the editor's wider box.
    EXPECT_EQ(Edges(o), (std::array<std::int32_t, 4>{400, 100, 400 + FittedWidth(4), 100 + kFittedHeight}));
    EXPECT_EQ(o.kind, LayoutObjectKind::FreeString);
    EXPECT_TRUE(c.Document().modified);
    // Committing closes the input method once and leaves nothing selected.
    EXPECT_EQ(h.ui.Count(Kind::CloseInputMethod), 1u);
    EXPECT_EQ(c.Selected(), -1);
}

TEST(DesignerEditorTest, AMouseDownCommitsOnlyMoreThan500MsAfterOpening)
{
    struct Case {
        std::uint64_t after;
        bool committed;
    };
    // The editor opens at 10000, and the mouse-down lands 499, 500 or 501 ms later. Only 501,
    // strictly more than 500, commits, so a click right after opening cannot close the editor.
    for (const Case k : {Case{499, false}, Case{500, false}, Case{501, true}}) {
        DesignerHarness h;
        DesignerController& c = h.controller;
        h.ui.SetTime(10000);
        NewFreeString(h, {200, 50});
        c.EditorTextChanged("AB");
        h.ui.SetTime(10000 + k.after);
        h.Drag({600, 600}, {}, {600, 600}); // on nothing
        EXPECT_EQ(c.Editor().visible, !k.committed) << k.after;
        // When nothing is committed, the new string keeps its empty text while the editor stays
        // open.
        EXPECT_EQ(c.Document().Object(0)->Text(), k.committed ? "AB" : "") << k.after;
    }
}

TEST(DesignerEditorTest, TheEditorTakes99BytesAndNeverSplitsACharacter)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    NewFreeString(h, {10, 10});
    const std::string ascii99(99, 'a');
    // 99 ASCII bytes are the limit, and they are taken whole.
    EXPECT_TRUE(c.EditorTextChanged(ascii99));
    EXPECT_EQ(c.Editor().text, ascii99);
    // A 100th byte is refused: the call returns false and the editor keeps the previous 99 bytes.
    EXPECT_FALSE(c.EditorTextChanged(ascii99 + "b"));
    EXPECT_EQ(c.Editor().text, ascii99);
    const std::string ascii98(98, 'a');
    // 98 bytes plus a two-byte Shift JIS character make 100. Cutting at 99 would split the
    // character, so it is dropped whole and the editor keeps 98 bytes.
    EXPECT_FALSE(c.EditorTextChanged(ascii98 + "見"_sj));
    EXPECT_EQ(c.Editor().text, ascii98);
    c.EditKeyPress(kEnterKey);
    EXPECT_EQ(c.Document().Object(0)->Text(), ascii98);
}

TEST(DesignerEditorTest, TheEditorCommitsToTheObjectItOpenedOn)
{
    // Another object selected, the page switched, another tool or a save
    // while the editor is open: the text goes to the new string, no other.
    enum class Change { SelectOther, Page, Tool, Save };
    for (const Change change : {Change::SelectOther, Change::Page, Change::Tool, Change::Save}) {
        DesignerHarness h;
        DesignerController& c = h.controller;
        const sorvi::test::TempFolder folder("designer-target");
        int other = -1;
        h.Add(LayoutObjectKind::FreeString, {1000, 1000, 1400, 1100}, &other).SetText("other");
        h.ui.SetTime(0);
        NewFreeString(h, {200, 50});
        // The harness object took id 0, so the string opened by the tool is id 1.
        const int made = 1;
        c.EditorTextChanged("見積"_sj);
        h.ui.SetTime(100); // within the editor's first 500 ms
        // Each change happens inside the 500 ms guard, so the commit checked below must come from
        // the change itself, not from a late mouse-down.
        switch (change) {
        // Pixel 600, 525 doubled is 1200, 1050, which lies inside the other string's box of
        // 1000..1400 by 1000..1100.
        case Change::SelectOther: h.Drag({600, 525}, {}, {600, 525}); break;
        case Change::Page: c.PageTypeChange(1); break;
        case Change::Tool: c.SelectTool(kLineTool); break;
        case Change::Save: EXPECT_TRUE(c.SaveLayoutFile(folder / "a.qzLay")); break;
        }
        EXPECT_FALSE(c.Editor().visible) << static_cast<int>(change);
        EXPECT_EQ(c.Document().Object(made)->Text(), "見積"_sj) << static_cast<int>(change);
        EXPECT_EQ(c.Document().Object(other)->Text(), "other") << static_cast<int>(change);
        // Whichever path commits it, the string is fitted the same way as with Enter.
        EXPECT_EQ(c.Document().Object(made)->right, 400 + FittedWidth(4));
        if (change == Change::SelectOther) {
            EXPECT_EQ(c.Selected(), other);
        }
        if (change == Change::Save) {
            // The harness object is written first, so the new string is second in the file.
            const auto saved = ReadBack(folder / "a.qzLay");
            ASSERT_EQ(saved.size(), 2u);
            EXPECT_EQ(saved[1].Text(), "見積"_sj);
        }
    }
}

TEST(DesignerEditorTest, ANewFreeStringLeftEmptyIsRemovedAnEditedOneStays)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    const sorvi::test::TempFolder folder("designer-empty");
    int kept = -1;
    h.Add(LayoutObjectKind::FreeString, {1000, 1000, 1400, 1100}, &kept).SetText("kept");
    NewFreeString(h, {200, 50});
    // Enter on a new string with no text removes it. The slot still counts but is no longer live,
    // and nothing is found at its position.
    c.EditKeyPress(kEnterKey);
    EXPECT_EQ(c.Document().SlotCount(), 2);
    EXPECT_EQ(c.Document().Object(1)->live, 0);
    EXPECT_EQ(c.ObjectAt(400, 100), -1);

    // An existing text edited to empty stays, with its box.
    c.CanvasMouseDown(MouseButton::Left, 600, 525);
    c.CanvasMouseUp(600, 525);
    ASSERT_EQ(c.Selected(), kept);
    // Client size and scroll position are set before the double click opens the editor. The
    // expected box's left, top and bottom are the object's 1000, 1000 and 1100 halved.
    c.SetClientSize(800, 600);
    c.SetScrollPosition({300, 0});
    c.CanvasDblClick();
    ASSERT_TRUE(c.Editor().visible);
    EXPECT_EQ(c.Editor().text, "kept");
    EXPECT_EQ(c.Editor().rect, (Rect{500, 500, 1080, 550}));
    // Unlike a new string, an existing one emptied in the editor stays live, keeps its box and is
    // written to the file.
    c.EditorTextChanged("");
    c.EditKeyPress(kEnterKey);
    const EstimFormData& o = *c.Document().Object(kept);
    EXPECT_EQ(o.live, 1);
    EXPECT_EQ(o.Text(), "");
    EXPECT_EQ(Edges(o), (std::array<std::int32_t, 4>{1000, 1000, 1400, 1100}));

    EXPECT_TRUE(c.SaveLayoutFile(folder / "a.qzLay"));
    const auto saved = ReadBack(folder / "a.qzLay");
    // Only the kept string is written; the removed new string leaves no record.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(Edges(saved[0]), (std::array<std::int32_t, 4>{1000, 1000, 1400, 1100}));
}

TEST(DesignerEditorTest, ADoubleClickEditsFreeStringsAndFieldsWithoutType)
{
    struct Case {
        LayoutObjectKind kind;
        std::int32_t type;
        bool opens;
    };
    // An insert field of type 24 is not edited in place, while one of type 0 is. A rectangle is
    // not edited either.
    const Case cases[] = {{LayoutObjectKind::InsertData, 24, false},
                          {LayoutObjectKind::InsertData, 0, true},
                          {LayoutObjectKind::FreeString, 0, true},
                          {LayoutObjectKind::Rectangle, 0, false}};
    for (const Case& k : cases) {
        DesignerHarness h;
        DesignerController& c = h.controller;
        int id = -1;
        EstimFormData& o = h.Add(k.kind, {1000, 1000, 1400, 1100}, &id);
        o.paint = 1;
        // Only insert fields get a type. Other kinds get text only where HasText allows it, which
        // leaves the rectangle without.
        if (k.kind == LayoutObjectKind::InsertData)
            o.SetInsertType(k.type);
        else if (o.HasText())
            o.SetText("text");
        // The text is copied before the double click so the editor's opening text can be compared
        // with it.
        const std::string text(o.Text());
        // A press and release at 600, 525 selects the object; the double click then acts on that
        // selection.
        h.Drag({600, 525}, {}, {600, 525});
        ASSERT_EQ(c.Selected(), id);
        c.CanvasDblClick();
        EXPECT_EQ(c.Editor().visible, k.opens) << k.type;
        if (k.opens) {
            EXPECT_EQ(c.Editor().text, text);
            EXPECT_EQ(c.Focus(), DesignerFocus::Editor);
        }
    }
    // Only the selected object is edited.
    DesignerHarness h;
    int id = -1;
    h.Add(LayoutObjectKind::FreeString, {1000, 1000, 1400, 1100}, &id);
    h.Drag({600, 525}, {}, {600, 525});
    // With the selection cleared, the double click has nothing to edit, even though the string is
    // under the pointer.
    h.controller.SelectObject(-1);
    h.controller.CanvasDblClick();
    EXPECT_FALSE(h.controller.Editor().visible);
}

TEST(DesignerEditorTest, DeleteCutsTheSelectionWhileTheCanvasHasTheKeyboard)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    const sorvi::test::TempFolder folder("designer-cut");
    int cut = -1, kept = -1;
    h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &cut).paint = 1;
    h.Add(LayoutObjectKind::Line, {100, 100, 100, 500}, &kept);
    c.SelectObject(cut);
    // While the keyboard is elsewhere, Delete on the main form leaves the object in place.
    c.SetFocus(DesignerFocus::Elsewhere);
    c.MainFormKeyDown(kDeleteKey);
    EXPECT_EQ(c.Document().Object(cut)->live, 1);

    c.FocusCanvas();
    // Pending redraw areas are drained here, so the next read holds only what the cut invalidated.
    c.TakeInvalidated();
    c.MainFormKeyDown(kDeleteKey);
    EXPECT_EQ(c.Document().Object(cut)->live, 0);
    // The cut object's slot is kept and marked not live, so the slot count stays 2.
    EXPECT_EQ(c.Document().SlotCount(), 2);
    EXPECT_EQ(c.Selected(), -1);
    EXPECT_FALSE(c.Handles().visible[0]);
    EXPECT_TRUE(c.Document().modified);
    // The rectangle's 1000..2000 become pixels 500..1000, and the invalidated area is grown by 4
    // pixels on each side.
    EXPECT_EQ(c.TakeInvalidated(), (std::vector<Rect>{{496, 496, 1004, 1004}}));
    EXPECT_EQ(c.ObjectAt(1500, 1500), -1);
    // With nothing selected, the cut command is disabled at idle.
    EXPECT_FALSE(c.Idle().cutEnabled);

    c.SelectTool(kRectangleTool);
    // A click without a move draws a zero-size rectangle at 50, 50, stored as 100, 100.
    h.Drag({50, 50}, {}, {50, 50});
    // The cut slot 1 is not reused; the new rectangle takes id 2.
    EXPECT_EQ(c.Document().SlotCount(), 3); // the next id
    EXPECT_TRUE(c.SaveLayoutFile(folder / "a.qzLay"));
    const auto saved = ReadBack(folder / "a.qzLay");
    ASSERT_EQ(saved.size(), 2u);
    // Objects are written in slot order without the cut one: the line, then the new rectangle.
    EXPECT_EQ(saved[0].kind, LayoutObjectKind::Line);
    EXPECT_EQ(saved[1].kind, LayoutObjectKind::Rectangle);
    EXPECT_EQ(Edges(saved[1]), (std::array<std::int32_t, 4>{100, 100, 100, 100}));
}

TEST(DesignerEditorTest, ANewObjectAfterOpeningThirtyLiesAboveThemAndIsWrittenLast)
{
    const sorvi::test::TempFolder folder("designer-thirty");
    {
        LayoutDocument thirty;
        thirty.header.paperType = A4Portrait;
        // Each object gets its own 5-unit-wide box at x = 10 i on the top edge, so the file holds
        // 30 live objects.
        for (int i = 0; i < 30; ++i)
            thirty.Object(thirty.NewObject())->SetBounds({10 * i, 0, 10 * i + 5, 0});
        // The file is saved through the model alone, and the document leaves scope before the
        // designer opens the file.
        ASSERT_TRUE(thirty.SaveLayoutFile(folder / "thirty.qzLay"));
    }
    DesignerHarness h;
    DesignerController& c = h.controller;
    ASSERT_TRUE(c.LoadLayoutFile(folder / "thirty.qzLay"));
    EXPECT_EQ(c.ShownPaper(), A4Portrait);
    EXPECT_EQ(c.SizeControlPosition(), (Point{1040, 1475}));
    c.SelectTool(kRectangleTool);
    // A drag from 500, 500 through 520, 530, released there, gives a rectangle stored doubled as
    // 1000, 1000 to 1040, 1060.
    h.Drag({500, 500}, {{520, 530}}, {520, 530});
    ASSERT_EQ(c.Document().SlotCount(), 32); // 30, the slot of the end, the new one
    // Z order 30 puts the new object above the 30 loaded ones, which are numbered from 0.
    EXPECT_EQ(c.Document().Object(31)->zOrder, 30);
    EXPECT_TRUE(c.SaveLayoutFile(folder / "thirty.qzLay"));
    const auto saved = ReadBack(folder / "thirty.qzLay");
    // The end slot is not written, so the 30 loaded objects and the one drawn come back, the new
    // one last.
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(Edges(saved[30]), (std::array<std::int32_t, 4>{1000, 1000, 1040, 1060}));
}

TEST(DesignerEditorTest, AScriptedSessionIsSavedAndReadBackAsDrawn)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    const sorvi::test::TempFolder folder("designer-session");
    // The default line width set here is given to each object drawn afterwards; every expected
    // entry below shows 2.
    c.Document().defaults.lineWidthIndex = 2;
    c.SelectTool(kRectangleTool);
    // 10, 10 to 60, 40 becomes 20, 20 to 120, 80. The move in between does not change the result.
    h.Drag({10, 10}, {{40, 30}}, {60, 40});
    c.SelectTool(kLineTool);
    // The release is 4 pixels right of the press, yet the line is saved with left and right both
    // at 200, so it comes out vertical.
    h.Drag({100, 100}, {{105, 150}}, {104, 200});
    NewFreeString(h, {200, 50});
    c.EditorTextChanged("見積"_sj);
    c.EditKeyPress(kEnterKey);
    // The defaults set here decide the new field's type and format. Its text becomes the sample
    // below, and its box is fitted to the sample's 13 bytes like typed text.
    c.Document().defaults.insertType = 34;
    c.Document().defaults.formatIndex = 0;
    c.SelectTool(kInsertDataTool);
    h.Drag({300, 300}, {}, {300, 300});
    // Save is enabled while there are unsaved changes and disabled once the file is written.
    EXPECT_TRUE(c.Idle().saveEnabled);
    ASSERT_TRUE(c.SaveLayoutFile(folder / "session.qzLay"));
    EXPECT_FALSE(c.Idle().saveEnabled);

    const auto saved = ReadBack(folder / "session.qzLay");
    ASSERT_EQ(saved.size(), 4u);
    struct Expected {
        LayoutObjectKind kind;
        std::array<std::int32_t, 4> edges;
        std::int32_t type, format, alignment, lineWidth, fontSize;
        std::string text, face;
    };
    const std::string sample = "9,999,999,999";
    // The rectangle and the line carry format -1 and no font. Both text objects have font size 100
    // and the same face, and only the insert field has alignment 2.
    const Expected expected[] = {
        {LayoutObjectKind::Rectangle, {20, 20, 120, 80}, 0, -1, 0, 2, 0, "", ""},
        {LayoutObjectKind::Line, {200, 200, 200, 400}, 0, -1, 0, 2, 0, "", ""},
        {LayoutObjectKind::FreeString,
         {400, 100, 400 + FittedWidth(4), 100 + kFittedHeight},
         0,
         0,
         0,
         2,
         100,
         "見積"_sj,
         "ＭＳ 明朝"_sj},
        {LayoutObjectKind::InsertData,
         {600, 600, 600 + FittedWidth(sample.size()), 600 + kFittedHeight},
         34,
         0,
         2,
         2,
         100,
         sample,
         "ＭＳ 明朝"_sj},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const EstimFormData& o = saved[i];
        const Expected& e = expected[i];
        EXPECT_EQ(o.kind, e.kind) << i;
        // Z order follows the drawing order and equals the position in the file; every object is
        // on page 0.
        EXPECT_EQ(o.zOrder, static_cast<std::int32_t>(i));
        EXPECT_EQ(o.page, 0);
        EXPECT_EQ(Edges(o), e.edges) << i;
        EXPECT_EQ(o.insertType, e.type) << i;
        EXPECT_EQ(o.formatIndex, e.format) << i;
        EXPECT_EQ(o.alignment, e.alignment) << i;
        EXPECT_EQ(o.lineWidthIndex, e.lineWidth) << i;
        EXPECT_EQ(o.fontSize, e.fontSize) << i;
        EXPECT_EQ(o.Text(), e.text) << i;
        EXPECT_EQ(o.FontName(), e.face) << i;
    }
}

// What is drawn new is written as it reads back: saved, opened and saved
// again without a change, every byte stays, for each kind of object and
// for fields of types with and without formats.
TEST(DesignerEditorTest, ObjectsDrawnNewKeepEveryByteWhenOpenedAndSavedAgain)
{
    const sorvi::test::TempFolder folder("designer-resave");
    DesignerHarness h;
    DesignerController& c = h.controller;
    c.SelectTool(kRectangleTool);
    h.Drag({10, 10}, {{40, 30}}, {60, 40});
    c.SelectTool(kLineTool);
    h.Drag({100, 100}, {{105, 150}}, {104, 200});
    c.SelectTool(kRoundRectTool);
    h.Drag({150, 10}, {{180, 30}}, {200, 60});
    NewFreeString(h, {200, 50});
    c.EditorTextChanged("見積"_sj);
    c.EditKeyPress(kEnterKey);
    c.SelectTool(kInsertDataTool);
    // A type with formats, and types without: the project name and the
    // person in charge (given a format while it had the amount's type).
    for (const auto& [type, format] : {std::pair{34, 1}, std::pair{14, 0}, std::pair{24, 2}}) {
        c.Document().defaults.insertType = type;
        c.Document().defaults.formatIndex = format;
        h.Drag({300, 300 + 20 * type}, {}, {300, 300 + 20 * type});
    }
    const std::filesystem::path first = folder / "first.qzLay";
    ASSERT_TRUE(c.SaveLayoutFile(first));

    // A fresh harness loads the file, so nothing from the drawing session carries into the second
    // save.
    DesignerHarness again;
    ASSERT_TRUE(again.controller.LoadLayoutFile(first));
    // The document must report that the whole file was read before the second save writes it.
    ASSERT_TRUE(again.controller.Document().ReadWholeFile());
    const std::filesystem::path second = folder / "second.qzLay";
    ASSERT_TRUE(again.controller.SaveLayoutFile(second));
    const std::string a = sorvi::test::ReadWholeFile(first);
    const std::string b = sorvi::test::ReadWholeFile(second);
    // Equal sizes are asserted first, so the byte comparison cannot run past the end of b.
    ASSERT_EQ(a.size(), b.size());
    // mismatch returns the first pair of bytes that differ. Reaching a.end() means the files are
    // identical; otherwise the offset is printed.
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_TRUE(differ.first == a.end()) << "the first difference at byte " << (differ.first - a.begin());
}
