/*
 * Tests the PDF document writer end to end. A document is begun on an output opened in the
 * fixture's folder, pages are added and drawn on, and EndDocument writes the objects,
 * cross-reference table and trailer; the tests then read the file back and compare whole files or
 * single object bodies. Object numbers follow a fixed order: catalog 1, outlines 2, page tree 3,
 * two fonts with their descendants and descriptors 4 to 9, then each page and its content stream,
 * then bookmarks and images in call order, and the information dictionary last. Other tests cover
 * paper boxes, outline links, information texts, images, and failed opening, writing or renaming.
 */
#include "printing/pdf/PdfDocument.h"

#include "tests/support/FileWriteFailure.h"
#include "tests/printing/pdf/PdfTestSupport.h"
#include "common/io/AtomicFile.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfOutput.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <stdexcept>

using pdftest::MaskDates;
using pdftest::ObjectBody;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Begin and Finish share the default file name, so a test calling both without a name reads back
// the same file it began.
class PdfDocumentTest : public pdftest::PdfFolderTest {
protected:
    // A document begun on dir_/name, A4 portrait.
    std::unique_ptr<TagPDFDocument> Begin(const std::string& name = "out.pdf")
    {
        auto doc = std::make_unique<TagPDFDocument>("Sorvi 3.50");
        // EXPECT rather than ASSERT: gtest's fatal assertions return from the enclosing function,
        // so they need a void function; a failed begin is recorded and the document is still
        // returned.
        EXPECT_TRUE(doc->BeginDocument(OpenOutput(dir_ / name)));
        doc->SetPaper(9, 1);
        return doc;
    }
    std::string Finish(TagPDFDocument& doc, const std::string& name = "out.pdf")
    {
        // Passing true puts the file at its name as part of ending; with false the caller must
        // take the output with ReleaseOutput and Commit it, as the last test shows.
        EXPECT_TRUE(doc.EndDocument(true));
        return Read(dir_ / name);
    }
};

// Builds the expected bodies of the three objects of one font (font, descendant, descriptor),
// numbered first, first + 1 and first + 2, joined by NUL characters for SplitAtZero. For example,
// first 7 refers to descendant 8 and descriptor 9 and takes the resource name /F2, since only
// first 4 gets /F1.
std::string FontObjects(const std::string& name, int first, int flags)
{
    const std::string n = std::to_string(first);
    return "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /" + name + "\n/Name /F" + std::to_string(first == 4 ? 1 : 2) +
           "\n/DescendantFonts [" + std::to_string(first + 1) + " 0 R ]\n/Encoding /90ms-RKSJ-H\n>>\n" + '\0' +
           "<<\n/Type /Font\n/Subtype /CIDFontType2\n/WinCharSet /128\n/BaseFont /" + name +
           "\n/CIDSystemInfo <<\n/Registry (Adobe)\n/Ordering (Japan1)\n/Supplement 2\n>>\n/DW 1000\n"
           "/W [231 631 500 ]\n/FontDescriptor " +
           std::to_string(first + 2) + " 0 R \n>>\n" + '\0' + "<<\n/Type /FontDescriptor\n/BaseFont /" + name +
           "\n/Ascent 859\n/CapHeight 859\n/Descent -141\n/MissingWidth 500\n/Flags " + std::to_string(flags) +
           "\n/ItalicAngle 0\n/StemV 78\n/FontBBox [0 -141 1000 859 ]\n>>\n";
}

