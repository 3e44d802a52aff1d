#include "printing/pdf/PdfContents.h"

#include "tests/printing/pdf/PdfTestSupport.h"
#include "printing/pdf/PdfDocument.h"
#include "printing/pdf/PdfStrings.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

namespace {

// A4 portrait document with one page to draw on.
class PdfContentsTest : public pdftest::PdfFolderTest {
protected:
    void SetUp() override
    {
        PdfFolderTest::SetUp();
        doc_ = std::make_unique<TagPDFDocument>("Sorvi 3.50");
        ASSERT_TRUE(doc_->BeginDocument(OpenOutput(dir_ / "c.pdf")));
        doc_->SetPaper(9, 1);
        page_ = doc_->NewPage();
    }
    // The operators written since the last call.
    std::string Take()
    {
        std::string s = page_->Buffer().substr(seen_);
        seen_ = page_->Buffer().size();
        return s;
    }

    std::unique_ptr<TagPDFDocument> doc_;
    TagPDFContents* page_ = nullptr;
    std::size_t seen_ = 0;
};

} // namespace

TEST_F(PdfContentsTest, LineWritesItsStateOnceAndThenOnlyThePath)
{
    page_->DrawLine(10, 10, 100, 10);
    EXPECT_EQ(Take(), "0.00 0.00 0.00 RG \n2.83 w\n[] 0 d\n28.35 813.64 m\n283.50 813.64 l\nS\nn\n");
    page_->DrawLine(10, 20, 100, 20);
    EXPECT_EQ(Take(), "28.35 785.29 m\n283.50 785.29 l\nS\nn\n");
    page_->SetStrokeColor(0x0000FF); // red
    page_->SetLineWidth(0.5);
    page_->DrawLine(0, 0, 1, 1);
    EXPECT_EQ(Take(), "1.00 0.00 0.00 RG \n1.42 w\n0.00 841.99 m\n2.83 839.16 l\nS\nn\n");
}

TEST_F(PdfContentsTest, RectanglesOutlinedAndFilled)
{
    page_->DrawRect(10, 10, 20, 30);
    EXPECT_EQ(Take(), "[] 0 d\n2.83 w\n0.00 0.00 0.00 RG \n"
                      "28.35 813.64 m\n28.35 756.94 l\n56.70 756.94 l\n56.70 813.64 l\ns\n");
    page_->SetFillMode(0);
    page_->SetFillColor(0xFFFFFF); // white, the first fill colour of the page
    page_->DrawRect(10, 10, 20, 30);
    EXPECT_EQ(Take(), "1.00 1.00 1.00 rg \n28.35 813.64 m\n28.35 756.94 l\n56.70 756.94 l\n56.70 813.64 l\nb\n");
    page_->DrawRect(10, 10, 20, 30);
    EXPECT_EQ(Take(), "28.35 813.64 m\n28.35 756.94 l\n56.70 756.94 l\n56.70 813.64 l\nb\n");
}

TEST_F(PdfContentsTest, FirstColourOfAPageIsWrittenEvenWhenWhite)
{
    page_->SetStrokeColor(0xFFFFFF);
    page_->DrawLine(0, 0, 1, 0);
    EXPECT_EQ(Take().substr(0, 19), "1.00 1.00 1.00 RG \n");
    page_->SetStrokeColor(0x00FF00);
    page_->DrawLine(0, 0, 1, 0);
    EXPECT_EQ(Take().substr(0, 19), "0.00 1.00 0.00 RG \n");
}

TEST_F(PdfContentsTest, RoundedRectangle)
{
    page_->SetFillMode(0);
    page_->DrawRoundRect(10, 10, 50, 30, 3, 3);
    const std::string expected = "[] 0 d\n0.00 0.00 0.00 RG \n0.00 0.00 0.00 rg \n2.83 w\n"
                                 "36.85 813.64 m\n"                              // (13, 10)
                                 "133.24 813.64 l\n"                             // (47, 10)
                                 "137.95 813.64 141.75 809.84 141.75 805.14 c\n" // (48.659, 10) (50, 11.341) (50, 13)
                                 "141.75 765.45 l\n"                             // (50, 27)
                                 "141.75 760.75 137.95 756.94 133.24 756.94 c\n" // (50, 28.659) (48.659, 30) (47, 30)
                                 "36.85 756.94 l\n"                              // (13, 30)
                                 "32.15 756.94 28.35 760.75 28.35 765.45 c\n"    // (11.341, 30) (10, 28.659) (10, 27)
                                 "28.35 805.14 l\n"                              // (10, 13)
                                 "28.35 809.84 32.15 813.64 36.85 813.64 c\n"    // (10, 11.341) (11.341, 10) (13, 10)
                                 "b\n";
    EXPECT_EQ(Take(), expected);
    page_->SetFillMode(1);
    page_->DrawRoundRect(10, 10, 50, 30, 3, 3);
    const std::string outline = Take();
    EXPECT_EQ(outline.substr(0, 15), "36.85 813.64 m\n");
    EXPECT_EQ(outline.substr(outline.size() - 2), "s\n");
}

TEST_F(PdfContentsTest, DashStyles)
{
    const std::pair<int, const char*> cases[] = {
        {1, "[5 2] 0 d\n"},         {2, "[2 2] 0 d\n"}, {3, "[4 2 1 2] 0 d\n"},
        {4, "[4 2 2 2 2 2] 0 d\n"}, {0, "[] 0 d\n"},    {7, ""}, // recorded, nothing written
    };
    page_->DrawLine(0, 0, 1, 0);
    Take();
    for (const auto& [style, op] : cases) {
        page_->SetDash(style);
        page_->DrawLine(0, 0, 1, 0);
        EXPECT_EQ(Take(), std::string(op) + "0.00 841.99 m\n2.83 841.99 l\nS\nn\n") << style;
    }
    // Back to solid after the unknown style: written again.
    page_->SetDash(0);
    page_->DrawLine(0, 0, 1, 0);
    EXPECT_EQ(Take().substr(0, 7), "[] 0 d\n");
}

