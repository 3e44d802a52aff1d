#pragma once
// The drawing of one layout object into a PDF page: positions in
// millimetres from the paper's top-left corner, without the layout's
// margins, so a PDF page and a printed page differ by those margins and by
// the pen widths, as they always have.
class TagPDFContents;
struct EstimFormData;

// Draws the object (nothing for an object that is not live, or a text
// object with an empty text): a picture, a text in the Gothic face when
// the face name holds "ゴシック" and in Mincho otherwise, or a line,
// rectangle or rounded rectangle (3 mm corners).
void DrawLayoutItemPdf(const EstimFormData& object, TagPDFContents& contents);