// Splits at every NUL: n separators give n + 1 parts, an empty string gives one empty part, and
// two separators in a row give an empty part between them.
std::vector<std::string> SplitAtZero(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = s.find('\0', start);
        // On the last part end is npos, and substr clamps the too-large count to the rest of the
        // string.
        parts.push_back(s.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

TEST_F(PdfDocumentTest, TwoPageFileIsWrittenByteForByte)
{
    auto doc = Begin();
    TagPDFContents* page1 = doc->NewPage();
    page1->DrawLine(10, 10, 100, 10);
    page1->DrawText(10, 20, "ABC");
    // A page with nothing drawn still gets a page object and a content stream: its font dictionary
    // is empty and its stream has Length 0.
    doc->NewPage(); // nothing drawn
    const std::string pdf = MaskDates(Finish(*doc));

    // The first drawing writes the whole stroke state (black, 1 mm as 2.83, solid dash). The text
    // baseline lies 0.8 of the font size below y: with the default 10 mm font, 20 + 8 = 28 mm
    // down, 841.99 - 79.38 = 762.61.
    const std::string content1 = "0.00 0.00 0.00 RG \n2.83 w\n[] 0 d\n28.35 813.64 m\n283.50 813.64 l\nS\nn\n"
                                 "/F2 28.35 Tf\n0.00 0.00 0.00 rg \n0.00 TL\nBT\n28.35 762.61 Td\n(ABC)Tj\nET\n";
    std::vector<std::string> bodies = {
        "<<\n/Type /Catalog\n/Outlines 2 0 R \n/Pages 3 0 R \n>>\n",
        "<<\n/Type /Outlines\n/Count 0\n>>\n",
        "<<\n/Type /Pages\n/MediaBox [ 0 0 595.35 841.99 ]\n/Kids [ 10 0 R 12 0 R ]\n/Count 2\n>>\n",
    };
    // Both fonts are always written, Mincyo at 4 with flags 7 and Gothic at 7 with flags 5, even
    // though page 1 uses only Gothic.
    for (const auto& part : SplitAtZero(FontObjects("Mincyo", 4, 7)))
        bodies.push_back(part);
    for (const auto& part : SplitAtZero(FontObjects("Gothic", 7, 5)))
        bodies.push_back(part);
    // Only the font the page drew with, /F2 as object 7, is listed in its resources.
    bodies.push_back("<<\n/Type /Page\n/Parent 3 0 R \n/Resources <<\n/Font <<\n/F2 7 0 R \n>>\n"
                     "/ProcSet [ /PDF /Text ]\n>>\n/Contents 11 0 R \n>>\n");
    // Length counts the content bytes only; the newline before endstream is not included.
    bodies.push_back("<<\n/Length " + std::to_string(content1.size()) + "\n/Filter []\n>>\nstream\n" + content1 +
                     "\nendstream\n");
    bodies.push_back("<<\n/Type /Page\n/Parent 3 0 R \n/Resources <<\n/Font <<\n>>\n"
                     "/ProcSet [ /PDF /Text ]\n>>\n/Contents 13 0 R \n>>\n");
    bodies.push_back("<<\n/Length 0\n/Filter []\n>>\nstream\n\nendstream\n");
    bodies.push_back("<<\n/CreationDate (D:00000000000000)\n/ModDate (D:00000000000000)\n/Creator (Sorvi 3.50)\n"
                     "/Producer (Sorvi 3.50)\n/Author ()\n/Title ()\n/Keywords ()\n/Subject ()\n>>\n");
    // 3 document objects, 6 font objects, 2 objects for each of the 2 pages, and the information
    // dictionary make 14.
    ASSERT_EQ(bodies.size(), 14u);

    std::string expected = "%PDF-1.3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Each offset is taken before the "N 0 obj" header, which is where the cross-reference
        // entry must point.
        offsets.push_back(expected.size());
        expected += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "endobj\n";
    }
    const std::size_t xref = expected.size();
    // The subsection starts at object 0 and counts 15: the free entry 0, with generation 65535,
    // plus the 14 objects.
    expected += "xref\n0 15\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // An entry is exactly 20 bytes, its trailing space and newline included; the 21st byte
        // holds snprintf's terminator.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        ASSERT_EQ(std::string(entry).size(), 20u);
        expected += entry;
    }
    // startxref gives the byte offset of the "xref" keyword.
    expected +=
        "trailer\n<<\n/Size 15\n/Root 1 0 R \n/Info 14 0 R \n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    EXPECT_EQ(pdf, expected);
    EXPECT_EQ(pdf.rfind("%PDF-1.3\n", 0), 0u);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

// SetPaper returns the page tree node, so writing that node alone shows the media box for each
// code and orientation. Orientation 2 swaps the sides of code 9, and code 0 gives the same box as
// code 9 in portrait.
TEST_F(PdfDocumentTest, PaperSizesAndOrientation)
{
    struct Case {
        int code;
        int orientation;
        const char* mediaBox;
    };
    const Case cases[] = {
        {9, 1, "/MediaBox [ 0 0 595.35 841.99 ]\n"},   {9, 2, "/MediaBox [ 0 0 841.99 595.35 ]\n"},
        {13, 1, "/MediaBox [ 0 0 515.97 728.59 ]\n"},  {8, 1, "/MediaBox [ 0 0 841.99 1190.70 ]\n"},
        {11, 1, "/MediaBox [ 0 0 708.75 1003.59 ]\n"}, {12, 0, "/MediaBox [ 0 0 1003.59 708.75 ]\n"},
        {0, 1, "/MediaBox [ 0 0 595.35 841.99 ]\n"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps an earlier SetPaper from carrying over.
        TagPDFDocument doc("Sorvi 3.50");
        ASSERT_TRUE(doc.BeginDocument(OpenOutput(dir_ / "paper.pdf")));
        TagPDFPages* node = doc.SetPaper(c.code, c.orientation);
        ASSERT_NE(node, nullptr);
        sorvi::pdf::PdfOutput out;
        node->Write(out);
        EXPECT_NE(out.Text().find(c.mediaBox), std::string::npos) << c.code << "/" << c.orientation << out.Text();
    }
}

// Keys are compared part by part as numbers, so 1.9 comes before 1.10 where plain text order would
// put 1.10 first. Object numbers follow the calls instead: "2" is 12, "1.2" is 13, "1" is 14,
// "1.10" is 15 and "1.9" is 16.
TEST_F(PdfDocumentTest, BookmarksAreOrderedByNumericKeysAndNested)
{
    auto doc = Begin();
    doc->NewPage(); // objects 10, 11
    // Objects 12 to 16 in the order of the calls.
    for (const char* key : {"2", "1.2", "1", "1.10", "1.9"})
        EXPECT_EQ(doc->AddOutline(key, std::string("T") + key, nullptr), 1);
    const std::string pdf = Finish(*doc);

    const auto& outlines = doc->Outlines();
    ASSERT_EQ(outlines.EntryCount(), 5);
    std::vector<std::string> keys;
    for (int i = 0; i < outlines.EntryCount(); ++i)
        keys.push_back(outlines.EntryAt(i)->Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "1.2", "1.9", "1.10", "2"}));

    // /PageMode /UseOutlines appears only when bookmarks exist; the test without bookmarks checks
    // its absence.
    EXPECT_NE(ObjectBody(pdf, 1).find("/PageMode /UseOutlines\n"), std::string::npos);
    // The root's chain runs in key order from "1" (14) to "2" (12), and Count 5 includes the three
    // nested entries.
    EXPECT_EQ(ObjectBody(pdf, 2), "<<\n/Type /Outlines\n/First 14 0 R \n/Last 12 0 R \n/Count 5\n>>\n");
    // "1" (object 14): children 1.2 (13), 1.9 (16), 1.10 (15).
    EXPECT_EQ(ObjectBody(pdf, 14), "<<\n/Parent 2 0 R \n/Title (T1)\n/Next 12 0 R \n"
                                   "/Dest [ 10 0 R  /XYZ 0 841.99 0 ]\n/Count 3\n/First 13 0 R \n/Last 15 0 R \n>>\n");
    EXPECT_EQ(ObjectBody(pdf, 13), "<<\n/Parent 14 0 R \n/Title (T1.2)\n/Next 16 0 R \n"
                                   "/Dest [ 10 0 R  /XYZ 0 841.99 0 ]\n>>\n");
    EXPECT_EQ(ObjectBody(pdf, 16), "<<\n/Parent 14 0 R \n/Title (T1.9)\n/Prev 13 0 R \n/Next 15 0 R \n"
                                   "/Dest [ 10 0 R  /XYZ 0 841.99 0 ]\n>>\n");
    EXPECT_EQ(ObjectBody(pdf, 15), "<<\n/Parent 14 0 R \n/Title (T1.10)\n/Prev 16 0 R \n"
                                   "/Dest [ 10 0 R  /XYZ 0 841.99 0 ]\n>>\n");
    EXPECT_EQ(ObjectBody(pdf, 12), "<<\n/Parent 2 0 R \n/Title (T2)\n/Prev 14 0 R \n"
                                   "/Dest [ 10 0 R  /XYZ 0 841.99 0 ]\n>>\n");
    EXPECT_NE(pdf.find("/Info 17 0 R \n"), std::string::npos);
}

