// The view of the designer's controller: zoom, page, paper, repaints, and
// the selection with its handles, location panel and boxes.
#include "layout/designer-core/DesignerController.h"

#include "layout/designer-core/MmText.h"
#include "layout/designer-core/PageRepaint.h"
#include "layout/model/InsertDataCatalogue.h"
#include "layout/model/PaperType.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

using sorvi::canvas::Point;
using sorvi::canvas::Rect;

namespace {

const PaperTypeInfo& PaperOf(std::int32_t paperType)
{
    const PaperTypeInfo* paper = FindPaperType(paperType);
    return paper != nullptr ? *paper : *FindPaperType(B5Landscape);
}

// The size box's list, in points.
constexpr int kFontSizes[] = {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32};

// A square of kHandleSize pixels whose top-left corner is x, y: HandleAt(10, 20) gives {10, 20,
// 18, 28}.
Rect HandleAt(std::int32_t x, std::int32_t y)
{
    return {x, y, x + kHandleSize, y + kHandleSize};
}

} // namespace

// The size is in tenths of a point: 105 gives "10" then ".5", so "10.5"; 120 has no remainder and
// gives "12".
std::string SizeText(std::int32_t size)
{
    std::string text = std::to_string(size / 10);
    if (size % 10 != 0)
        text += "." + std::to_string(std::abs(size % 10));
    return text;
}

// Each of the seven tools is owned by toolObjects_ and gets this controller as its host; tools_
// only holds the raw pointers, which stay valid for the controller's life. The calls at the end
// must follow the tool setup: SelectObject fills the boxes from the defaults, SetZoom sets the
// divisor and screen context, and ShowPageZero shows the header's paper.
DesignerController::DesignerController(DesignerUi& ui, sorvi::canvas::Canvas& screenCanvas,
                                       std::vector<std::string> faceNames)
    : ui_(ui), screenCanvas_(screenCanvas), faceNames_(std::move(faceNames))
{
    // DrawToolHost is a private base, so the conversion is made here, inside the class, where it
    // is accessible.
    DrawToolHost& host = *this;
    toolObjects_[kSelectTool] = std::make_unique<SelectDrawTool>(host);
    toolObjects_[kFreeStringTool] = std::make_unique<FreeStringDrawTool>(host);
    toolObjects_[kLineTool] = std::make_unique<LineDrawTool>(host);
    toolObjects_[kRectangleTool] = std::make_unique<RectangleDrawTool>(host);
    toolObjects_[kRoundRectTool] = std::make_unique<RoundRectDrawTool>(host);
    toolObjects_[kInsertDataTool] = std::make_unique<InsertDataDrawTool>(host);
    toolObjects_[kBitmapTool] = std::make_unique<BitmapDrawTool>(host);
    tools_.Alloc(kToolCount);
    for (int i = 0; i < kToolCount; ++i)
        tools_[i] = toolObjects_[static_cast<std::size_t>(i)].get();

    // The default face is offered only when the screen has it.
    LayoutDefaults& defaults = document_.defaults;
    // A default face that the screen lacks is cleared, so SelectObject finds no match and the face
    // box shows no selection.
    if (std::find(faceNames_.begin(), faceNames_.end(), defaults.fontName) == faceNames_.end())
        defaults.fontName.clear();
    SelectObject(-1);
    SetZoom(1);
    ShowPageZero();
}

DesignerController::~DesignerController() = default;

// --- view

void DesignerController::SetZoom(int index)
{
    // Other indexes are ignored. The divisor is index + 1: index 1 draws at divisor 2 and index 4
    // at divisor 5.
    if (index < 1 || index > 4)
        return;
    zoomIndex_ = index;
    divisor_ = index + 1;
    // Everything below depends on the new divisor_, so it is set first; the screen context and the
    // rulers are rebuilt because both are built from it.
    MoveSizeControl();
    ResetDrawContext();
    rulers_ = BuildRulers(divisor_);
    scroll_ = {0, 0};
    InvalidatePage();
}

void DesignerController::ZoomClick(int tag)
{
    // Menu tags 0 to 3 map to zoom indexes 1 to 4.
    SetZoom(tag + 1);
}

