/*
 * Exercises saving and loading of a LayoutDocument through real files in a per-test temporary
 * folder. Fill builds a document with objects of every kind on two pages plus one dead slot. The
 * tests save it, load it into a second document, and compare the bytes, the fields read back and
 * the z-order counters. A save clears the modified flag only when it succeeds, and a failed load
 * or save must leave the open document, its file name and any former file as they were. The
 * asserted sizes follow from a 179-byte header, 84-byte records, and the strings or picture behind
 * some records.
 */
#include "tests/layout/LayoutBytes.h"
#include "tests/support/TempFolder.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/PaperType.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace layout_test;

namespace {

// Each test gets its own folder. dir_ is initialised from folder_, which works only because
// folder_ is declared before it.
class LayoutDocumentTest : public testing::Test {
protected:
    static std::string ReadAll(const fs::path& p) { return sorvi::test::ReadWholeFile(p); }
    static void WriteAll(const fs::path& p, const std::string& s) { sorvi::test::WriteWholeFile(p, s); }

    // A layout of every kind on both pages, as the designer would hold it.
    static void Fill(LayoutDocument& doc)
    {
        // The negative top margin and the reserved value show that signed and unused header fields
        // survive the round trip unchanged.
        doc.header.paperType = A4Portrait;
        doc.header.leftMargin = 15;
        doc.header.topMargin = -20;
        doc.header.reserved = 1234;
        doc.header.SetTitle(LayoutHeader::BreakdownTitle, "内訳明細書"_sj);

        // NewObject returns a slot id, and the reference from Object is filled in place.
        EstimFormData& text = *doc.Object(doc.NewObject());
        text.kind = LayoutObjectKind::FreeString;
        text.SetBounds({100, 100, 900, 160});
        text.SetText("御 見 積 書"_sj);
        text.SetFontName("ＭＳ ゴシック"_sj);
        text.fontSize = 240;
        text.bold = 1;
        text.underline = 1;
        text.alignment = 1;
        // -1 is the object's "no format" value; the field below gets its format through SetFormat
        // instead.
        text.formatIndex = -1;

        EstimFormData& field = *doc.Object(doc.NewObject());
        field.kind = LayoutObjectKind::InsertData;
        field.SetBounds({100, 200, 600, 240});
        // The field's text is left empty. On save it is replaced by the sample of its type and
        // format, which for type 32 with format 3 reads back as " 999,999.00".
        field.SetText("");
        field.SetFontName("ＭＳ 明朝"_sj);
        field.SetInsertType(32);
        field.SetFormat(3);
        field.fontColor = 0x0000FF;

        // Objects made from here on go to page 1, as the reloaded rectangle's page shows.
        doc.currentPage = 1;
        EstimFormData& rect = *doc.Object(doc.NewObject());
        rect.kind = LayoutObjectKind::RoundRect;
        rect.SetBounds({50, 50, 2000, 1500});
        rect.formatIndex = -1;
        // These indices read back through PenWidth and PenStyle as a width of 12 and DashDotDot.
        rect.lineWidthIndex = 7;
        rect.lineStyleIndex = 4;
        rect.lineColor = 0x808080;
        rect.paint = 1;
        rect.paintColor = 0xEEEEEE;
        // The back order is below every other order. Once the save renumbers orders, this
        // rectangle holds 0 and is the first record in the file.
        rect.zOrder = doc.TakeBackOrder(); // sent to the back

        EstimFormData& pic = *doc.Object(doc.NewObject());
        pic.kind = LayoutObjectKind::Bitmap;
        pic.SetBounds({10, 10, 30, 20});
        pic.formatIndex = -1;
        // The bitmap's 62 bytes are written after this record; they are the 62 in the expected
        // file size.
        pic.SetPicture(SmallBitmap().Vec());

        EstimFormData& line = *doc.Object(doc.NewObject());
        line.kind = LayoutObjectKind::Line;
        line.SetBounds({0, 300, 2000, 300});
        line.formatIndex = -1;

        // A dead slot is not written, so the file holds only five records.
        const int deleted = doc.NewObject();
        doc.Object(deleted)->kind = LayoutObjectKind::Rectangle;
        doc.Object(deleted)->live = 0;
    }

    sorvi::test::TempFolder folder_{"sorvi-layout"};
    const fs::path& dir_ = folder_.Path();
};

} // namespace

