// Documents made by the writer are checked with the tools of the system:
// qpdf for the file structure, pdftotext for the Japanese text.
#include "tests/printing/pdf/BitmapFileBuilder.h"
#include "tests/printing/pdf/PdfTestSupport.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Copies the UTF-8 code units of a u8 literal byte for byte into a std::string, so they can be
// searched for in tool output, which is plain chars.
std::string Utf8(std::u8string_view text)
{
    return std::string(text.begin(), text.end());
}

// The fixture's helpers run checking tools on a written file and need each tool to be found on the
// system. ExpectQpdfClean skips the test without its tool; TextOf returns an empty string.
class PdfReaderCheckTest : public pdftest::PdfFolderTest {
protected:
    // Runs qpdf --check: exit 0 and no warnings.
    void ExpectQpdfClean(const fs::path& pdf)
    {
        const std::string qpdf = pdftest::FindTool("qpdf");
        // GTEST_SKIP here only returns from this helper, so the caller has to test IsSkipped()
        // afterwards, as the test below does.
        if (qpdf.empty())
            GTEST_SKIP() << "qpdf is not installed (Debian package qpdf): structure check skipped";
        const auto result = pdftest::RunTool(qpdf, {"--check", pdf.string()});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // The exit code alone is not taken as enough: the output must hold no WARNING and must
        // hold the success line.
        EXPECT_EQ(result.output.find("WARNING"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("No syntax or stream encoding errors found"), std::string::npos) << result.output;
    }
    // The UTF-8 text pdftotext reads from the file.
    std::string TextOf(const fs::path& pdf)
    {
        const std::string tool = pdftest::FindTool("pdftotext");
        if (tool.empty())
            return {};
        // The "-" output name makes pdftotext write the text to standard output, which RunTool
        // returns.
        const auto result = pdftest::RunTool(tool, {"-enc", "UTF-8", pdf.string(), "-"});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }
};

} // namespace

TEST_F(PdfReaderCheckTest, DrawingsTextAndBookmarksPassTheChecks)
{
    const fs::path file = dir_ / "estimate.pdf";
    {
        TagPDFDocument doc("Sorvi 3.50");
        ASSERT_TRUE(doc.BeginDocument(OpenOutput(file)));
        doc.SetPaper(9, 1);
        TagPDFContents* page = doc.NewPage();
        page->SetFont(0);
        page->SetFontSize(8);
        page->DrawText(20, 20, "御見積書"_sj);
        page->SetFont(1);
        page->SetFontSize(4);
        page->SetUnderline(true);
        // Full-width text, half-width katakana, and ASCII with parentheses and a backslash, which
        // a PDF literal string would have to escape, all in one line.
        page->DrawText(20, 40, "工事名称 ｺｳｼﾞ (A\\B)"_sj);
        page->SetUnderline(false);
        for (int style = 0; style <= 4; ++style) {
            page->SetDash(style);
            // The stroke colour is 0x80 times the style: 0, 0x80, 0x100, 0x180 and 0x200.
            page->SetStrokeColor(0x000080u * static_cast<unsigned>(style));
            page->DrawLine(20, 60.0 + style * 5, 190, 60.0 + style * 5);
        }
        page->SetDash(0);
        page->SetLineWidth(0.3);
        page->DrawRect(20, 100, 100, 130);
        page->SetFillMode(0);
        page->SetFillColor(0xCCFFCC);
        page->DrawRect(110, 100, 190, 130);
        page->DrawRoundRect(20, 140, 100, 170, 3, 3);
        page->SetFillMode(1);
        page->DrawRoundRect(110, 140, 190, 170, 3, 3);
        // Pictures of 1, 4, 8 and 24 bits a pixel, one of them drawn twice.
        std::vector<pdftest::Bgr> palette(256);
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 0x40};
        // Alternating 4-by-4 squares of indices 0 and 1. For example, pixel (5,2) gives (1+0)%2 =
        // 1.
        const auto checker = [](int x, int y) { return static_cast<std::uint32_t>((x / 4 + y / 4) % 2); };
        // The odd widths leave partly filled bytes. For example, 33 pixels at 1 bit fill four
        // bytes and one bit of a fifth.
        const auto one = pdftest::BuildBitmapFile(33, 17, 1, {palette[0], palette[200]}, checker);
        const auto four = pdftest::BuildBitmapFile(31, 9, 4, {palette.begin(), palette.begin() + 16}, [](int x, int y) {
            return static_cast<std::uint32_t>((x + y) % 16);
        });
        const auto eight = pdftest::BuildBitmapFile(
            17, 5, 8, palette, [](int x, int y) { return static_cast<std::uint32_t>(x * 15 + y); });
        const auto rgb = pdftest::BuildBitmapFile(
            7, 7, 24, {}, [](int x, int y) { return static_cast<std::uint32_t>(x * 0x240000 + y * 0x2400 + 0x80); });
        EXPECT_TRUE(page->DrawBitmap(20, 180, 30, 15, one));
        EXPECT_TRUE(page->DrawBitmap(60, 180, 30, 15, four));
        EXPECT_TRUE(page->DrawBitmap(100, 180, 30, 15, eight));
        EXPECT_TRUE(page->DrawBitmap(140, 180, 30, 15, rgb));
        page->DrawImage(20, 200, 60, 30, 0);
        EXPECT_EQ(page->AddOutline("1", "見積書"_sj), 1);
        EXPECT_EQ(page->AddOutline("1.1", "工事"_sj), 1);

        TagPDFContents* second = doc.NewPage();
        second->DrawText(20, 20, "内訳明細書"_sj);
        // The second page adds outline entries after the first page's, one of them with a plain
        // ASCII title. Every call must return 1.
        EXPECT_EQ(second->AddOutline("1.2", "内訳"_sj), 1);
        EXPECT_EQ(second->AddOutline("1.2.1", "ｺｳｼﾞ"_sj), 1);
        EXPECT_EQ(second->AddOutline("2", "Plain"), 1);
        // A page with nothing drawn must still give a file that passes the checks.
        doc.NewPage(); // nothing drawn
        doc.Title = "見積書"_sj;
        doc.Subject = "テスト工事"_sj;
        ASSERT_TRUE(doc.EndDocument(true));
    }
    ExpectQpdfClean(file);
    // ExpectQpdfClean reports failures and skips only through the test's state, so both are tested
    // here before qpdf is run again.
    if (HasFailure() || IsSkipped())
        return;
    // Bookmark titles and the information read back as the Japanese texts.
    const auto outlines = pdftest::RunTool(pdftest::FindTool("qpdf"), {"--json", "--json-key=outlines", file.string()});
    // Each entry is the JSON pair "title": "…" written with \x22 for its quotes. Finding it shows
    // that the bookmark title reads back as the Japanese text.
    for (const char8_t* title :
         {u8"\x22title\x22: \x22見積書\x22", u8"\x22title\x22: \x22工事\x22", u8"\x22title\x22: \x22内訳\x22",
          u8"\x22title\x22: \x22ｺｳｼﾞ\x22", u8"\x22title\x22: \x22Plain\x22"})
        EXPECT_NE(outlines.output.find(Utf8(title)), std::string::npos) << outlines.output;
    // Only the text check depends on pdftotext. The qpdf checks above have already run.
    if (pdftest::FindTool("pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils): text check skipped";
    const std::string text = TextOf(file);
    EXPECT_NE(text.find(Utf8(u8"御見積書")), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8(u8"工事名称")), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8(u8"内訳明細書")), std::string::npos) << text;
}
