// A layout drawn with the printer context on a QPrinter writing a PDF file
// (no printer needed): a valid file, and the object where the margins and
// the resolution put it on the paper.
#include "common/text/SjisLiteral.h"
#include "layout/model/EstimFormData.h"
#include "layout/model/LayoutDraw.h"
#include "layout/model/PaperType.h"
#include "platform/qt/QPainterCanvas.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/TempFolder.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A binary greyscale image (PGM "P5") as pdftoppm -gray writes it.
struct Grey {
    int width = 0;
    int height = 0;
    std::string pixels;
    unsigned char At(int x, int y) const
    {
        return static_cast<unsigned char>(
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    }
};

bool ReadPgm(const std::filesystem::path& path, Grey& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> image.width >> image.height >> maxValue) || magic != "P5" || maxValue != 255)
        return false;
    in.get(); // the one blank after the header
    image.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

} // namespace

TEST(LayoutPrintPdf, ALineAtTop500WithTopMargin100LiesAtRow708At300Dpi)
{
    const std::string qpdf = sorvi::test::FindTool("qpdf");
    const std::string pdftoppm = sorvi::test::FindTool("pdftoppm");
    if (qpdf.empty() || pdftoppm.empty())
        GTEST_SKIP() << "qpdf or pdftoppm (Debian packages qpdf, poppler-utils) is not installed";
    sorvi::test::TempFolder dir("layout-pdf");
    const std::filesystem::path pdf = dir.Path() / "layout.pdf";

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The whole paper is the page: the painter's origin is the paper's
    // corner, so the printable area has no physical offset.
    printer.setFullPage(true);
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    {
        sorvi::platform::qt::QPainterCanvas canvas(painter);
        LayoutHeader header;
        header.Init();
        header.paperType = A4Portrait;
        header.topMargin = 100;
        const LayoutDrawContext context =
            PrinterDrawContext(&canvas, printer.logicalDpiX(), printer.logicalDpiY(), 0, 0, header);
        EXPECT_EQ(context.pixelsPerInchY, 300);
        EstimFormData line;
        line.Clear();
        line.live = 1;
        line.kind = LayoutObjectKind::Line;
        line.SetBounds({200, 500, 1800, 500});
        line.Draw(context, true);
        EstimFormData text;
        text.Clear();
        text.live = 1;
        text.SetText("見積書"_sj);
        text.SetFontName("ＭＳ 明朝"_sj);
        text.fontSize = 120;
        text.SetBounds({1200, 1000, 2000, 1100}); // clear of the columns looked at below
        text.Draw(context, true);
    }
    ASSERT_TRUE(painter.end());

    const sorvi::test::ToolResult check = sorvi::test::RunTool(qpdf, {"--check", pdf.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const std::filesystem::path prefix = dir.Path() / "page";
    const sorvi::test::ToolResult render =
        sorvi::test::RunTool(pdftoppm, {"-r", "300", "-gray", "-singlefile", pdf.string(), prefix.string()});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    Grey page;
    ASSERT_TRUE(ReadPgm(prefix.string() + ".pgm", page));
    EXPECT_NEAR(page.width, 2480, 1);  // 210 mm at 300 dpi
    EXPECT_NEAR(page.height, 3508, 1); // 297 mm
    // 500 x 300 / 254 = 590 and the margin 100 -> 118: row 708, at every
    // column along the line and nowhere else in the column.
    for (const int x : {300, 1000, 2000}) {
        std::vector<int> dark;
        for (int y = 0; y < page.height; ++y)
            if (page.At(x, y) < 128)
                dark.push_back(y);
        ASSERT_FALSE(dark.empty()) << x;
        EXPECT_GE(dark.front(), 707) << x;
        EXPECT_LE(dark.back(), 709) << x;
    }
}
