// The drawing of layout objects, read back from a recording canvas whose
// text metric is fixed (bytes x half the pixel height).
#include "common/canvas/RecordingCanvas.h"
#include "common/text/SjisLiteral.h"
#include "layout/model/EstimFormData.h"
#include "layout/model/LayoutDraw.h"
#include "tests/layout/LayoutBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace sorvi::sjis_literal;
using sorvi::canvas::RecordingCanvas;

namespace {

// Builds an initialised header with only the two margins changed. The drawing contexts take their
// page offsets from these margins.
LayoutHeader Margins(std::int32_t left, std::int32_t top)
{
    LayoutHeader h;
    h.Init();
    h.leftMargin = left;
    h.topMargin = top;
    return h;
}

// The designer's canvas at d = 2 and a 600-dpi printer without unprintable
// margin, both with margins 100 and 50.
struct Target {
    // Label shown in failure messages.
    const char* name;
    // Selects the screen context at zoom 2 instead of the 600-dpi printer.
    bool screen;
};

// The returned context keeps a pointer to the canvas, so the canvas must outlive it.
LayoutDrawContext Context(const Target& t, RecordingCanvas& canvas)
{
    const LayoutHeader h = Margins(100, 50);
    return t.screen ? ScreenDrawContext(&canvas, 2, h) : PrinterDrawContext(&canvas, 600, 600, 0, 0, h);
}

const Target kScreen{"screen d=2", true};
const Target kPrinter{"600 dpi", false};

// Clear runs first, so the kind, live flag and bounds set afterwards are not wiped. Every other
// field keeps its cleared value.
EstimFormData Shape(LayoutObjectKind kind, LayoutRect r)
{
    EstimFormData o;
    o.Clear();
    o.live = 1;
    o.kind = kind;
    o.SetBounds(r);
    return o;
}

// A free-text object in the Mincho face, which the expected dumps quote through kMincho.
EstimFormData TextObject(std::string_view text, std::int32_t size, LayoutRect r)
{
    EstimFormData o = Shape(LayoutObjectKind::FreeString, r);
    o.SetText(text);
    o.SetFontName("ＭＳ 明朝"_sj);
    o.fontSize = size;
    return o;
}

// TakeItems empties the recording first, so the dump holds only what this one Draw emitted. The
// cast requires the context to have been built on a RecordingCanvas.
std::string Drawn(const EstimFormData& o, const LayoutDrawContext& c, bool applyOffset = false)
{
    auto& canvas = static_cast<RecordingCanvas&>(*c.canvas);
    canvas.TakeItems();
    o.Draw(c, applyOffset);
    return canvas.Dump();
}

// Keeps the dump's first line, which is the pen when only the pen is being checked.
std::string FirstLine(const std::string& dump)
{
    return dump.substr(0, dump.find('\n'));
}

// The face name as the dump quotes it.
const std::string kMincho = std::string("\"") + "ＭＳ 明朝"_sj + "\"";

} // namespace

TEST(LayoutDrawContextTest, ScreenAndPrinterAreFilledAsTheCallersNeed)
{
    const LayoutHeader h = Margins(100, 50);
    const std::int32_t ppi[] = {127, 84, 63, 50};
    for (std::int32_t d = 2; d <= 5; ++d) {
        const LayoutDrawContext c = ScreenDrawContext(nullptr, d, h);
        // The screen resolution is 254 / d, truncated: 254 / 3 = 84.7 gives 84, 254 / 4 = 63.5
        // gives 63, and 254 / 5 = 50.8 gives 50.
        EXPECT_EQ(c.pixelsPerInchX, ppi[d - 2]);
        EXPECT_EQ(c.pixelsPerInchY, ppi[d - 2]);
        EXPECT_EQ(c.scaleX, 1.0 / d); // not derived from the truncated resolution
        EXPECT_EQ(c.scaleY, 1.0 / d);
        // On screen the page offset is the margin itself, in layout units.
        EXPECT_EQ(c.pageOffsetX, 100);
        EXPECT_EQ(c.pageOffsetY, 50);
    }
    // 300 dpi with a printable area 50 and 20 pixels in: 100 - 50 / (300 / 254)
    // = 57.67 and 50 - 16.93 = 33.07, truncated.
    const LayoutDrawContext p = PrinterDrawContext(nullptr, 300, 600, 50, 40, h);
    EXPECT_EQ(p.pixelsPerInchX, 300);
    EXPECT_EQ(p.pixelsPerInchY, 600);
    // The scale is device pixels per layout unit, 300 / 254, about 1.18.
    EXPECT_EQ(p.scaleX, 300 / 254.0);
    EXPECT_EQ(p.scaleY, 600 / 254.0);
    EXPECT_EQ(p.pageOffsetX, 57);
    EXPECT_EQ(p.pageOffsetY, 33);
}

