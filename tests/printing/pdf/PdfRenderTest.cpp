// What the common desktop renderers draw of the writer's text: the PDF is
// rendered by poppler (pdftoppm, the renderer of most Linux viewers), MuPDF
// (mutool draw) and Ghostscript, and the pixels are read where the text's
// blanks stand. A blank must leave the paper white there, and the text
// around it must be drawn; pdftotext must still read the blanks. (Where a
// renderer's substitute font has no glyph, as poppler's for a blank read
// through the CMap, it draws a crossed box over the neighbours.)
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"
#include "tests/printing/pdf/PdfTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;

namespace {

namespace fs = std::filesystem;

constexpr int kRenderDpi = 144;

// A grey page read from a binary PGM file.
struct RenderedPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // The darkest pixel of a rectangle in points from the top-left corner.
    int Darkest(double left, double top, double right, double bottom) const
    {
        const double scale = kRenderDpi / 72.0;
        int darkest = 255;
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale) && y < height; ++y)
            for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale) && x < width; ++x)
                darkest = std::min<int>(darkest, pixels[static_cast<std::size_t>(y) * width + x]);
        return darkest;
    }
};

std::optional<RenderedPage> ReadRenderedPgm(const fs::path& file)
{
    const std::string bytes = sorvi::test::ReadWholeFile(file);
    std::size_t pos = 0;
    std::vector<int> header;
    if (bytes.compare(0, 2, "P5") != 0)
        return std::nullopt;
    pos = 2;
    while (header.size() < 3 && pos < bytes.size()) {
        const char c = bytes[pos];
        if (c == '#') {
            pos = bytes.find('\n', pos);
            if (pos == std::string::npos)
                return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            int value = 0;
            while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9')
                value = value * 10 + (bytes[pos++] - '0');
            header.push_back(value);
            continue;
        }
        ++pos;
    }
    if (header.size() != 3 || header[2] != 255)
        return std::nullopt;
    RenderedPage page{header[0], header[1], {}};
    const std::size_t size = static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height);
    if (bytes.size() < pos + size)
        return std::nullopt;
    page.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return page;
}

struct PdfRenderer {
    const char* name;
    const char* tool;
};
constexpr PdfRenderer kPdfRenderers[] = {{"poppler", "pdftoppm"}, {"MuPDF", "mutool"}, {"Ghostscript", "gs"}};

// Page `page` (1-based) of the PDF as the renderer draws it; nothing when
// the tool is missing or failed (the failure is reported).
std::optional<RenderedPage> RenderPdfPage(const PdfRenderer& renderer, const fs::path& pdf, int page,
                                          const fs::path& folder)
{
    const std::string tool = pdftest::FindTool(renderer.tool);
    if (tool.empty())
        return std::nullopt;
    const fs::path out = folder / (std::string(renderer.name) + "-" + std::to_string(page) + ".pgm");
    const std::string dpi = std::to_string(kRenderDpi);
    const std::string number = std::to_string(page);
    std::vector<std::string> args;
    if (std::string(renderer.tool) == "pdftoppm")
        args = {
            "-r", dpi,    "-gray",       "-f",         number,
            "-l", number, "-singlefile", pdf.string(), (folder / (std::string(renderer.name) + "-" + number)).string()};
    else if (std::string(renderer.tool) == "mutool")
        args = {"draw", "-q", "-r", dpi, "-c", "gray", "-o", out.string(), pdf.string(), number};
    else
        args = {"-q",
                "-dNOPAUSE",
                "-dBATCH",
                "-dSAFER",
                "-sDEVICE=pgmraw",
                "-r" + dpi,
                "-dFirstPage=" + number,
                "-dLastPage=" + number,
                "-o",
                out.string(),
                pdf.string()};
    const auto result = pdftest::RunTool(tool, args);
    EXPECT_EQ(result.exitCode, 0) << renderer.name << ": " << result.output;
    auto grey = ReadRenderedPgm(out);
    EXPECT_TRUE(grey.has_value()) << renderer.name << " wrote no page";
    return grey;
}

bool AllPdfRenderersInstalled()
{
    for (const PdfRenderer& renderer : kPdfRenderers)
        if (pdftest::FindTool(renderer.tool).empty())
            return false;
    return !pdftest::FindTool("pdftotext").empty();
}

