// The designer's in-place text editor, cut, picture insertion and the
// layout's file operations as the controller carries them out.
#include "layout/designer-core/DesignerController.h"

#include "common/text/Sjis.h"
#include "layout/model/PaperType.h"

#include <algorithm>

namespace {

// The longest text a layout file carries.
constexpr std::size_t kMaxTextBytes = EstimFormData::TextWindow - 1;

} // namespace

void DesignerController::OpenNewStringEditor(int id)
{
    const EstimFormData& object = *document_.Object(id);
    object.SelectFont(screen_);
    const PaperTypeInfo* paper = FindPaperType(document_.header.paperType);
    const std::int32_t paperRight = (paper != nullptr ? paper->width : 0) / divisor_;
    const LayoutRect r = object.ScreenBounds(divisor_);
    editor_.font = object.CanvasFont(screen_);
    editor_.rect = {r.left, r.top, paperRight - 2, r.top + editor_.font.pixelHeight + 2};
    editor_.text.clear();
    editor_.visible = true;
    editor_.target = id;
    editor_.newString = true;
    editor_.openedAt = ui_.TickCount();
    editor_.repaint = object.RepaintBounds(divisor_);
    focus_ = DesignerFocus::Editor;
    // The mouse-up that made the string creates nothing more.
    ChangeTool(kSelectTool);
}

void DesignerController::CanvasDblClick()
{
    const int id = ObjectAt(lastMouseUp_.x, lastMouseUp_.y);
    const EstimFormData* object = document_.Object(id);
    if (object == nullptr || id != document_.selected || !object->HasText())
        return;
    if (object->kind == LayoutObjectKind::InsertData && object->insertType != 0)
        return;
    CommitEditor();
    object->SelectFont(screen_);
    const LayoutRect r = object->ScreenBounds(divisor_);
    editor_.font = object->CanvasFont(screen_);
    // As wide as the visible part of the canvas allows, less 20 pixels.
    editor_.rect = {r.left, r.top, scroll_.x + client_.x - 20, r.bottom};
    editor_.visible = true;
    focus_ = DesignerFocus::Editor;
    editor_.text = std::string(sorvi::sjis::SafeCut(object->Text(), kMaxTextBytes));
    editor_.target = id;
    editor_.newString = false;
    editor_.repaint = object->RepaintBounds(divisor_);
    editor_.openedAt = ui_.TickCount();
}

bool DesignerController::EditorTextChanged(std::string_view text)
{
    const std::string_view taken = sorvi::sjis::SafeCut(text, kMaxTextBytes);
    editor_.text = std::string(taken);
    return taken.size() == text.size();
}

void DesignerController::EditKeyPress(char key)
{
    if (key == kEnterKey && editor_.visible)
        CommitEditor();
}

void DesignerController::CommitEditor()
{
    if (!editor_.visible)
        return;
    // Hidden first: what follows may select, and selecting commits.
    editor_.visible = false;
    if (focus_ == DesignerFocus::Editor)
        focus_ = DesignerFocus::Elsewhere;
    ui_.CloseInputMethod();
    Invalidate(editor_.repaint);
    EstimFormData* object = document_.Object(editor_.target);
    if (object != nullptr && object->live != 0) {
        if (editor_.text != object->Text()) {
            object->SetText(editor_.text);
            document_.modified = true;
        }
        if (editor_.newString && editor_.text.empty()) {
            // A new free string left empty is no part of the layout.
            object->live = 0;
        } else if (editor_.newString) {
            object->FitToText(screen_, divisor_);
        }
        Invalidate(object->RepaintBounds(divisor_));
    }
    editor_.target = -1;
    editor_.newString = false;
    selectMode_ = true;
}

void DesignerController::EditCutClick()
{
    EstimFormData* object = document_.Object(document_.selected);
    if (object == nullptr)
        return;
    CommitEditor();
    const LayoutRect repaint = object->RepaintBounds(divisor_);
    object->live = 0;
    SelectObject(-1);
    Invalidate(repaint);
    document_.modified = true;
}

bool DesignerController::EditReadBitmapClick()
{
    const int id = tools_[kBitmapTool]->Create();
    const EstimFormData* object = document_.Object(id);
    if (object == nullptr)
        return false;
    Invalidate(object->RepaintBounds(divisor_));
    document_.modified = true;
    return true;
}

bool DesignerController::LoadLayoutFile(const std::filesystem::path& path)
{
    CommitEditor();
    if (!document_.LoadLayoutFile(path))
        return false; // the layout open stays as it was
    ShowNewLayout();
    return true;
}

void DesignerController::ShowNewLayout()
{
    // The document has dropped its selection: its handles go too.
    handles_ = {};
    SelectObject(-1);
    for (int i = 0; i < kToolCount; ++i)
        tools_[i]->ForgetPending();
    ResetDrawContext();
    ShowPageZero();
    InvalidatePage();
}

bool DesignerController::SaveLayoutFile(const std::filesystem::path& path)
{
    CommitEditor();
    return document_.SaveLayoutFile(path);
}