void DesignerController::ResetDrawContext()
{
    screen_ = ScreenDrawContext(&screenCanvas_, divisor_, document_.header);
}

void DesignerController::SetPage(int page)
{
    // -1 comes from a box with no item chosen. Choosing the page already shown does nothing, so
    // the selection survives.
    if (page == -1 || page == document_.currentPage)
        return;
    // The editor is committed while its object is still the selection and on the page it was
    // opened on; only then is it deselected.
    CommitEditor();
    SelectObject(-1);
    document_.currentPage = page;
    InvalidatePage();
}

void DesignerController::PageTypeChange(int index)
{
    SetPage(index);
    FocusCanvas();
}

void DesignerController::SetPaper(int paperType)
{
    // The same checks apply as in SetPage. ShowPageZero sets shownPaper_ to -1 first, so the
    // header's paper is always applied here.
    if (paperType == -1 || paperType == shownPaper_)
        return;
    CommitEditor();
    SelectObject(-1);
    shownPaper_ = paperType;
    MoveSizeControl();
    InvalidatePage();
}

void DesignerController::ShowPageZero()
{
    document_.currentPage = 0;
    // Resetting to -1 makes SetPaper run even when the header's paper type matches the paper
    // already shown, so the size control moves and the page repaints.
    shownPaper_ = -1;
    SetPaper(document_.header.paperType);
}

void DesignerController::SetClientSize(std::int32_t width, std::int32_t height)
{
    client_ = {width, height};
}

void DesignerController::MoveSizeControl()
{
    // With no paper shown yet, the header's paper is used. Example: a paper 1000 wide at divisor 2
    // puts the control at x = 1000 / 2 - 10 = 490.
    const PaperTypeInfo& paper = PaperOf(shownPaper_ == -1 ? document_.header.paperType : shownPaper_);
    sizeControl_ = {paper.width / divisor_ - 10, paper.height / divisor_ - 10};
}

void DesignerController::InvalidatePage()
{
    // The repaint area is sized from the header's paper, not from shownPaper_.
    const PaperTypeInfo& paper = PaperOf(document_.header.paperType);
    Invalidate({0, 0, paper.width / divisor_, paper.height / divisor_});
}

std::vector<Rect> DesignerController::TakeInvalidated()
{
    // The list is swapped out for an empty one, so each region is handed out once.
    return std::exchange(invalidated_, {});
}

void DesignerController::Paint(sorvi::canvas::Canvas& canvas, const Rect& region)
{
    // A copy of the screen context with only the canvas swapped, so any canvas can be painted on
    // without changing screen_.
    LayoutDrawContext context = screen_;
    context.canvas = &canvas;
    RedrawRegion(document_, context, divisor_, region.left, region.top, region.right, region.bottom);
    // The rubber shape is drawn after the page, so it lies on top of the objects.
    if (activeTool_ != nullptr && activeTool_->Dragging())
        activeTool_->DrawRubber(canvas, context);
}

void DesignerController::Invalidate(const LayoutRect& pixels)
{
    // Only the width is checked: an empty or inverted width is dropped, while a zero height is
    // still queued.
    if (pixels.right - pixels.left <= 0)
        return;
    invalidated_.push_back({pixels.left, pixels.top, pixels.right, pixels.bottom});
}

void DesignerController::SetRepaint(const LayoutRect& pixels)
{
    repaint_ = pixels;
}

void DesignerController::GrowRepaint(const LayoutRect& pixels)
{
    // Grows the area to the union of both: {10, 10, 20, 20} grown by {15, 5, 30, 18} becomes {10,
    // 5, 30, 20}.
    repaint_.left = std::min(repaint_.left, pixels.left);
    repaint_.top = std::min(repaint_.top, pixels.top);
    repaint_.right = std::max(repaint_.right, pixels.right);
    repaint_.bottom = std::max(repaint_.bottom, pixels.bottom);
}

// --- hit test and selection