// Each case gives keys in call order and, for each entry in key order, the keys of its parent,
// previous and next entries.
TEST_F(PdfDocumentTest, OutlineTreeShapes)
{
    struct Case {
        std::vector<const char*> keys;
        // per entry in key order: parent key ("" = root), previous, next
        std::vector<std::array<const char*, 3>> links;
    };
    const Case cases[] = {
        // No level 0: the shallowest level hangs on the root.
        {{"1.1", "1.2", "1.2.1"}, {{{"", "", "1.2"}}, {{"", "1.1", ""}}, {{"1.2", "", ""}}}},
        // A skipped level: 1.1.1 and 1.1.2 hang on 1 and stay in one chain with 1.2.
        {{"1", "1.1.1", "1.1.2", "1.2"},
         {{{"", "", ""}}, {{"1", "", "1.1.2"}}, {{"1", "1.1.1", "1.2"}}, {{"1", "1.1.2", ""}}}},
        // Deeper entries are forgotten when a shallower one follows.
        {{"1", "1.1", "2", "2.1"}, {{{"", "", "2"}}, {{"1", "", ""}}, {{"", "1", ""}}, {{"2", "", ""}}}},
    };
    for (const Case& c : cases) {
        auto doc = Begin();
        doc->NewPage();
        for (const char* key : c.keys)
            ASSERT_EQ(doc->AddOutline(key, key, nullptr), 1);
        ASSERT_TRUE(doc->EndDocument(true));
        const auto& outlines = doc->Outlines();
        int rootChildren = 0;
        for (int i = 0; i < outlines.EntryCount(); ++i) {
            const TagPDFOutLineEntry* e = outlines.EntryAt(i);
            // The root and a missing link both map to "", so both compare with the empty strings
            // of the cases.
            const auto keyOf = [&](const TagPDFOuntLineBase* p) -> std::string {
                if (p == &outlines || p == nullptr)
                    return "";
                return static_cast<const TagPDFOutLineEntry*>(p)->Key;
            };
            EXPECT_EQ(keyOf(e->Parent), c.links[static_cast<std::size_t>(i)][0]) << e->Key;
            EXPECT_EQ(keyOf(e->Prev), c.links[static_cast<std::size_t>(i)][1]) << e->Key;
            EXPECT_EQ(keyOf(e->Next), c.links[static_cast<std::size_t>(i)][2]) << e->Key;
            // The parent's first and last enclose the chain.
            if (e->Prev == nullptr) {
                EXPECT_EQ(e->Parent->First, e) << e->Key;
            }
            if (e->Next == nullptr) {
                EXPECT_EQ(e->Parent->Last, e) << e->Key;
            }
            if (e->Parent == &outlines)
                ++rootChildren;
        }
        // At least one entry must hang on the root, even in the case that has no top-level key.
        EXPECT_GT(rootChildren, 0);
        // The root's Count equals the number of keys, nested entries included.
        EXPECT_EQ(outlines.Count, static_cast<int>(c.keys.size()));
    }
}

