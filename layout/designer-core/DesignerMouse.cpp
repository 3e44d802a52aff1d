// The mouse on the designer's canvas and on the selection's handles.
#include "layout/designer-core/DesignerController.h"

#include <algorithm>
#include <utility>

using sorvi::canvas::Point;

namespace {

// A click that moves the mouse this often or less selects without moving.
constexpr int kClickMoves = 3;
// The in-place editor stays open for mouse-downs this soon after it opened.
constexpr std::uint64_t kEditorGraceMs = 500;

} // namespace

// Scales canvas pixels up to document units. With divisor_ 3, pixel (10, 4) becomes (30, 12).
Point DesignerController::ToTenths(std::int32_t x, std::int32_t y) const
{
    return {x * divisor_, y * divisor_};
}

// Tool slots sit one above the object kinds, so an object of kind value 2 is handled by tools_[3].
// A kind outside the tool range falls back to the select tool.
TDrawTool* DesignerController::ToolOfKind(const EstimFormData& object) const
{
    const int tool = static_cast<int>(object.kind) + 1;
    if (tool < 0 || tool >= kToolCount)
        return tools_[kSelectTool];
    return tools_[tool];
}

// The editor is committed only after the grace period, so the mouse-down that opened it does not
// close it again. A right click still commits but starts nothing.
void DesignerController::CanvasMouseDown(MouseButton button, std::int32_t x, std::int32_t y)
{
    const Point p = ToTenths(x, y);
    if (editor_.visible && ui_.TickCount() - editor_.openedAt > kEditorGraceMs)
        CommitEditor();
    if (button == MouseButton::Right)
        return;
    dragTool_ = nullptr;
    repaint_ = {};
    handleCode_ = -1;
    if (selectMode_) {
        const int hit = ObjectAt(p.x, p.y);
        const int previous = document_.selected;
        if (SelectObject(hit)) {
            dragTool_ = ToolOfKind(*document_.Object(hit));
            handleCode_ = kMoveHandle;
            selectMode_ = false;
            // The rectangle is taken on mouse-up only when moveCount_ exceeds kClickMoves (3). A
            // re-click on the selected object therefore moves it after 2 mouse moves, while a
            // freshly selected one needs 4.
            moveCount_ = hit == previous ? 2 : 0;
        }
    }
    // A drag already running, such as one begun on a handle, keeps its tool and is not restarted.
    if (!dragging_) {
        dragging_ = true;
        if (dragTool_ != nullptr) {
            activeTool_ = dragTool_;
            activeTool_->BeginDrag(p, document_.selected, handleCode_);
        } else {
            activeTool_ = tools_[currentTool_];
            activeTool_->BeginDrag(p, -1, handleCode_);
        }
    }
    // While the editor shows, the focus stays with it so typing goes on there.
    if (!editor_.visible)
        FocusCanvas();
}

void DesignerController::CanvasMouseMove(std::int32_t x, std::int32_t y)
{
    const Point p = ToTenths(x, y);
    if (dragging_ && activeTool_ != nullptr)
        activeTool_->Track(p, handleCode_);
    ++moveCount_;
    ShowLocation(p);
    // The ruler marks take the raw pixels, not the scaled point.
    rulerMarks_ = {x, y};
}

void DesignerController::CanvasMouseUp(std::int32_t x, std::int32_t y)
{
    const Point p = ToTenths(x, y);
    // Kept in document units; a following double-click hit-tests this point.
    lastMouseUp_ = p;
    if (dragging_ && activeTool_ != nullptr) {
        TDrawTool& tool = *activeTool_;
        tool.Track(p, handleCode_);
        tool.FinishDrag();
        if (dragTool_ != nullptr) {
            selectMode_ = true;
            // A click without real movement leaves the object where it was.
            if (moveCount_ > kClickMoves)
                TakeToolRectangle(tool);
        } else if (selectMode_) {
            // A rubber band of the select tool selects nothing by area.
            GrowRepaint(tool.RubberRepaint());
        } else {
            // Any other tool creates its object here. The select-mode flag stays off until
            // something turns it back on.
            const int id = tool.Create();
            if (EstimFormData* created = document_.Object(id)) {
                created->FitToText(screen_, divisor_);
                GrowRepaint(created->RepaintBounds(divisor_));
                document_.modified = true;
            }
        }
        // repaint_ holds the union of everything grown during the drag and was cleared at the
        // mouse-down.
        Invalidate(repaint_);
        dragging_ = false;
        moveCount_ = 0;
    }
    handleCode_ = -1;
}

void DesignerController::TakeToolRectangle(TDrawTool& tool)
{
    EstimFormData* object = document_.Object(document_.selected);
    if (object == nullptr)
        return;
    // A handle dragged past the opposite edge turns the rectangle round: it
    // is stored normalised, as reading the file back would give it, so that
    // it stays hit-testable and repaints where it is drawn.
    object->SetBounds(NormalisedRect(tool.Rubber()));
    ShowHandles(document_.selected);
    GrowRepaint(object->RepaintBounds(divisor_));
    document_.modified = true;
}

// Only resize handle codes, those below kMoveHandle, are taken here. Moves of the whole object
// start from the canvas mouse-down.
void DesignerController::ShapeHandleMouseDown(int code, std::int32_t x, std::int32_t y)
{
    const EstimFormData* object = document_.Object(document_.selected);
    if (object == nullptr || code < 0 || code >= kMoveHandle)
        return;
    dragTool_ = ToolOfKind(*object);
    activeTool_ = dragTool_;
    selectMode_ = false;
    dragging_ = true;
    handleCode_ = code;
    dragTool_->BeginDrag(ToTenths(x, y), document_.selected, code);
}

void DesignerController::ShapeHandleMouseMove(std::int32_t x, std::int32_t y)
{
    if (!dragging_ || dragTool_ == nullptr)
        return;
    dragTool_->Track(ToTenths(x, y), handleCode_);
    ShowLocation();
}

void DesignerController::ShapeHandleMouseUp(std::int32_t x, std::int32_t y)
{
    if (!dragging_ || dragTool_ == nullptr)
        return;
    dragTool_->Track(ToTenths(x, y), handleCode_);
    dragTool_->FinishDrag();
    selectMode_ = true;
    // Unlike the canvas mouse-up, a handle drag takes its rectangle however little the mouse
    // moved.
    TakeToolRectangle(*dragTool_);
    Invalidate(repaint_);
    dragTool_ = nullptr;
    dragging_ = false;
    handleCode_ = -1;
}

void DesignerController::MainFormKeyDown(int key)
{
    // Delete cuts only while the canvas has the focus, so Delete inside the editor or a box stays
    // there.
    if (key == kDeleteKey && focus_ == DesignerFocus::Canvas && document_.selected != -1)
        EditCutClick();
}