int DesignerController::ObjectAt(std::int32_t x, std::int32_t y)
{
    if (document_.SlotCount() == 0)
        return -1;
    std::vector<int> candidates;
    for (int id = 0; id < document_.SlotCount(); ++id) {
        const EstimFormData& o = *document_.Object(id);
        if (o.live != 0 && o.page == document_.currentPage && o.Contains(x, y))
            candidates.push_back(id);
    }
    // Candidates are ordered from the highest zOrder down. The sort is stable, so objects with
    // equal zOrder keep ascending id order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int a, int b) { return document_.Object(a)->zOrder > document_.Object(b)->zOrder; });
    for (const int id : candidates) {
        const EstimFormData& o = *document_.Object(id);
        // Text, a fill or a loaded picture can be hit anywhere inside the bounds. Any other object
        // is hit only on its edge, so a click inside an unfilled rectangle falls through to the
        // object beneath.
        const bool byArea = o.HasText() || o.paint != 0 || (o.kind == LayoutObjectKind::Bitmap && !o.Picture().empty());
        if (byArea || o.HitEdge(x, y) != 0)
            return id;
    }
    return -1;
}

bool DesignerController::SelectObject(int id)
{
    // An unknown or deleted id deselects.
    if (document_.Object(id) == nullptr || document_.Object(id)->live == 0)
        id = -1;
    // An open editor belongs to the object it opened on: it is committed
    // before another object is selected.
    if (id != document_.selected)
        CommitEditor();
    // The old selection's handles are hidden before the new one is stored.
    if (document_.selected != -1)
        ShowHandles(-1);
    document_.selected = id;
    EstimFormData* object = document_.Object(id);

    const LayoutDefaults& defaults = document_.defaults;
    // A text object shows its own face and size, and anything else shows the defaults. A face
    // missing from the list gives index -1 and an empty text.
    const std::string face =
        object != nullptr && object->HasText() ? std::string(object->FontName()) : defaults.fontName;
    const auto found = std::find(faceNames_.begin(), faceNames_.end(), face);
    boxes_.faceIndex = found == faceNames_.end() ? -1 : static_cast<int>(found - faceNames_.begin());
    boxes_.faceText = found == faceNames_.end() ? std::string() : face;
    boxes_.sizeText = SizeText(object != nullptr && object->HasText() ? object->fontSize : defaults.fontSize);
    if (object != nullptr && object->HasText())
        ShowInsertBoxes(object->insertType, object->formatIndex);

    // With nothing selected, the insert boxes show the defaults. A selected object without text
    // leaves them as they were.
    if (object == nullptr) {
        ShowInsertBoxes(defaults.insertType, defaults.formatIndex);
        dragTool_ = nullptr;
        popup_ = DesignerPopup::NoSelect;
        return false;
    }
    // A picture, or any other kind not listed, keeps the previous pop-up menu.
    switch (object->kind) {
    case LayoutObjectKind::FreeString: popup_ = DesignerPopup::StringSelect; break;
    case LayoutObjectKind::Line: popup_ = DesignerPopup::SelectLine; break;
    case LayoutObjectKind::InsertData: popup_ = DesignerPopup::SelectInsertData; break;
    case LayoutObjectKind::Rectangle:
    case LayoutObjectKind::RoundRect: popup_ = DesignerPopup::SelectRect; break;
    default: break; // a picture keeps the menu it had
    }
    ShowHandles(id);
    ShowLocation();
    return true;
}

void DesignerController::ShowInsertBoxes(int type, int format)
{
    // Type -1 leaves the boxes unchanged.
    if (type == -1)
        return;
    boxes_.insertType = type;
    const int group = InsertDataCatalogue::FormatGroup(type);
    // The label list is built only while it is still empty and the type has a format group.
    if (boxes_.formatLabels.empty() && group >= 0) {
        for (int i = 0; i < InsertDataCatalogue::FormatCount(group); ++i)
            boxes_.formatLabels.emplace_back(InsertDataCatalogue::FormatLabel(group, i));
    }
    // The format is kept only when the type's group is valid; otherwise the box shows no
    // selection.
    boxes_.formatIndex = InsertDataCatalogue::IsValidGroup(group) ? format : -1;
}