TEST_F(LayoutDocumentTest, WrittenReadAndWrittenAgainIsByteIdentical)
{
    const fs::path first = dir_ / "a.qzLay";
    const fs::path second = dir_ / "b.qzLay";
    LayoutDocument doc;
    Fill(doc);
    // The flag is set by hand so the test can see the save clear it.
    doc.modified = true;
    ASSERT_TRUE(doc.SaveLayoutFile(first));
    EXPECT_FALSE(doc.modified);
    // Saving renumbered the z-orders, also in memory: the rectangle sent to
    // the back comes first.
    EXPECT_EQ(doc.Object(2)->zOrder, 0);
    EXPECT_EQ(doc.Object(0)->zOrder, 1);
    // Five live objects take the orders 0 to 4.
    EXPECT_EQ(doc.Object(4)->zOrder, 4);

    LayoutDocument again;
    ASSERT_TRUE(again.LoadLayoutFile(first));
    // Returns true because every record was read up to the end of the file.
    EXPECT_TRUE(again.ReadWholeFile());
    // The document keeps the canonical path, not the path it was given.
    EXPECT_EQ(again.fileName, fs::canonical(first));
    EXPECT_EQ(again.SlotCount(), 6); // five objects and the slot that met the end
    ASSERT_TRUE(again.SaveLayoutFile(second));
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    // Only the text and field records carry two NUL-terminated strings: text 11+1 and face 13+1,
    // then sample 11+1 and face 9+1. The picture record carries its 62 bitmap bytes, and the
    // rectangle and line carry nothing.
    EXPECT_EQ(ReadAll(first).size(), 179u + 5 * 84 + (12 + 14) + (12 + 10) + 62);

    // Slots are loaded in saved z-order, so slot 0 is the rectangle that was sent to the back.
    const EstimFormData& rect = *again.Object(0);
    EXPECT_EQ(rect.kind, LayoutObjectKind::RoundRect);
    EXPECT_EQ(rect.page, 1);
    EXPECT_EQ(rect.PenWidth(), 12);
    EXPECT_EQ(rect.PenStyle(), LayoutPenStyle::DashDotDot);
    EXPECT_EQ(rect.paintColor, 0xEEEEEE);
    const EstimFormData& text = *again.Object(1);
    EXPECT_EQ(text.Text(), "御 見 積 書"_sj);
    EXPECT_EQ(text.FontName(), "ＭＳ ゴシック"_sj);
    // bold = 1 is reported as weight 700.
    EXPECT_EQ(text.FontWeight(), 700);
    const EstimFormData& field = *again.Object(2);
    EXPECT_EQ(field.insertType, 32);
    EXPECT_EQ(field.formatIndex, 3);
    EXPECT_EQ(field.Text(), " 999,999.00");
    EXPECT_EQ(again.header.paperType, A4Portrait);
    EXPECT_EQ(again.header.topMargin, -20);
    EXPECT_EQ(again.header.reserved, 1234);
    EXPECT_EQ(again.header.TitleText(LayoutHeader::BreakdownTitle), "内訳明細書"_sj);
    // Saving writes version 6.
    EXPECT_EQ(again.header.version, 6);
}

TEST_F(LayoutDocumentTest, StoredTextOfFieldsIsReplacedByTheirSample)
{
    LayoutDocument doc;
    EstimFormData& field = *doc.Object(doc.NewObject());
    field.kind = LayoutObjectKind::InsertData;
    field.SetText("");
    field.SetInsertType(5);
    field.SetFormat(3);
    field.SetInsertType(24); // keeps format 3 in the record
    // This hand-written text is not what gets stored.
    field.SetText("edited by hand");
    ASSERT_EQ(field.formatIndex, 3);
    const fs::path path = dir_ / "f.qzLay";
    ASSERT_TRUE(doc.SaveLayoutFile(path));
    LayoutDocument back;
    ASSERT_TRUE(back.LoadLayoutFile(path));
    // Type 24 has no format group, so the kept format reads back as -1 and the text as the type's
    // placeholder.
    EXPECT_EQ(back.Object(0)->formatIndex, -1);
    EXPECT_EQ(back.Object(0)->Text(), "<担当者>"_sj);
    EXPECT_EQ(back.Object(0)->FontName(), "ＭＳ 明朝"_sj); // the empty face name
}

