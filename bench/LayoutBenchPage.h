/*
 * Fills the document's current page with 600 objects through one helper that makes an object and
 * sets its kind and bounds. Calling it again after changing currentPage fills a second page the
 * same way.
 */
#pragma once
// The page the designer's benchmarks draw: 600 objects on the current page
// of a B5 landscape layout (300 texts, 200 lines, 90 hollow and 8 filled
// rectangles and rounded rectangles, 2 pictures of 300 x 200).
#include "common/text/SjisLiteral.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/PaperType.h"
#include "tests/printing/pdf/BitmapFileBuilder.h"

namespace layout_bench {

using namespace sorvi::sjis_literal;

inline void FillPage(LayoutDocument& doc)
{
    doc.header.paperType = B5Landscape;
    const auto add = [&](LayoutObjectKind kind, LayoutRect r) -> EstimFormData& {
        EstimFormData& o = *doc.Object(doc.NewObject());
        o.kind = kind;
        o.SetBounds(r);
        return o;
    };
    // Texts lie in 6 columns 400 apart and 50 rows 33 apart: i = 7 gives column 1, row 1, bounds
    // {500, 133, 850, 163}. Every third text is inserted data.
    for (int i = 0; i < 300; ++i) {
        EstimFormData& o = add(i % 3 == 0 ? LayoutObjectKind::InsertData : LayoutObjectKind::FreeString,
                               {100 + (i % 6) * 400, 100 + (i / 6) * 33, 450 + (i % 6) * 400, 130 + (i / 6) * 33});
        o.SetText(i % 2 == 0 ? "見積金額合計"_sj : "\\12,345,678-");
        o.SetFontName(i % 2 == 0 ? "ＭＳ 明朝"_sj : "ＭＳ ゴシック"_sj);
        o.fontSize = 90 + (i % 4) * 10;
        o.alignment = i % 3;
    }
    // Even lines run across, 8 apart; odd lines run down, 12 apart.
    for (int i = 0; i < 200; ++i) {
        EstimFormData& o = i % 2 == 0 ? add(LayoutObjectKind::Line, {100, 100 + i * 8, 2470, 100 + i * 8})
                                      : add(LayoutObjectKind::Line, {100 + i * 12, 100, 100 + i * 12, 1720});
        o.lineWidthIndex = i % 3;
        o.lineStyleIndex = i % 5;
    }
    // 14 rectangles a row over 7 rows; the first 8 are filled.
    for (int i = 0; i < 98; ++i) {
        EstimFormData& o =
            add(i % 2 == 0 ? LayoutObjectKind::Rectangle : LayoutObjectKind::RoundRect,
                {150 + (i % 14) * 170, 150 + (i / 14) * 220, 300 + (i % 14) * 170, 340 + (i / 14) * 220});
        // Colours 0, 0x402010, 0x804020 and 0xC06030, all within 24 bits.
        o.lineColor = 0x402010 * (i % 4);
        if (i < 8) {
            o.paint = 1;
            o.paintColor = 0xE0F0FF;
        }
    }
    // One 24-bit gradient picture, shared by both bitmap objects.
    const std::vector<std::uint8_t> picture = pdftest::BuildBitmapFile(300, 200, 24, {}, [](int x, int y) {
        return static_cast<std::uint32_t>((x * 0x010203 + y * 0x030201) & 0xFFFFFF);
    });
    add(LayoutObjectKind::Bitmap, {200, 1200, 800, 1600}).SetPicture(picture);
    add(LayoutObjectKind::Bitmap, {1800, 1200, 2400, 1600}).SetPicture(picture);
}

} // namespace layout_bench