TEST(LayoutDrawTest, FontHeightFollowsTheVerticalResolutionAndIsNeverZero)
{
    RecordingCanvas canvas;
    struct Case {
        Target target;
        std::int32_t size;
        std::int32_t pixelHeight;
    };
    // The pixel height is |size| × pixelsPerInchY / 720, truncated and at least 1. For 105 at 600
    // dpi that is 87.5, giving 87. For 100 at 127 it is 17.6, giving 17. Size 1 gives 0.18, raised
    // to 1.
    const Case cases[] = {
        {kPrinter, 105, 87}, {kScreen, 105, 18},  {kScreen, 100, 17},
        {kPrinter, 0, 1},    {kScreen, -100, 17}, // older designers stored negative sizes
        {kScreen, 1, 1},
    };
    for (const Case& c : cases) {
        EstimFormData o = TextObject("A", c.size, {0, 0, 500, 100});
        o.bold = 1;
        o.italic = 1;
        o.fontColor = 0x0000FF;
        // The dump lists font, then "brush none", then the text at the object's top-left.
        EXPECT_EQ(Drawn(o, Context(c.target, canvas)), "font " + kMincho + " " + std::to_string(c.pixelHeight) +
                                                           " bold italic #0000FF\nbrush none\ntext 0 0 \"A\"\n")
            << c.target.name << " size " << c.size;
    }
}

TEST(LayoutDrawTest, PenWidthsAreOnePixelForValueOneAndScaleWithTheDeviceOtherwise)
{
    RecordingCanvas canvas;
    struct Case {
        Target target;
        std::int32_t index;
        std::int32_t width;
    };
    // Index 0 gives a one-pixel pen on both devices.
    const Case cases[] = {
        {kPrinter, 1, 6}, {kPrinter, 7, 36}, {kPrinter, 0, 1}, {kScreen, 0, 1}, {kScreen, 7, 7}, {kScreen, 1, 1},
    };
    for (const Case& c : cases) {
        EstimFormData o = Shape(LayoutObjectKind::Line, {0, 0, 100, 0});
        o.lineWidthIndex = c.index;
        o.lineStyleIndex = 1;
        o.lineColor = 0x00FF00;
        EXPECT_EQ(FirstLine(Drawn(o, Context(c.target, canvas))), "pen " + std::to_string(c.width) + " dash #00FF00")
            << c.target.name << " index " << c.index;
    }
    // Index 0 is one pixel on every screen zoom as well.
    for (std::int32_t d = 3; d <= 5; ++d) {
        EstimFormData o = Shape(LayoutObjectKind::Line, {0, 0, 100, 0});
        // A default object draws with a solid black one-pixel pen.
        EXPECT_EQ(FirstLine(Drawn(o, ScreenDrawContext(&canvas, d, Margins(0, 0)))), "pen 1 solid #000000");
    }
}

TEST(LayoutDrawTest, AlignedTextsShiftByTheFreeWidthAndRunOutOfTheirObject)
{
    // At 720 pixels per inch and 1 pixel per 0.1 mm a size of 40 is 40 pixels
    // high, so ten bytes are 200 pixels wide in an object 150 wide.
    RecordingCanvas canvas;
    // Built by hand with scale 1 and no page offset, so drawn coordinates equal layout units.
    LayoutDrawContext c;
    c.canvas = &canvas;
    c.pixelsPerInchX = c.pixelsPerInchY = 720;
    c.scaleX = c.scaleY = 1.0;
    // The free width is 150 - 200 = -50. Centring moves the text left by 25 to 975, and right
    // alignment moves it left by 50 to 950, so the text starts outside its object.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "text 1000 300 \"0123456789\"\n"},
        {1, "text 975 300 \"0123456789\"\n"},
        {2, "text 950 300 \"0123456789\"\n"},
        {7, "text 950 300 \"0123456789\"\n"}, // any other alignment is right
    };
    for (const auto& [alignment, text] : cases) {
        EstimFormData o = TextObject("0123456789", 40, {1000, 300, 1150, 340});
        o.alignment = alignment;
        EXPECT_EQ(Drawn(o, c), "font " + kMincho + " 40 #000000\nbrush none\n" + text) << alignment;
    }
}