TEST_F(PdfContentsTest, TextWithBaselineFontAndUnderline)
{
    page_->SetFontSize(5);
    page_->SetUnderline(true);
    page_->DrawText(10, 20, "ABC");
    EXPECT_EQ(Take(), "/F2 14.17 Tf\n0.00 0.00 0.00 rg \n0.00 TL\nBT\n28.35 773.95 Td\n(ABC)Tj\nET\n"
                      "0.00 0.00 0.00 RG \n0.28 w\n[] 0 d\n28.35 772.54 m\n49.61 772.54 l\nS\nn\n");
    // The underline's width was only borrowed: the next line asks for 1 mm again.
    page_->SetUnderline(false);
    page_->DrawLine(0, 0, 1, 0);
    EXPECT_EQ(Take(), "2.83 w\n0.00 841.99 m\n2.83 841.99 l\nS\nn\n");
    page_->SetFont(0);
    page_->DrawText(0, 0, "見積"_sj);
    EXPECT_EQ(Take(), "/F1 14.17 Tf\nBT\n0.00 830.65 Td\n<8CA990CF>Tj\nET\n");
    page_->SetFont(1);
    page_->DrawText(0, 0, "A");
    EXPECT_EQ(Take(), "/F2 14.17 Tf\nBT\n0.00 830.65 Td\n(A)Tj\nET\n");
    EXPECT_EQ(pdftest::ToVector(page_->FontsUsed()), (std::vector<int>{1, 0}));
}

// A half-width blank, the bar and the sigma are kept in the text but shown
// invisibly (render mode 3); around them every run of the text is placed
// by its offset from the start of the line (half the font size a byte, 5 mm
// being 14.17 points); the bar and the sigma are drawn as strokes in the text's colour.
TEST_F(PdfContentsTest, BlanksBarsAndSigmasAreWrittenInvisiblyAndWhatFollowsIsPlacedByItsOffset)
{
    page_->SetFontSize(5);
    page_->DrawText(0, 0, "A");
    Take();
    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"A B", "(A)Tj\n7.09 0 Td\n3 Tr\n( )Tj\n0 Tr\n7.08 0 Td\n(B)Tj\n"},
        {"  1", "3 Tr\n(  )Tj\n0 Tr\n14.17 0 Td\n(1)Tj\n"},
        {"1 ", "(1)Tj\n7.09 0 Td\n3 Tr\n( )Tj\n0 Tr\n"},
        {"24年 5月"_sj, "<3234944E>Tj\n28.34 0 Td\n3 Tr\n( )Tj\n0 Tr\n7.09 0 Td\n<358C8E>Tj\n"},
        // ポ ends in the byte of the bar and 表 in the byte of the yen sign:
        // neither is cut.
        {"ポ表"_sj, nullptr},
        {"A|"_sj, "(A)Tj\n7.09 0 Td\n3 Tr\n(|)Tj\n0 Tr\n"},
        {"∑"_sj, "3 Tr\n<8794>Tj\n0 Tr\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page_->DrawText(0, 0, c.text);
        const std::string written = Take();
        if (c.written == nullptr) {
            EXPECT_EQ(written, "BT\n0.00 830.65 Td\n" + sorvi::pdf::PdfByteString(c.text) + "Tj\nET\n");
            continue;
        }
        ASSERT_TRUE(written.starts_with("BT\n0.00 830.65 Td\n" + std::string(c.written) + "ET\n")) << written;
    }

    // The figures come after the text object, each in a saved graphics
    // state in the fill colour, and leave the page's stroke state alone.
    page_->SetFillColor(0x0000FF);
    page_->DrawText(10, 20, "|");
    EXPECT_EQ(Take(), "1.00 0.00 0.00 rg \nBT\n28.35 773.95 Td\n3 Tr\n(|)Tj\n0 Tr\nET\n"
                      "q\n1.00 0.00 0.00 RG \n0.71 w\n[] 0 d\n1 J\n1 j\n31.89 785.29 m\n31.89 772.25 l\nS\nQ\n");
    page_->DrawLine(0, 0, 1, 0);
    EXPECT_EQ(Take(), "0.00 0.00 0.00 RG \n2.83 w\n[] 0 d\n0.00 841.99 m\n2.83 841.99 l\nS\nn\n");
}

TEST_F(PdfContentsTest, EveryPageStartsWithAnEmptyCache)
{
    page_->SetFontSize(5);
    page_->SetStrokeColor(0x0000FF);
    page_->DrawLine(0, 0, 1, 0);
    page_->DrawText(0, 0, "A");
    TagPDFContents* second = doc_->NewPage();
    EXPECT_TRUE(page_->Buffer().empty()); // flushed to the scratch file
    second->DrawLine(0, 0, 1, 0);
    second->DrawText(0, 0, "A");
    EXPECT_EQ(second->Buffer(), "0.00 0.00 0.00 RG \n2.83 w\n[] 0 d\n0.00 841.99 m\n2.83 841.99 l\nS\nn\n"
                                "/F2 28.35 Tf\n0.00 0.00 0.00 rg \n0.00 TL\nBT\n0.00 819.31 Td\n(A)Tj\nET\n");
}

TEST_F(PdfContentsTest, CoordinatesFollowTheCurrentPageHeight)
{
    doc_->SetPaper(9, 2); // landscape: 210 mm high
    page_->DrawLine(0, 10, 0, 10);
    EXPECT_NE(Take().find("0.00 567.00 m\n"), std::string::npos);
}