void DesignerController::ShowHandles(int id)
{
    // Every handle starts hidden, so a line shows only its two handles.
    handles_ = {};
    const EstimFormData* object = document_.Object(id);
    if (object == nullptr)
        return;
    // These names index the arrays in the order HandleState documents.
    enum { NW, N, NE, W, E, SW, S, SE };
    const auto show = [this](int handle, std::int32_t x, std::int32_t y) {
        handles_.rects[static_cast<std::size_t>(handle)] = HandleAt(x, y);
        handles_.visible[static_cast<std::size_t>(handle)] = true;
    };
    if (object->kind == LayoutObjectKind::Line) {
        const LayoutRect r = object->ScreenBounds(divisor_);
        // A line with equal top and bottom is horizontal and gets W and E handles centred on its
        // ends. Example: top = bottom = 100, left 20, right 220 gives y = 100 + (-8) / 2 + 1 = 97,
        // W at x 16 and E at x 216.
        if (r.top == r.bottom) {
            const std::int32_t y = r.top + (r.bottom - kHandleSize - r.top) / 2 + 1;
            show(W, r.left - kHandleSize / 2, y);
            show(E, r.right - kHandleSize + kHandleSize / 2, y);
        } else {
            const std::int32_t x = r.left + (r.right - kHandleSize - r.left) / 2 + 1;
            show(N, x, r.top - kHandleSize / 2);
            show(S, x, r.bottom - kHandleSize + kHandleSize / 2);
        }
        return;
    }
    // Boxes get eight handles just inside their repaint rectangle. Example: left 0, right 100
    // gives midX = 0 + 92 / 2 + 1 = 47.
    const LayoutRect r = object->RepaintBounds(divisor_);
    const std::int32_t midX = r.left + (r.right - kHandleSize - r.left) / 2 + 1;
    const std::int32_t midY = r.top + (r.bottom - kHandleSize - r.top) / 2 + 1;
    show(NW, r.left, r.top);
    show(N, midX, r.top);
    show(NE, r.right - kHandleSize, r.top);
    show(W, r.left, midY);
    show(E, r.right - kHandleSize, midY);
    show(SW, r.left, r.bottom - kHandleSize);
    show(S, midX, r.bottom - kHandleSize);
    show(SE, r.right - kHandleSize, r.bottom - kHandleSize);
}

void DesignerController::ShowLocation(std::optional<Point> mouse)
{
    const auto mm = [](std::int32_t tenths) { return TenthsToMmText(tenths) + "mm"; };
    // Every refresh clears the modified marks, so edits not yet applied are dropped.
    location_.modified = {};
    const EstimFormData* object = document_.Object(document_.selected);
    // With nothing selected, X and Y show the mouse point and W and H are blank.
    if (object == nullptr) {
        location_.kind.clear();
        location_.texts[0] = mouse ? mm(mouse->x) : std::string();
        location_.texts[1] = mouse ? mm(mouse->y) : std::string();
        location_.texts[2].clear();
        location_.texts[3].clear();
        return;
    }
    // During a drag the panel follows the tool's rubber rectangle instead of the stored bounds.
    const LayoutRect r = dragging_ && activeTool_ != nullptr ? activeTool_->Rubber() : object->Bounds();
    location_.kind = std::string(object->KindName());
    location_.texts = {mm(r.left), mm(r.top), mm(r.right - r.left), mm(r.bottom - r.top)};
}

void DesignerController::SetLocationText(LocationField field, std::string text)
{
    const auto i = static_cast<std::size_t>(field);
    location_.texts[i] = std::move(text);
    location_.modified[i] = true;
}

void DesignerController::EditObjectLocationKeyPress(LocationField field, char key)
{
    // Enter applies only when the field it was typed in was changed. ApplyLocation then applies
    // every modified field, not only this one.
    if (key == kEnterKey && location_.modified[static_cast<std::size_t>(field)])
        ApplyLocation();
}

