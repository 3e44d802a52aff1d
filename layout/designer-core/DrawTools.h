#pragma once
// The designer's drawing tools. A tool turns a mouse drag on the canvas into
// a rubber shape and, at its end, into a new layout object, or into a new
// place or size of the selected object. The controller owns one tool of each
// kind, by tool number: 0 select, 1 free string, 2 line, 3 rectangle,
// 4 rounded rectangle, 5 insert data, 6 bitmap; a tool makes objects of kind
// number - 1. Points are in 0.1 mm, repaint rectangles in canvas pixels.
#include "common/canvas/Canvas.h"
#include "layout/designer-core/DesignerUi.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/LayoutDraw.h"

#include <cstdint>
#include <string_view>

inline constexpr int kToolCount = 7;
enum ToolNumber : int {
    kSelectTool = 0,
    kFreeStringTool = 1,
    kLineTool = 2,
    kRectangleTool = 3,
    kRoundRectTool = 4,
    kInsertDataTool = 5,
    kBitmapTool = 6,
};

// The handle code of a drag: 0 to 7 the handles NW, N, NE, W, E, SW, S, SE,
// 8 the whole object, -1 a new shape.
inline constexpr int kMoveHandle = 8;

// The rectangle with left <= right and top <= bottom.
LayoutRect NormalisedRect(LayoutRect r);

// The alignment a new insert-data field takes for its type: 1 (centre) for
// types 23 and 28; 2 (right) for 24, 25 and 29 to 41, the ratios 39 to 41
// like the amounts; 0 (left) for the rest, the names 42 and 43 among them.
std::int32_t DefaultInsertAlignment(std::int32_t type);

// What the tools need of the window that drives them.
class DrawToolHost {
public:
    virtual LayoutDocument& Document() = 0;
    virtual const LayoutDrawContext& Screen() const = 0;
    virtual std::int32_t Divisor() const = 0;
    // The repaint rectangle of the drag (canvas pixels): set, and grown.
    virtual void SetRepaint(const LayoutRect& pixels) = 0;
    virtual void GrowRepaint(const LayoutRect& pixels) = 0;
    // A part of the canvas to paint again (the rubber shape moved).
    virtual void Invalidate(const LayoutRect& pixels) = 0;
    // The free-string tool made a new free string: the in-place editor opens
    // on it and the select tool becomes current.
    virtual void OpenNewStringEditor(int id) = 0;
    virtual sorvi::canvas::Point ScrollPosition() const = 0;
    virtual DesignerUi& Ui() = 0;

protected:
    ~DrawToolHost() = default;
};

class TDrawTool {
public:
    explicit TDrawTool(DrawToolHost& host) : host_(host) {}
    virtual ~TDrawTool() = default;
    TDrawTool(const TDrawTool&) = delete;
    TDrawTool& operator=(const TDrawTool&) = delete;

    // Moves or resizes the rubber rectangle by the mouse's step from the
    // previous point: handle code 0..7 moves the edges of that handle, 8 all
    // four, any other code puts the second corner at the point.
    virtual void Drag(sorvi::canvas::Point p, int handleCode);
    // The rubber rectangle becomes the object's; no pending object.
    virtual void BeginOnObject(const EstimFormData& object, sorvi::canvas::Point p);
    // The rubber rectangle becomes the point.
    virtual void BeginNew(sorvi::canvas::Point p);
    // The rectangle's second corner follows the point.
    virtual void TrackNew(sorvi::canvas::Point p);
    // What the tool does when its drag ends (nothing but for free strings).
    virtual void EndDrag() {}
    // Draws the rubber shape on a canvas at the zoom: a dotted rectangle by
    // default.
    virtual void DrawRubber(sorvi::canvas::Canvas& canvas, const LayoutDrawContext& screen) const;
    virtual int KindNumber() const = 0;
    // Empty for the select tool, else the kind of object the tool makes.
    virtual std::string_view KindName() const = 0;
    // Makes the tool's object; its id, or -1 when none was made.
    virtual int Create();

    // The drag as the controller drives it.
    // Starts a drag at p: on an object (id) or, with id -1, a new shape.
    void BeginDrag(sorvi::canvas::Point p, int id, int handleCode);
    // A mouse move during the drag.
    void Track(sorvi::canvas::Point p, int handleCode);
    // Ends the drag; the rubber shape is no longer drawn.
    void FinishDrag();

    // The rubber rectangle in 0.1 mm, as dragged (not normalised), and the
    // normalised one.
    const LayoutRect& Rubber() const { return rubber_; }
    LayoutRect NormalisedRubber() const;
    // The normalised rubber rectangle in canvas pixels widened by 8 pixels
    // on each side: what its drawing covers.
    LayoutRect RubberRepaint() const;
    bool Dragging() const { return dragging_; }
    // The free string made last by the free-string tool, -1 none.
    int PendingId() const { return pendingId_; }
    void ForgetPending() { pendingId_ = -1; }

protected:
    // The generic creation: a new live object on the current page in front
    // of all others, of the tool's kind, with the line, paint and font
    // defaults and the normalised rubber rectangle. Its id or -1.
    int CreateGeneric();
    // The rubber shape is about to change / has changed: its canvas area is
    // painted again.
    void RubberMoving();

    DrawToolHost& host_;
    int pendingId_ = -1;
    sorvi::canvas::Point start_;
    sorvi::canvas::Point previous_;
    LayoutRect rubber_;
    bool dragging_ = false;
};

class SelectDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    int KindNumber() const override { return kSelectTool; }
    std::string_view KindName() const override { return {}; }
};

class FreeStringDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    void BeginOnObject(const EstimFormData& object, sorvi::canvas::Point p) override;
    void BeginNew(sorvi::canvas::Point p) override;
    // A new free string is made with an empty text of the default face and
    // size, and the in-place editor opens on it.
    void EndDrag() override;
    int KindNumber() const override { return kFreeStringTool; }
    std::string_view KindName() const override;
    // The pending free string when there is one, else the generic creation.
    int Create() override;

private:
    bool moving_ = false; // the drag moves an existing object
};

class LineDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    // The line snaps to vertical when |dy| >= |dx| from the first corner,
    // else to horizontal.
    void TrackNew(sorvi::canvas::Point p) override;
    void DrawRubber(sorvi::canvas::Canvas& canvas, const LayoutDrawContext& screen) const override;
    int KindNumber() const override { return kLineTool; }
    std::string_view KindName() const override;
};

class RectangleDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    int KindNumber() const override { return kRectangleTool; }
    std::string_view KindName() const override;
};

class RoundRectDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    void DrawRubber(sorvi::canvas::Canvas& canvas, const LayoutDrawContext& screen) const override;
    int KindNumber() const override { return kRoundRectTool; }
    std::string_view KindName() const override;
};

class InsertDataDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    int KindNumber() const override { return kInsertDataTool; }
    std::string_view KindName() const override;
    // A field of the default type and format, with the type's alignment and
    // the default face and size.
    int Create() override;
};

class BitmapDrawTool final : public TDrawTool {
public:
    using TDrawTool::TDrawTool;
    void DrawRubber(sorvi::canvas::Canvas&, const LayoutDrawContext&) const override {}
    int KindNumber() const override { return kBitmapTool; }
    std::string_view KindName() const override;
    // Asks for a bitmap file, reads and checks it, and places the picture at
    // the scroll position + 100 with its pixels taken as 0.1 mm. A file that
    // is not a valid bitmap is refused with a message and nothing is made.
    int Create() override;
};
