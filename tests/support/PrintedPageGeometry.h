#pragma once
// What a reader of a printed list page sees of its geometry, read from the
// page's display list: the boxes of its texts (the font's height, a
// half-height per byte) and its horizontal rules (lines, and the top and
// bottom of outlines). Faults names what would mislead or be cut on paper:
// a rule through a line of text, which makes an 8 read as a 3, and a text
// nearer the paper's edge than a tenth of an inch, which a printer that
// prints to the edge (a PDF printer, the page without a printer) leaves
// touching or cut.
#include "common/canvas/PrintDevice.h"
#include "common/canvas/RecordingCanvas.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace sorvi::test {

struct TextBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string text; // CP932
};

struct HorizontalRule {
    int left = 0;
    int right = 0;
    int y = 0;
};

struct PageGeometry {
    std::vector<TextBox> texts;
    std::vector<HorizontalRule> rules;
};

inline PageGeometry GeometryOf(const canvas::DisplayList& page)
{
    PageGeometry geometry;
    int height = 1;
    const auto rule = [&geometry](canvas::Point a, canvas::Point b) {
        if (a.y == b.y && a.x != b.x)
            geometry.rules.push_back({std::min(a.x, b.x), std::max(a.x, b.x), a.y});
    };
    for (const auto& item : page) {
        if (const auto* font = std::get_if<canvas::SetFontItem>(&item))
            height = font->font.pixelHeight;
        if (const auto* text = std::get_if<canvas::TextItem>(&item))
            geometry.texts.push_back({text->at.x, text->at.y,
                                      text->at.x + static_cast<int>(text->text.size()) * height / 2,
                                      text->at.y + height, text->text});
        if (const auto* line = std::get_if<canvas::LineItem>(&item))
            rule(line->from, line->to);
        if (const auto* outline = std::get_if<canvas::PolylineItem>(&item))
            for (std::size_t i = 1; i < outline->points.size(); ++i)
                rule(outline->points[i - 1], outline->points[i]);
    }
    return geometry;
}

// The faults of a page drawn with its origin at the printable area of a
// device with the metrics, one line each (empty: none).
inline std::vector<std::string> PageFaults(const canvas::DisplayList& page, const canvas::DeviceMetrics& m)
{
    const PageGeometry geometry = GeometryOf(page);
    std::vector<std::string> faults;
    const auto where = [](const TextBox& t) {
        return "\"" + t.text + "\" at (" + std::to_string(t.left) + ", " + std::to_string(t.top) + ")";
    };
    for (const HorizontalRule& rule : geometry.rules)
        for (const TextBox& text : geometry.texts)
            if (text.top < rule.y && rule.y < text.bottom && rule.left < text.right && text.left < rule.right)
                faults.push_back("the rule at y " + std::to_string(rule.y) + " runs through " + where(text));
    const int clearX = m.logPixelsX / 10;
    const int clearY = m.logPixelsY / 10;
    for (const TextBox& text : geometry.texts)
        if (text.left + m.physicalOffsetX < clearX || text.top + m.physicalOffsetY < clearY ||
            text.right + m.physicalOffsetX > m.physicalWidth - clearX ||
            text.bottom + m.physicalOffsetY > m.physicalHeight - clearY)
            faults.push_back(where(text) + " is nearer the paper's edge than a tenth of an inch");
    return faults;
}

} // namespace sorvi::test