TEST_F(LayoutDocumentTest, WriterCutsLongStringsWithoutSplittingACharacter)
{
    LayoutDocument doc;
    EstimFormData& text = *doc.Object(doc.NewObject());
    text.kind = LayoutObjectKind::FreeString;
    std::string longText = "a";
    for (int i = 0; i < 60; ++i)
        longText += "あ"_sj; // 1 + 120 bytes: byte 99 would split a character
    text.SetText(longText);
    std::string longFace = "b";
    for (int i = 0; i < 25; ++i)
        longFace += "明"_sj;
    text.SetFontName(longFace);
    // Cut at 39 bytes without splitting a character: "b" plus 19 double-byte characters is exactly
    // 39 bytes.
    EXPECT_EQ(text.FontName().size(), 39u);
    text.SetFontName(std::string(45, 'f')); // a name that is cut in memory as well
    // With single-byte characters there is no character boundary to respect, so the cut is plain
    // 39.
    EXPECT_EQ(text.FontName().size(), 39u);
    // Set back so that the file holds the multibyte name.
    text.SetFontName(longFace);
    const fs::path path = dir_ / "cut.qzLay";
    ASSERT_TRUE(doc.SaveLayoutFile(path));
    const std::string bytes = ReadAll(path);
    // After the header and the single record come the text cut to 99 bytes and the face cut to 39,
    // each ending in NUL. These are the longest values the reader accepts in its 100- and 40-byte
    // fields.
    EXPECT_EQ(bytes.substr(179 + 84), longText.substr(0, 99) + '\0' + longFace.substr(0, 39) + '\0');
    LayoutDocument back;
    ASSERT_TRUE(back.LoadLayoutFile(path));
    EXPECT_TRUE(back.ReadWholeFile());
    EXPECT_EQ(back.Object(0)->Text(), longText.substr(0, 99));
    EXPECT_EQ(back.Object(0)->FontName(), longFace.substr(0, 39));
}

TEST_F(LayoutDocumentTest, LayoutWithoutObjectsSavesItsHeaderOnly)
{
    const fs::path path = dir_ / "empty.qzLay";
    LayoutDocument doc;
    Fill(doc);
    ASSERT_TRUE(doc.SaveLayoutFile(path));
    // Every slot is marked dead in memory, so the second save writes nothing but the header.
    for (int id = 0; id < doc.SlotCount(); ++id)
        doc.Object(id)->live = 0;
    doc.header.paperType = A4Landscape;
    doc.modified = true;
    ASSERT_TRUE(doc.SaveLayoutFile(path));
    EXPECT_FALSE(doc.modified);
    const std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 179u);
    LayoutDocument back;
    ASSERT_TRUE(back.LoadLayoutFile(path));
    EXPECT_EQ(back.header.paperType, A4Landscape);
    EXPECT_EQ(back.header.leftMargin, 15);
    EXPECT_EQ(back.header.TitleText(LayoutHeader::BreakdownTitle), "内訳明細書"_sj);
    // A header with nothing behind it still yields one slot: the dead one that met the end of the
    // file.
    EXPECT_EQ(back.SlotCount(), 1);
    EXPECT_EQ(back.Object(0)->live, 0);
}

