// The format commands of the toolbars, menus and boxes: alignment, bold,
// italic, underline, font size and face, insert-data type and format. Each
// works on the selected object or, where the object cannot take it, on the
// default of new objects; a change of an object repaints it and marks the
// layout modified, a change of a default does neither.
#include "layout/designer-core/DesignerController.h"

#include "layout/model/InsertDataCatalogue.h"

#include <algorithm>

EstimFormData* DesignerController::SelectedText()
{
    EstimFormData* object = document_.Object(document_.selected);
    return object != nullptr && object->HasText() ? object : nullptr;
}

void DesignerController::RefitSelected(const LayoutRect& oldRepaint)
{
    EstimFormData* object = document_.Object(document_.selected);
    if (object == nullptr)
        return;
    object->FitToText(screen_, divisor_);
    Invalidate(UnionOf(oldRepaint, object->RepaintBounds(divisor_)));
    document_.modified = true;
}

void DesignerController::TextAleinClick(int tag)
{
    // The alignment is stored in any object, also where nothing shows it.
    if (EstimFormData* object = document_.Object(document_.selected)) {
        object->alignment = tag;
        RepaintSelected();
        document_.modified = true;
    } else {
        document_.defaults.alignment = tag;
    }
}

void DesignerController::FlagToggle(std::int32_t EstimFormData::*flag, std::int32_t LayoutDefaults::*fallback)
{
    if (EstimFormData* object = SelectedText()) {
        object->*flag = object->*flag != 0 ? 0 : 1;
        RepaintSelected();
        document_.modified = true;
    } else {
        // Nothing selected, or an object without text: the default.
        document_.defaults.*fallback = document_.defaults.*fallback != 0 ? 0 : 1;
    }
}

void DesignerController::FontBoldClick()
{
    FlagToggle(&EstimFormData::bold, &LayoutDefaults::bold);
}

void DesignerController::FontItalicClick()
{
    FlagToggle(&EstimFormData::italic, &LayoutDefaults::italic);
}

void DesignerController::FontUnderlineClick()
{
    FlagToggle(&EstimFormData::underline, &LayoutDefaults::underline);
}

void DesignerController::ChangeFontSize(bool up)
{
    EstimFormData* object = SelectedText();
    std::int32_t& size = object != nullptr ? object->fontSize : document_.defaults.fontSize;
    std::int32_t next = 0;
    if (up)
        next = size + (size >= 100 ? 20 : 10);
    else
        next = std::max(kSmallestFontSize, size - (size > 100 ? 20 : 10));
    // A size already below the smallest (read from a file) is not raised
    // by "down".
    if (!up && size <= kSmallestFontSize)
        next = size;
    const bool changed = next != size;
    size = next;
    boxes_.sizeText = SizeText(size);
    if (object == nullptr || !changed)
        return;
    const int id = document_.selected;
    const LayoutRect old = object->RepaintBounds(divisor_);
    Invalidate(old);
    RefitSelected(old);
    SelectObject(id);
}

void DesignerController::FontSizeUpClick()
{
    ChangeFontSize(true);
}

void DesignerController::FontSizeDownClick()
{
    ChangeFontSize(false);
}

void DesignerController::FontNameChange(std::string_view face)
{
    if (EstimFormData* object = SelectedText()) {
        const LayoutRect old = object->RepaintBounds(divisor_);
        object->SetFontName(face);
        RefitSelected(old);
        ShowHandles(document_.selected);
    } else {
        document_.defaults.fontName = std::string(face);
    }
}

void DesignerController::FontSizeChange(std::string_view text)
{
    if (EstimFormData* object = SelectedText()) {
        const LayoutRect old = object->RepaintBounds(divisor_);
        if (!object->SetFontSizeText(text)) {
            boxes_.sizeText = SizeText(object->fontSize);
            return;
        }
        boxes_.sizeText = SizeText(object->fontSize);
        RefitSelected(old);
        ShowHandles(document_.selected);
        return;
    }
    const std::optional<std::int32_t> size = FontSizeFromText(text);
    if (size && *size >= kSmallestFontSize)
        document_.defaults.fontSize = *size;
    boxes_.sizeText = SizeText(document_.defaults.fontSize);
}

void DesignerController::InsertDataTypeChange(int type)
{
    if (type < 0 || type >= InsertDataCatalogue::TypeCount)
        return;
    EstimFormData* object = document_.Object(document_.selected);
    // A field of type 0 keeps its type: the choice changes the defaults.
    if (object != nullptr && object->kind == LayoutObjectKind::InsertData && object->insertType != 0) {
        const LayoutRect old = object->RepaintBounds(divisor_);
        object->SetInsertType(type);
        RefitSelected(old);
    } else if (type != document_.defaults.insertType) {
        document_.defaults.insertType = type;
        document_.defaults.formatIndex =
            InsertDataCatalogue::IsValidGroup(InsertDataCatalogue::FormatGroup(type)) ? 0 : -1;
    }
    boxes_.formatLabels.clear();
    SelectObject(document_.selected);
    FocusCanvas();
}

void DesignerController::InsertDataType2Change(int format)
{
    const int type = boxes_.insertType;
    if (type < 0 || type >= InsertDataCatalogue::TypeCount)
        return;
    EstimFormData* object = document_.Object(document_.selected);
    if (object != nullptr && object->kind == LayoutObjectKind::InsertData && object->insertType != 0) {
        const LayoutRect old = object->RepaintBounds(divisor_);
        object->SetInsertType(type);
        object->SetFormat(format);
        RefitSelected(old);
        SelectObject(document_.selected);
    } else {
        document_.defaults.insertType = type;
        document_.defaults.formatIndex = format;
    }
    ShowInsertBoxes(type, format);
    FocusCanvas();
}