TEST_F(PdfDocumentTest, EqualKeysAreAllKeptAndKeysWithoutDigitsRefused)
{
    auto doc = Begin();
    // Before any page exists, AddOutline refuses with 0.
    EXPECT_EQ(doc->AddOutline("1", "no page yet", nullptr), 0);
    TagPDFContents* page = doc->NewPage();
    EXPECT_EQ(page->AddOutline("1", "first"), 1);
    EXPECT_EQ(page->AddOutline("1", "second"), 1);
    // Keys without any digit are refused, the empty key included; equal keys are both kept, in
    // call order.
    EXPECT_EQ(page->AddOutline("abc", "no digits"), 0);
    EXPECT_EQ(page->AddOutline("", "empty"), 0);
    const auto& outlines = doc->Outlines();
    ASSERT_EQ(outlines.EntryCount(), 2);
    EXPECT_EQ(outlines.EntryAt(0)->Title, "first");
    EXPECT_EQ(outlines.EntryAt(1)->Title, "second");
    const std::string pdf = Finish(*doc);
    // The refused keys are not counted.
    EXPECT_EQ(ObjectBody(pdf, 2).find("/Count 2\n") != std::string::npos, true);
}

TEST_F(PdfDocumentTest, WithoutBookmarksTheCatalogHasNoPageMode)
{
    auto doc = Begin();
    doc->NewPage();
    const std::string pdf = Finish(*doc);
    EXPECT_EQ(ObjectBody(pdf, 1).find("/PageMode"), std::string::npos);
    EXPECT_EQ(ObjectBody(pdf, 2), "<<\n/Type /Outlines\n/Count 0\n>>\n");
}

