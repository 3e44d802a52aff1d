// The attribute commands of the designer's dialogs: line colour, font
// colour, paint, line width and style, the font dialog, and front and back.
// Each works on the selected object or, with nothing selected, on the
// default of new objects; a changed object is repainted and the layout
// modified, a changed default does neither.
#include "layout/designer-core/DesignerController.h"

#include <algorithm>

namespace {

// The widths the width dialog offers: 0 to 4 (files and drawing know 0 to 7).
constexpr int kWidestOffered = 4;

} // namespace

void DesignerController::AttributeChanged()
{
    RepaintSelected();
    document_.modified = true;
}

void DesignerController::ChooseColourInto(std::int32_t& target, bool ofSelected)
{
    const std::optional<std::uint32_t> chosen = ui_.ChooseColor(static_cast<std::uint32_t>(target));
    if (!chosen)
        return;
    target = static_cast<std::int32_t>(*chosen);
    if (ofSelected)
        AttributeChanged();
}

void DesignerController::SetLineColorClick()
{
    CommitEditor();
    EstimFormData* object = document_.Object(document_.selected);
    ChooseColourInto(object != nullptr ? object->lineColor : document_.defaults.lineColor, object != nullptr);
}

void DesignerController::FontColorClick()
{
    CommitEditor();
    EstimFormData* object = document_.Object(document_.selected);
    ChooseColourInto(object != nullptr ? object->fontColor : document_.defaults.fontColor, object != nullptr);
}

void DesignerController::SetPaintColorClick()
{
    CommitEditor();
    EstimFormData* object = document_.Object(document_.selected);
    std::int32_t& paint = object != nullptr ? object->paint : document_.defaults.paint;
    std::int32_t& colour = object != nullptr ? object->paintColor : document_.defaults.paintColor;
    const std::optional<PaintChoice> chosen = ui_.ChoosePaint({paint != 0 ? 1 : 0, static_cast<std::uint32_t>(colour)});
    if (!chosen)
        return;
    paint = chosen->paint != 0 ? 1 : 0;
    colour = static_cast<std::int32_t>(chosen->colour);
    if (object != nullptr)
        AttributeChanged();
}

void DesignerController::SetLineWidthClick()
{
    CommitEditor();
    EstimFormData* object = document_.Object(document_.selected);
    std::int32_t& target = object != nullptr ? object->lineWidthIndex : document_.defaults.lineWidthIndex;
    const std::optional<int> chosen = ui_.ChooseLineWidth(std::clamp(target, 0, kWidestOffered));
    if (!chosen)
        return;
    target = std::clamp(*chosen, 0, kWidestOffered);
    if (object != nullptr)
        AttributeChanged();
}

void DesignerController::SetLineStyleClick()
{
    CommitEditor();
    EstimFormData* object = document_.Object(document_.selected);
    std::int32_t& target = object != nullptr ? object->lineStyleIndex : document_.defaults.lineStyleIndex;
    const std::optional<int> chosen = ui_.ChooseLineStyle(target);
    // OK with no style checked (an index the dialog does not offer was
    // shown) chooses nothing: the index stays.
    if (!chosen || *chosen < 0 || *chosen >= sorvi::canvas::kPenStyleCount)
        return;
    target = *chosen;
    if (object != nullptr)
        AttributeChanged();
}

void DesignerController::SetFontClick()
{
    CommitEditor();
    EstimFormData* object = SelectedText();
    if (object == nullptr)
        return;
    FontChoice font;
    font.face = std::string(object->FontName());
    font.size = object->fontSize;
    font.bold = object->bold != 0;
    font.italic = object->italic != 0;
    font.underline = object->underline != 0;
    font.colour = static_cast<std::uint32_t>(object->fontColor);
    const std::optional<FontChoice> chosen = ui_.ChooseFont(font);
    if (!chosen)
        return;
    const int id = document_.selected;
    const LayoutRect old = object->RepaintBounds(divisor_);
    object->SetFontName(chosen->face);
    object->fontSize = chosen->size;
    object->bold = chosen->bold ? 1 : 0;
    object->italic = chosen->italic ? 1 : 0;
    object->underline = chosen->underline ? 1 : 0;
    object->fontColor = static_cast<std::int32_t>(chosen->colour);
    object->FitToText(screen_, divisor_);
    Invalidate(UnionOf(old, object->RepaintBounds(divisor_)));
    document_.modified = true;
    SelectObject(id);
}

void DesignerController::SetFigureFBClick(int tag)
{
    CommitEditor();
    EstimFormData* object = document_.Object(document_.selected);
    if (object == nullptr)
        return;
    object->zOrder = tag == 0 ? document_.TakeFrontOrder() : document_.TakeBackOrder();
    AttributeChanged();
}