constexpr int kRenderInk = 128; // darker than this is ink

class PdfRenderTest : public pdftest::PdfFolderTest {};

} // namespace

// Lines of text with blanks at known bytes, drawn by the writer at 6 mm:
// every byte is 3 mm wide from the line's left edge. A blank's cell must be
// white and the cells around it inked, in every renderer. The bar and the
// sigma are inked, and the blank after each stays white.
TEST_F(PdfRenderTest, BlanksLeaveTheirPlaceWhiteAndTheTextAroundThemIsDrawnInEveryRenderer)
{
    if (!AllPdfRenderersInstalled())
        GTEST_SKIP() << "poppler-utils, mupdf-tools and ghostscript are needed";
    struct Line {
        const char* text;
        double top; // millimetres
    };
    const Line lines[] = {
        {"24年 5月 1日"_sj, 20}, {"1  2", 40}, {"a| b", 60}, {"∑ x"_sj, 80}, {"1 式"_sj, 100}, {" 1", 120},
    };
    constexpr double kLeft = 20;
    constexpr double kSize = 6;
    const fs::path pdf = dir_ / "blanks.pdf";
    {
        TagPDFDocument doc("Sorvi 3.50");
        ASSERT_TRUE(doc.BeginDocument(OpenOutput(pdf)));
        doc.SetPaper(9, 1);
        TagPDFContents* page = doc.NewPage();
        page->SetFontSize(kSize);
        for (const Line& line : lines)
            page->DrawText(kLeft, line.top, line.text);
        ASSERT_TRUE(doc.EndDocument(true));
    }
    constexpr double kPoints = 2.835;
    for (const PdfRenderer& renderer : kPdfRenderers) {
        SCOPED_TRACE(renderer.name);
        const std::optional<RenderedPage> page = RenderPdfPage(renderer, pdf, 1, dir_);
        ASSERT_TRUE(page.has_value());
        for (const Line& line : lines) {
            SCOPED_TRACE(sorvi::sjis::ToDisplayUtf8(line.text));
            const std::string_view text = line.text;
            const double top = (line.top + 0.1 * kSize) * kPoints;
            const double bottom = (line.top + 0.95 * kSize) * kPoints;
            for (std::size_t i = 0; i < text.size();) {
                const std::size_t length = sorvi::sjis::CharLength(text, i);
                // A renderer's substitute font may reach a little into the
                // next cell: only the middle of a blank's cell is looked at.
                const bool blank = text[i] == ' ';
                const double inset = blank ? 0.3 : 0.15;
                const double left = (kLeft + (static_cast<double>(i) + inset) * kSize / 2) * kPoints;
                const double right = (kLeft + (static_cast<double>(i + length) - inset) * kSize / 2) * kPoints;
                const int darkest = page->Darkest(left, top, right, bottom);
                if (blank)
                    EXPECT_GT(darkest, kRenderInk) << "ink on the blank at byte " << i;
                else
                    EXPECT_LE(darkest, kRenderInk) << "nothing drawn at byte " << i;
                i += length;
            }
        }
    }
    const auto text = pdftest::RunTool(pdftest::FindTool("pdftotext"), {"-enc", "UTF-8", pdf.string(), "-"});
    for (const char* expected : {"24年 5月 1日"_sj, "∑ x"_sj, "1 式"_sj, " 1"})
        EXPECT_NE(text.output.find(sorvi::sjis::ToDisplayUtf8(expected)), std::string::npos)
            << sorvi::sjis::ToDisplayUtf8(expected) << "\n"
            << text.output;
}