// Information texts are written as hex UTF-16 after the FEFF byte-order mark, so "A(B)" needs no
// escaping of its parentheses. With one page (objects 10 and 11), the information dictionary is
// object 12.
TEST_F(PdfDocumentTest, InformationTextsAreUtf16WithoutLanguageEscape)
{
    auto doc = Begin();
    doc->NewPage();
    doc->Title = "見積書"_sj;
    doc->Subject = "ｺｳｼﾞ"_sj; // half-width katakana only
    doc->Author = "A(B)";
    const std::string pdf = Finish(*doc);
    const std::string info = ObjectBody(pdf, 12);
    EXPECT_NE(info.find("/Creator (Sorvi 3.50)\n/Producer (Sorvi 3.50)\n"), std::string::npos);
    EXPECT_NE(info.find("/Title <FEFF898B7A4D66F8>\n"), std::string::npos) << info;
    EXPECT_NE(info.find("/Subject <FEFFFF7AFF73FF7CFF9E>\n"), std::string::npos) << info;
    EXPECT_NE(info.find("/Author <FEFF0041002800420029>\n"), std::string::npos) << info;
    // No escape character (001B) may appear in the encoded texts.
    EXPECT_EQ(info.find("001B"), std::string::npos);
    // Both dates are 14 digits of local time.
    const auto created = info.find("/CreationDate (D:");
    ASSERT_NE(created, std::string::npos);
    // 17 is the length of "/CreationDate (D:", so this takes the 14 characters that follow it.
    const std::string date = info.substr(created + 17, 14);
    EXPECT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
    EXPECT_NE(info.find("/ModDate (D:" + date + ")"), std::string::npos);
}

