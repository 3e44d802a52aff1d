// The format commands of the designer's toolbars and boxes driven headless:
// font size steps and the size box, bold on an object without text, the
// alignment of a rectangle as saved, the insert-data type box.
#include "common/io/LittleEndian.h"
#include "tests/layout/DesignerHarness.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using designer_test::DesignerHarness;

// fontSize is in tenths of a point, as the box texts show. Each step down takes 10 off until it
// reaches 10, one point, and further steps leave it there, so the tenth click still reads 10.
TEST(DesignerFormat, FontSizeStepsStopAtOnePoint)
{
    DesignerHarness h;
    const int id = h.AddSelected(LayoutObjectKind::FreeString, {100, 100, 400, 150});
    EstimFormData& text = *h.controller.Document().Object(id);
    std::vector<std::int32_t> down;
    for (int i = 0; i < 10; ++i) {
        h.controller.FontSizeDownClick();
        down.push_back(text.fontSize);
    }
    EXPECT_EQ(down, (std::vector<std::int32_t>{90, 80, 70, 60, 50, 40, 30, 20, 10, 10}));

    // Putting the size straight back to 90 makes the up steps start below ten points. From 90 the
    // step is 10, to 100; from 100 on each step is 20, to 120 and then 140.
    text.fontSize = 90;
    std::vector<std::string> shown;
    std::vector<std::int32_t> up;
    for (int i = 0; i < 3; ++i) {
        h.controller.FontSizeUpClick();
        up.push_back(text.fontSize);
        // The size box shows the size divided by ten, with no ".0" for whole points.
        shown.push_back(h.controller.Boxes().sizeText);
    }
    EXPECT_EQ(up, (std::vector<std::int32_t>{100, 120, 140}));
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "12", "14"}));
    EXPECT_TRUE(h.controller.Document().modified);

    // Nothing selected: the default takes the step, the box shows it.
    h.controller.SelectObject(-1);
    h.controller.Document().defaults.fontSize = 100;
    h.controller.FontSizeDownClick();
    EXPECT_EQ(h.controller.Document().defaults.fontSize, 90);
    EXPECT_EQ(h.controller.Boxes().sizeText, "9");
}

TEST(DesignerFormat, SizeBoxReadsFromTheFirstDigitAndRefusesBelowOnePoint)
{
    // The box text is read from its first digit on, and at most one decimal is kept, so "abc12.5"
    // and "12.55" both give 125. Text under one point ("0.5") or with no digit ("abc") leaves the
    // 100 that Add gave and puts "10" back in the box.
    const struct {
        const char* typed;
        std::int32_t size; // after the box was left
        const char* shown;
    } cases[] = {
        {"abc12.5", 125, "12.5"}, {"10.5", 105, "10.5"},  {"0.5", 100, "10"},
        {"abc", 100, "10"},       {"12.55", 125, "12.5"}, {"9", 90, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignerHarness h;
        const int id = h.AddSelected(LayoutObjectKind::FreeString, {100, 100, 400, 150});
        h.controller.FontSizeChange(c.typed);
        EXPECT_EQ(h.controller.Document().Object(id)->fontSize, c.size);
        EXPECT_EQ(h.controller.Boxes().sizeText, c.shown);
        // The document counts as changed only when the size that was read differs from the 100 the
        // object started at.
        EXPECT_EQ(h.controller.Document().modified, c.size != 100);

        // The default, with nothing selected, the same way.
        h.controller.SelectObject(-1);
        // With nothing selected the same text goes to the document default, which ends at the same
        // value the object did.
        h.controller.FontSizeChange(c.typed);
        EXPECT_EQ(h.controller.Document().defaults.fontSize, c.size);
    }
}

TEST(DesignerFormat, BoldWithALineSelectedTogglesTheDefault)
{
    // A line has no text, so bold and italic go to the document defaults, which both end at 1. The
    // line keeps what it had, and the document is not marked changed.
    DesignerHarness h;
    const int id = h.AddSelected(LayoutObjectKind::Line, {100, 100, 400, 100});
    const EstimFormData before = *h.controller.Document().Object(id);
    h.controller.FontBoldClick();
    h.controller.FontItalicClick();
    const EstimFormData& line = *h.controller.Document().Object(id);
    EXPECT_EQ(h.controller.Document().defaults.bold, 1);
    EXPECT_EQ(h.controller.Document().defaults.italic, 1);
    EXPECT_EQ(line.bold, before.bold);
    EXPECT_EQ(line.italic, before.italic);
    EXPECT_FALSE(h.controller.Document().modified);
}

TEST(DesignerFormat, RightAlignmentIsSavedInARectangle)
{
    sorvi::test::TempFolder folder("designer-format");
    DesignerHarness h;
    h.AddSelected(LayoutObjectKind::Rectangle, {100, 100, 400, 300});
    // Alignment 2, right, is kept on a rectangle and marks the document changed. Afterwards the
    // idle state's alignment equals the document default.
    h.controller.TextAleinClick(2);
    EXPECT_TRUE(h.controller.Document().modified);
    EXPECT_EQ(h.controller.Idle().alignment, h.controller.Document().defaults.alignment);
    const auto path = folder / "rect.qzLay";
    ASSERT_TRUE(h.controller.SaveLayoutFile(path));
    const std::string bytes = sorvi::test::ReadWholeFile(path);
    // Saving one rectangle gives a file of fixed length: 179 bytes followed by 84.
    ASSERT_EQ(bytes.size(), 179u + 84u);
    // The alignment is read back as a little-endian 32-bit integer, 60 bytes into the part after
    // the first 179.
    EXPECT_EQ(sorvi::io::LoadI32LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 179 + 60), 2);
}

TEST(DesignerFormat, TypeBoxChangesAFieldOrOnlyTheDefaults)
{
    DesignerHarness h;
    int typed = -1;
    // Add hands back the id through the pointer. The type is set before the field is selected, so
    // the selection finds a field of type 5.
    EstimFormData& field = h.Add(LayoutObjectKind::InsertData, {100, 100, 400, 150}, &typed);
    field.SetInsertType(5);
    h.controller.SelectObject(typed);
    // With a field of non-zero type selected, the type box changes that field's type, replaces its
    // text with the new type's label and shows the new type.
    h.controller.InsertDataTypeChange(24);
    EXPECT_EQ(h.controller.Document().Object(typed)->insertType, 24);
    EXPECT_EQ(h.controller.Document().Object(typed)->Text(), "<担当者>"_sj);
    EXPECT_EQ(h.controller.Boxes().insertType, 24);
    EXPECT_TRUE(h.controller.Document().modified);

    h.controller.Document().modified = false;
    // This field is added with type 0. With it selected, the type box leaves the field at 0 and
    // sets only the default type, with format index 0, and the document stays unchanged.
    const int plain = h.AddSelected(LayoutObjectKind::InsertData, {100, 300, 400, 350});
    h.controller.InsertDataTypeChange(5);
    EXPECT_EQ(h.controller.Document().Object(plain)->insertType, 0);
    EXPECT_EQ(h.controller.Document().defaults.insertType, 5);
    EXPECT_EQ(h.controller.Document().defaults.formatIndex, 0);
    EXPECT_FALSE(h.controller.Document().modified);
}

} // namespace