namespace {

struct PdfWord {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text; // UTF-8
};

double BboxAttribute(const std::string& line, const std::string& name)
{
    const std::size_t at = line.find(name + "=\"");
    return at == std::string::npos ? -1 : std::strtod(line.c_str() + at + name.size() + 2, nullptr);
}

// The words of pdftotext -bbox, with their pages.
std::vector<PdfWord> WordsOf(const std::string& html)
{
    std::vector<PdfWord> words;
    int page = 0;
    std::size_t start = 0;
    while (start < html.size()) {
        std::size_t end = html.find('\n', start);
        if (end == std::string::npos)
            end = html.size();
        const std::string line = html.substr(start, end - start);
        start = end + 1;
        if (line.find("<page ") != std::string::npos)
            ++page;
        const std::size_t open = line.find("<word ");
        if (open == std::string::npos)
            continue;
        const std::size_t textStart = line.find('>', open) + 1;
        const std::size_t textEnd = line.find("</word>", textStart);
        if (textEnd == std::string::npos)
            continue;
        words.push_back({page, BboxAttribute(line, "xMin"), BboxAttribute(line, "yMin"), BboxAttribute(line, "xMax"),
                         BboxAttribute(line, "yMax"), line.substr(textStart, textEnd - textStart)});
    }
    return words;
}

} // namespace

// The estimate of the sample printed through the shipped layout: the blanks
// of the date (24年 4月 1日), of the summary's title (総  括  書) and of its
// total line (合      計) leave the paper white between the words in every
// renderer, and pdftotext reads the date with its blanks.
TEST_F(PdfRenderTest, TheShippedLayoutsEstimateShowsNothingWhereItsBlanksStand)
{
    if (!AllPdfRenderersInstalled())
        GTEST_SKIP() << "poppler-utils, mupdf-tools and ghostscript are needed";
    const fs::path pdf = dir_ / "estimate.pdf";
    const sorvi::test::ToolResult printed = sorvi::test::RunTool(
        SORVI_PRINT_JOB_DRIVER,
        {"--estimate", (fs::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures" / "ReportSample.qzDat").string(),
         "--job", "estimate", "--layout",
         (fs::path(SORVI_SOURCE_DIR) / "data" / "defaults" / fs::path(u8"見積書A4縦.qzLay")).string(), "--target",
         "pdf", "--pdf", pdf.string(), "--out", (dir_ / "out").string()});
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    const std::string pdftotext = pdftest::FindTool("pdftotext");
    const std::vector<PdfWord> words = WordsOf(pdftest::RunTool(pdftotext, {"-bbox", pdf.string(), "-"}).output);
    const auto utf8 = [](const char* cp932) { return sorvi::sjis::ToDisplayUtf8(cp932); };
    // Neighbouring words of one text, the gap between them a run of blanks.
    const std::pair<const char*, const char*> pairs[] = {
        {"24年"_sj, "4月"_sj}, {"4月"_sj, "1日"_sj}, {"総"_sj, "括"_sj}, {"括"_sj, "書"_sj}, {"合"_sj, "計"_sj},
    };
    struct Gap {
        int page;
        double left, top, right, bottom;
    };
    std::vector<Gap> gaps;
    for (const auto& [first, second] : pairs) {
        const PdfWord* a = nullptr;
        const PdfWord* b = nullptr;
        for (const PdfWord& word : words) {
            if (a == nullptr && word.text == utf8(first)) {
                a = &word;
            } else if (a != nullptr && word.text == utf8(second) && word.page == a->page && word.yMin == a->yMin &&
                       word.xMin > a->xMax) {
                b = &word;
                break;
            }
        }
        ASSERT_TRUE(a != nullptr && b != nullptr) << utf8(first) << " " << utf8(second);
        const double inset = (a->yMax - a->yMin) * 0.15;
        gaps.push_back({a->page, a->xMax + 1, a->yMin + inset, b->xMin - 1, a->yMax - inset});
    }
    for (const PdfRenderer& renderer : kPdfRenderers) {
        SCOPED_TRACE(renderer.name);
        for (const int pageNumber : {1, 2}) {
            const std::optional<RenderedPage> page = RenderPdfPage(renderer, pdf, pageNumber, dir_);
            ASSERT_TRUE(page.has_value());
            for (const Gap& gap : gaps) {
                if (gap.page == pageNumber) {
                    EXPECT_GT(page->Darkest(gap.left, gap.top, gap.right, gap.bottom), kRenderInk)
                        << "page " << gap.page << " at " << gap.left << ", " << gap.top;
                }
            }
        }
    }
    const std::string text = pdftest::RunTool(pdftotext, {"-enc", "UTF-8", pdf.string(), "-"}).output;
    EXPECT_NE(text.find(utf8("24年 4月 1日"_sj)), std::string::npos) << text;
}