TEST(LayoutDrawTest, ShapesAreLinesRectanglesOrRoundedRectangles)
{
    RecordingCanvas canvas;
    struct Case {
        const char* what;
        Target target;
        LayoutObjectKind kind;
        LayoutRect r;
        const char* shape; // the last line of the dump
    };
    // A rectangle with zero height or width degrades to a line. Lines with two extents, picture
    // objects without a picture, and unknown kinds draw as a rounded rectangle. Its corner sizes
    // of 15 and 70 match 30 layout units scaled: 30 / 2, and 30 × 600 / 254 = 70.9 truncated.
    const Case cases[] = {
        {"rectangle of zero height", kScreen, LayoutObjectKind::Rectangle, {100, 200, 300, 200}, "line 50 100 150 100"},
        {"rounded rectangle of zero width",
         kScreen,
         LayoutObjectKind::RoundRect,
         {100, 200, 100, 400},
         "line 50 100 50 200"},
        {"rectangle", kScreen, LayoutObjectKind::Rectangle, {100, 200, 301, 401}, "rect 50 100 150 200"},
        {"slanted line", kScreen, LayoutObjectKind::Line, {0, 0, 100, 50}, "roundrect 0 0 50 25 15 15"},
        {"slanted line at 600 dpi", kPrinter, LayoutObjectKind::Line, {0, 0, 100, 50}, "roundrect 0 0 236 118 70 70"},
        {"picture object without picture",
         kScreen,
         LayoutObjectKind::Bitmap,
         {0, 0, 100, 50},
         "roundrect 0 0 50 25 15 15"},
        {"unknown kind", kScreen, static_cast<LayoutObjectKind>(9), {0, 0, 100, 50}, "roundrect 0 0 50 25 15 15"},
        {"left 1001 at d = 2", kScreen, LayoutObjectKind::Line, {1001, 0, 1001, 10}, "line 500 0 500 5"},
    };
    for (const Case& c : cases) {
        EstimFormData o = Shape(c.kind, c.r);
        // Style index 2 draws dotted, and paint = 1 turns the brush into paintColor.
        o.lineStyleIndex = 2;
        o.lineColor = 0x112233;
        o.paint = 1;
        o.paintColor = 0x445566;
        EXPECT_EQ(Drawn(o, Context(c.target, canvas)),
                  std::string("pen 1 dot #112233\nbrush #445566\n") + c.shape + "\n")
            << c.what;
    }
    // Without paint the brush is none, and the pen keeps its solid black default.
    EstimFormData hollow = Shape(LayoutObjectKind::Rectangle, {0, 0, 10, 10});
    EXPECT_EQ(Drawn(hollow, Context(kScreen, canvas)), "pen 1 solid #000000\nbrush none\nrect 0 0 5 5\n");
}

TEST(LayoutDrawTest, ThePageOffsetMovesObjectsOnlyWhenApplied)
{
    RecordingCanvas canvas;
    const LayoutHeader h = Margins(100, 0);
    // With no unprintable offset, the page offset is the whole left margin in printer pixels.
    const LayoutDrawContext printer = PrinterDrawContext(&canvas, 600, 600, 0, 0, h);
    const EstimFormData o = Shape(LayoutObjectKind::Line, {254, 0, 254, 100});
    // 254 -> 600 pixels, the margin 100 -> 236.2, truncated.
    EXPECT_EQ(Drawn(o, printer, true), "pen 1 solid #000000\nbrush none\nline 836 0 836 236\n");
    EXPECT_EQ(Drawn(o, printer, false), "pen 1 solid #000000\nbrush none\nline 600 0 600 236\n");
    // The screen context holds the margins but the designer draws without them.
    EXPECT_EQ(Drawn(o, ScreenDrawContext(&canvas, 2, h)), "pen 1 solid #000000\nbrush none\nline 127 0 127 50\n");
}