TEST_F(LayoutDocumentTest, FailedSaveLeavesTheFormerFileAndTheModifiedFlag)
{
    LayoutDocument doc;
    Fill(doc);
    doc.modified = true;
    // The target cannot be replaced: a folder holding a file.
    const fs::path occupied = dir_ / "occupied.qzLay";
    // A folder at the target path cannot be replaced by a file, so the save fails and the folder's
    // contents must stay.
    fs::create_directories(occupied);
    WriteAll(occupied / "inside", "kept");
    EXPECT_FALSE(doc.SaveLayoutFile(occupied));
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(ReadAll(occupied / "inside"), "kept");
    // The folder does not exist.
    EXPECT_FALSE(doc.SaveLayoutFile(dir_ / "missing" / "x.qzLay"));
    EXPECT_TRUE(doc.modified);
    // Nothing but what was there before is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(LayoutDocumentTest, FailedSaveInAReadOnlyFolderKeepsTheFormerFile)
{
    LayoutDocument doc;
    Fill(doc);
    const fs::path path = dir_ / "keep.qzLay";
    WriteAll(path, "former contents");
    // The owner may list the folder but not create files in it, so neither a new file nor a
    // replacement can be written.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // A process whose rights override folder permissions could still write, so the test is skipped
    // for it.
    if (::access(dir_.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(doc.SaveLayoutFile(path));
    EXPECT_EQ(ReadAll(path), "former contents");
}

// A file that is not a layout leaves the open layout whole: a save after
// the failed open must not write an empty layout over the former file.
TEST_F(LayoutDocumentTest, FailedLoadKeepsTheLayoutItsNameAndFlag)
{
    LayoutDocument doc;
    Fill(doc);
    const fs::path good = dir_ / "good.qzLay";
    ASSERT_TRUE(doc.SaveLayoutFile(good));
    ASSERT_TRUE(doc.LoadLayoutFile(good));
    const fs::path name = doc.fileName;
    const int slots = doc.SlotCount();
    ASSERT_GT(slots, 0);
    // Both are changed after the load, so the checks below can tell whether a failed load resets
    // them.
    doc.selected = 1;
    doc.header.paperType = 2;

    const fs::path foreign = dir_ / "foreign.qzLay";
    // 200 bytes that do not start with the header magic.
    WriteAll(foreign, std::string(200, 'x'));
    const fs::path hdx = dir_ / "hdx.qzLay";
    // Starts with "Hdx" and a NUL, close to the "Hdr" magic but not equal to it.
    WriteAll(hdx, std::string("Hdx\0", 4) + std::string(300, '\0'));
    // A FIFO is refused like a folder, at once: reading it would wait for a
    // writer that never comes.
    const fs::path fifo = dir_ / "fifo.qzLay";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each path fails for its own reason: foreign content, a wrong magic, no such file, a folder,
    // a FIFO and a device.
    for (const fs::path& p : {foreign, hdx, dir_ / "missing.qzLay", dir_, fifo, fs::path("/dev/null")}) {
        SCOPED_TRACE(p.string());
        // The flag is set again each round, so a failed load that cleared it would show.
        doc.modified = true;
        EXPECT_FALSE(doc.LoadLayoutFile(p));
        ASSERT_EQ(doc.SlotCount(), slots);
        EXPECT_EQ(doc.Object(0)->live, 1);
        EXPECT_EQ(doc.selected, 1);
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(doc.fileName, name);
        EXPECT_EQ(doc.header.paperType, 2);
    }
    // The next save writes the layout still open, not an empty one.
    ASSERT_TRUE(doc.SaveLayoutFile(doc.fileName));
    LayoutDocument back;
    ASSERT_TRUE(back.LoadLayoutFile(good));
    EXPECT_EQ(back.SlotCount(), slots);
}

TEST_F(LayoutDocumentTest, CountersStayAboveAndBelowEveryObjectRead)
{
    // A layout of 30 objects written by hand, all with z-order 0 in the file.
    Bytes file = Header(6, 0, 0, 0, 0, {{"a", "b", "c", "d", ""}});
    Record line;
    line.kind = LayoutObjectKind::Line;
    for (int i = 0; i < 30; ++i)
        file.Append(Rec(line));
    const fs::path path = dir_ / "thirty.qzLay";
    WriteAll(path, file.Str());

    LayoutDocument doc;
    ASSERT_TRUE(doc.LoadLayoutFile(path));
    // Loading numbers z-orders by slot, 0 to 29, rather than keeping the zeros stored in the file.
    for (int id = 0; id < 30; ++id)
        EXPECT_EQ(doc.Object(id)->zOrder, id);
    const int added = doc.NewObject();
    // A new object takes the next order above every order read.
    EXPECT_EQ(doc.Object(added)->zOrder, 30);
    EXPECT_EQ(doc.TakeFrontOrder(), 31); // an object brought to the front
    // Back orders start at -1 and drop by one on each call.
    EXPECT_EQ(doc.TakeBackOrder(), -1);
    EXPECT_EQ(doc.TakeBackOrder(), -2);

    // Clearing keeps the counters; a smaller layout read afterwards does not
    // lower the front counter.
    doc.ClearLayout();
    EXPECT_EQ(doc.SlotCount(), 0);
    // The counters sit one past the last orders handed out: 32 after 31, and -3 after -2.
    EXPECT_EQ(doc.frontCounter, 32);
    EXPECT_EQ(doc.backCounter, -3);
    // With no slots, Object returns nullptr even for id 0.
    EXPECT_EQ(doc.Object(0), nullptr);
    ASSERT_TRUE(doc.LoadLayoutFile(path));
    // Thirty objects need orders only up to 30, so the higher counter is kept.
    EXPECT_EQ(doc.frontCounter, 32);
}