void DesignerController::ApplyLocation()
{
    EstimFormData* object = document_.Object(document_.selected);
    if (object == nullptr)
        return;
    // The old repaint rectangle is taken before any edge moves, so the old place can be cleared.
    const LayoutRect old = object->RepaintBounds(divisor_);
    bool changed = false;
    bool sized = false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!location_.modified[i])
            continue;
        // The mark is cleared even when the value is rejected; ShowLocation at the end rewrites
        // the rejected text.
        location_.modified[i] = false;
        const double v = MmTextToTenthsReal(location_.texts[i]);
        const auto field = static_cast<LocationField>(i);
        const bool horizontal = field == LocationField::X || field == LocationField::W;
        std::int32_t& low = horizontal ? object->left : object->top;
        std::int32_t& high = horizontal ? object->right : object->bottom;
        if (field == LocationField::X || field == LocationField::Y) {
            // Moved, keeping the width or height.
            if (v >= 0 && v <= 3000) {
                high = static_cast<std::int32_t>(high - (low - v));
                low = static_cast<std::int32_t>(v);
                changed = true;
            }
        } else if (low + v >= 0 && low + v <= 3000) {
            high = static_cast<std::int32_t>(low + v);
            changed = sized = true;
        }
    }
    if (changed) {
        // A negative width or height turns the rectangle round, as reading
        // the file back would: it stays drawable and hit-testable.
        if (sized)
            object->SetBounds(NormalisedRect(object->Bounds()));
        // Both the old and the new place are repainted, because the object may have moved off its
        // old area.
        Invalidate(old);
        Invalidate(object->RepaintBounds(divisor_));
        ShowHandles(document_.selected);
        document_.modified = true;
    }
    // The panel is refilled from the bounds, which replaces rejected text and resets the marks.
    ShowLocation();
}

void DesignerController::RepaintSelected()
{
    if (const EstimFormData* object = document_.Object(document_.selected))
        Invalidate(object->RepaintBounds(divisor_));
}

void DesignerController::SelectTool(int tool)
{
    // The editor is committed before the tool changes, as the header requires.
    CommitEditor();
    ChangeTool(tool);
}

void DesignerController::ChangeTool(int tool)
{
    if (tool < 0 || tool >= kToolCount)
        return;
    // Any tool other than select deselects first.
    if (tool != kSelectTool)
        SelectObject(-1);
    const int previous = currentTool_;
    currentTool_ = tool;
    switch (tool) {
    case kFreeStringTool: cursor_ = DesignerCursor::StringTool; break;
    case kLineTool:
    case kRectangleTool:
    case kRoundRectTool: cursor_ = DesignerCursor::LineTool; break;
    case kInsertDataTool: cursor_ = DesignerCursor::InsertDataTool; break;
    default: cursor_ = DesignerCursor::Default; break;
    }
    // Switching into the insert-data tool while the default type is 0 drops down the type box.
    if (tool == kInsertDataTool && previous != kInsertDataTool && document_.defaults.insertType == 0)
        ui_.DropDownInsertTypeBox();
    selectMode_ = tool == kSelectTool;
}

void DesignerController::ComboBoxExit(Combo combo, int chosen)
{
    // A choice of -1 or an index past its list changes nothing. The page combo is not handled
    // here, but every exit still returns the focus to the canvas.
    if (chosen >= 0) {
        if (combo == Combo::Face && chosen < static_cast<int>(faceNames_.size())) {
            boxes_.faceIndex = chosen;
            boxes_.faceText = faceNames_[static_cast<std::size_t>(chosen)];
        } else if (combo == Combo::Size && chosen < static_cast<int>(std::size(kFontSizes))) {
            // The size box's index picks from kFontSizes: index 3 gives "12".
            boxes_.sizeText = std::to_string(kFontSizes[chosen]);
        } else if (combo == Combo::InsertType && chosen < InsertDataCatalogue::TypeCount) {
            boxes_.insertType = chosen;
        } else if (combo == Combo::Format && chosen < static_cast<int>(boxes_.formatLabels.size())) {
            boxes_.formatIndex = chosen;
        }
    }
    FocusCanvas();
}

DesignerIdleState DesignerController::Idle() const
{
    DesignerIdleState idle;
    const EstimFormData* selected = document_.Object(document_.selected);
    idle.saveEnabled = document_.modified;
    idle.cutEnabled = selected != nullptr;
    idle.currentTool = currentTool_;
    idle.zoomDivisor = divisor_;
    idle.setDefaultFontEnabled = selected == nullptr;
    idle.frontBackEnabled = selected != nullptr;
    // A selected text object shows its own alignment; otherwise the default alignment is shown.
    idle.alignment = selected != nullptr && selected->HasText() ? selected->alignment : document_.defaults.alignment;
    return idle;
}