TEST(LayoutDrawTest, DeadObjectsAndEmptyTextsDrawNothing)
{
    RecordingCanvas canvas;
    const LayoutDrawContext c = Context(kScreen, canvas);
    EstimFormData dead = Shape(LayoutObjectKind::Rectangle, {0, 0, 100, 100});
    dead.live = 0;
    EXPECT_EQ(Drawn(dead, c), "");
    // A free text with an empty text emits nothing at all, not even its font.
    EXPECT_EQ(Drawn(TextObject("", 100, {0, 0, 100, 100}), c), "");
    EstimFormData field = TextObject("", 100, {0, 0, 100, 100});
    field.kind = LayoutObjectKind::InsertData;
    // A field with an empty text draws nothing either.
    EXPECT_EQ(Drawn(field, c), "");
}

TEST(LayoutDrawTest, PicturesAreDecodedOnceAndStretchedIntoTheDeviceRectangle)
{
    RecordingCanvas canvas;
    EstimFormData o = Shape(LayoutObjectKind::Bitmap, {100, 100, 501, 301});
    o.SetPicture(layout_test::SmallBitmap().Vec());
    // The bounds halve to 50..250 by 50..150; 2x1 is the size of the decoded picture.
    EXPECT_EQ(Drawn(o, Context(kScreen, canvas)), "bitmap 50 50 250 150 2x1\n");
    const sorvi::image::DecodedBitmap* decoded = o.DecodedPicture();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Row(0)[0], 0xFF); // the first pixel is red
    o.Draw(Context(kScreen, canvas), false);
    EXPECT_EQ(o.DecodedPicture(), decoded); // kept, not decoded again

    // A new picture is decoded anew; bytes that do not decode draw nothing.
    std::vector<std::uint8_t> bytes = layout_test::SmallBitmap().Vec();
    bytes[56] = 0x00; // the first pixel's red
    o.SetPicture(bytes);
    ASSERT_NE(o.DecodedPicture(), nullptr);
    EXPECT_EQ(o.DecodedPicture()->Row(0)[0], 0x00);
    // Starts like a bitmap file but does not decode, so DecodedPicture is null and Draw emits
    // nothing.
    o.SetPicture({'B', 'M', 1, 2});
    EXPECT_EQ(o.DecodedPicture(), nullptr);
    EXPECT_EQ(Drawn(o, Context(kScreen, canvas)), "");
}

TEST(LayoutDrawTest, ScreenAndRepaintBoundsDivideByTheZoom)
{
    EstimFormData o = Shape(LayoutObjectKind::Rectangle, {101, 203, 305, 409});
    // Each edge is divided by 2 and truncated: 101 becomes 50, and 409 becomes 204.
    const LayoutRect s = o.ScreenBounds(2);
    EXPECT_EQ((std::vector<std::int32_t>{s.left, s.top, s.right, s.bottom}),
              (std::vector<std::int32_t>{50, 101, 152, 204}));
    // This box is wider than the plain division gives. Left and top go from 101 / 3 = 33 to 31 and
    // from 203 / 3 = 67 to 65. Right and bottom go from 305 / 3 = 101 to 104 and from 409 / 3 =
    // 136 to 139.
    const LayoutRect r = o.RepaintBounds(3);
    EXPECT_EQ((std::vector<std::int32_t>{r.left, r.top, r.right, r.bottom}),
              (std::vector<std::int32_t>{31, 65, 104, 139}));
}

TEST(LayoutDrawTest, FitToTextSizesATextObjectToItsTextWithATenthToSpare)
{
    RecordingCanvas canvas;
    const LayoutDrawContext screen = ScreenDrawContext(&canvas, 2, Margins(0, 0));
    EstimFormData o = TextObject("ABCD", 100, {300, 400, 310, 410});
    o.FitToText(screen, 2); // 17 pixels high, 34 wide
    // The pixel size is taken back to layout units by the zoom and grows by a tenth: 34 × 2 × 1.1
    // = 74.8, giving 74, and 17 × 2 × 1.1 = 37.4, giving 37.
    EXPECT_EQ(o.right, 300 + 74);
    EXPECT_EQ(o.bottom, 400 + 37);
    EstimFormData line = Shape(LayoutObjectKind::Line, {300, 400, 310, 410});
    line.FitToText(screen, 2);
    // Objects without text keep their bounds.
    EXPECT_EQ(line.right, 310);
    EXPECT_EQ(line.bottom, 410);
}