// Each DrawBitmap adds a new image object even for identical data, while DrawImage reuses one by
// its index: 0 draws Im1 again, and 7, which names no image, draws nothing.
TEST_F(PdfDocumentTest, EveryAddedImageIsANewObjectListedOncePerPage)
{
    auto doc = Begin();
    TagPDFContents* page = doc->NewPage(); // 10, 11
    sorvi::pdf::PdfImageData image;
    image.Width = 2;
    image.Height = 1;
    image.Pixels = {255, 0, 0, 0, 0, 255};
    page->DrawBitmap(10, 10, 20, 10, image); // Im1 = 12
    page->DrawBitmap(40, 10, 20, 10, image); // Im2 = 13
    page->DrawImage(70, 10, 20, 10, 0);      // Im1 again
    page->DrawImage(70, 10, 20, 10, 7);      // not an image of the document: nothing
    EXPECT_EQ(doc->ImageCount(), 2);
    EXPECT_EQ(pdftest::ToVector(page->ImagesUsed()), (std::vector<int>{0, 1}));
    // The first image is drawn in a saved state scaled to 20 x 10 mm (56.70 x 28.35) at its
    // lower-left corner: x 10 mm is 28.35, and y is 10 + 10 = 20 mm down, 841.99 - 56.70 = 785.29.
    EXPECT_EQ(page->Buffer().find("q\n56.70 0 0 28.35 28.35 785.29 cm\n/Im1 Do\nQ\n"), 0u) << page->Buffer();
    const std::string pdf = Finish(*doc);
    // Im1 is drawn twice but listed once, and pages with images add /ImageC to the ProcSet.
    EXPECT_EQ(ObjectBody(pdf, 10), "<<\n/Type /Page\n/Parent 3 0 R \n/Resources <<\n/Font <<\n>>\n"
                                   "/XObject <<\n/Im1 12 0 R \n/Im2 13 0 R \n>>\n/ProcSet [ /PDF /Text /ImageC]\n>>\n"
                                   "/Contents 11 0 R \n>>\n");
    // RGB pixels are written raw: 2 x 1 pixels of 3 bytes each give Length 6.
    EXPECT_EQ(ObjectBody(pdf, 12), "<<\n/Type /XObject\n/Subtype /Image\n/Name /Im1\n/ColorSpace /DeviceRGB\n"
                                   "/Width 2\n/Height 1\n/BitsPerComponent 8\n/Length 6\n>>\nstream\n"
                                   "\xFF\x00\x00\x00\x00\xFF\nendstream\n"s);
}

// An indexed image writes a palette of 256 RRGGBB entries, padding unused ones with 000000, and
// one index byte per pixel, so 3 pixels give Length 3.
TEST_F(PdfDocumentTest, IndexedImageHasA256EntryPalette)
{
    sorvi::pdf::PdfImageData image;
    image.Width = 3;
    image.Height = 1;
    image.Indexed = true;
    image.Palette = {{0, 0, 0}, {0xFF, 0x80, 0x01}};
    image.Pixels = {0, 1, 1};
    TagPDFBitmap bitmap(image);
    // Built outside a document, the bitmap needs its Name set by hand.
    bitmap.Name = "Im1";
    sorvi::pdf::PdfOutput out;
    bitmap.Write(out);
    std::string palette = "000000 FF8001 ";
    for (int i = 2; i < 256; ++i)
        palette += "000000 ";
    EXPECT_EQ(out.Text(), "<<\n/Type /XObject\n/Subtype /Image\n/Name /Im1\n/ColorSpace [/Indexed /DeviceRGB 255 <" +
                              palette + "> ]\n/Width 3\n/Height 1\n/BitsPerComponent 8\n/Length 3\n>>\nstream\n" +
                              std::string("\x00\x01\x01", 3) + "\nendstream\n");
}

TEST_F(PdfDocumentTest, BeginWithoutOutputThrows)
{
    TagPDFDocument doc("Sorvi 3.50");
    try {
        doc.BeginDocument(nullptr);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invarid Stream");
    }
}

// Destroying a begun but unfinished document must leave no target file behind.
TEST_F(PdfDocumentTest, UnfinishedDocumentLeavesNoFileAndScratchIsPrivate)
{
    {
        auto doc = Begin("never.pdf");
        doc->NewPage()->DrawText(10, 10, "x");
        doc->NewPage();
        // The page scratch file exists only as an open, unlinked file.
        EXPECT_EQ(EntryCount(dir_ / "tmp"), 0u);
    }
    EXPECT_FALSE(fs::exists(dir_ / "never.pdf"));
    EXPECT_EQ(EntryCount(dir_), 1u); // only tmp/
}

TEST_F(PdfDocumentTest, FailedRenameIsReportedAndLeavesTheTargetAlone)
{
    // A non-empty folder at the target name makes the final rename fail.
    fs::create_directories(dir_ / "busy.pdf" / "inside"); // a non-empty folder cannot be replaced
    auto doc = Begin("busy.pdf");
    doc->NewPage()->DrawText(10, 10, "x");
    // The failure shows up three ways: EndDocument returns false, Failed() is true and Error() is
    // non-zero, while the folder stays in place.
    EXPECT_FALSE(doc->EndDocument(true));
    EXPECT_TRUE(doc->Failed());
    EXPECT_NE(doc->Error(), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "busy.pdf" / "inside"));
    EXPECT_EQ(EntryCount(dir_), 2u); // tmp/ and busy.pdf/
}

TEST_F(PdfDocumentTest, FailedWriteIsReported)
{
    auto doc = Begin("big.pdf");
    TagPDFContents* page = doc->NewPage();
    // 2000 lines make the output far larger than the 4096-byte limit set below.
    for (int i = 0; i < 2000; ++i)
        page->DrawLine(i % 200, 10, 100, i % 250);
    // Files of this process may not grow past 4 KiB while the document is written.
    bool ok = true;
    {
        // The limit holds only while failure is in scope, so the checks that follow run without
        // it.
        sorvi::test::FileWriteFailure failure(4096);
        ASSERT_TRUE(failure.Installed());
        ok = doc->EndDocument(true);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(doc->Failed());
    EXPECT_FALSE(fs::exists(dir_ / "big.pdf"));
}

TEST_F(PdfDocumentTest, EndDocumentTwiceOrUnbegunFails)
{
    TagPDFDocument unbegun("Sorvi 3.50");
    // Ending an unbegun document fails, and so does ending a document a second time.
    EXPECT_FALSE(unbegun.EndDocument(true));
    auto doc = Begin();
    doc->NewPage();
    EXPECT_TRUE(doc->EndDocument(true));
    EXPECT_FALSE(doc->EndDocument(true));
}

TEST_F(PdfDocumentTest, HundredsOfPagesAndBookmarks)
{
    auto doc = Begin();
    // The page numbering is worked through below. Page i is object 10 + 3i, so the last page (i =
    // 299) is 907, its bookmark is 909 and the information dictionary 910. Together with the free
    // entry this gives xref "0 911".
    constexpr int kPages = 300; // past one block of the pools and the ordered list's first slots
    for (int i = 0; i < kPages; ++i) {
        TagPDFContents* page = doc->NewPage();
        page->DrawText(10, 10, std::to_string(i));
        // The keys are added in falling order ("300.1" first) and must come back sorted ascending.
        ASSERT_EQ(page->AddOutline(std::to_string(kPages - i) + ".1", "t"), 1);
    }
    const std::string pdf = Finish(*doc);
    const auto& outlines = doc->Outlines();
    ASSERT_EQ(outlines.EntryCount(), kPages);
    for (int i = 0; i < kPages; ++i)
        EXPECT_EQ(outlines.EntryAt(i)->Key, std::to_string(i + 1) + ".1");
    // The pages' own objects: page i is object 10 + 3i (page, contents, bookmark).
    const std::string node = ObjectBody(pdf, 3);
    EXPECT_NE(node.find("/Kids [ 10 0 R 13 0 R 16 0 R "), std::string::npos);
    EXPECT_NE(node.find("907 0 R ]\n/Count 300\n"), std::string::npos);
    EXPECT_NE(pdf.find("xref\n0 911\n"), std::string::npos);
}

// EndDocument(false) writes the whole file but does not put it in place; ReleaseOutput hands the
// output over, and Commit puts the file at its name.
TEST_F(PdfDocumentTest, WithoutFreeingTheStreamTheCallerPutsTheFileInPlace)
{
    auto doc = Begin("kept.pdf");
    doc->NewPage()->DrawText(10, 10, "x");
    ASSERT_TRUE(doc->EndDocument(false));
    EXPECT_FALSE(fs::exists(dir_ / "kept.pdf"));
    auto output = doc->ReleaseOutput();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->Commit());
    const std::string pdf = Read(dir_ / "kept.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-1.3\n", 0), 0u);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}
