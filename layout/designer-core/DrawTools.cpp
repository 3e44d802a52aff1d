/*
 * Turns a mouse drag on the canvas into a rubber rectangle in 0.1 mm and, at its end, into a
 * layout object or a new place for one. BeginDrag seeds the rubber from an object's bounds or from
 * the point. Track sends each move to TrackNew (handle -1) or to Drag. FinishDrag stops the drag.
 * RubberMoving is called before and after each change, so that while dragging_ is set both the old
 * and the new rubber areas are painted again. Create makes the object: CreateGeneric copies the
 * document defaults and the normalised rubber, and the subclasses add text buffers, an insert type
 * or a picture. The free-string tool makes its object when the drag ends and keeps its id so that
 * Create returns it.
 */
#include "layout/designer-core/DrawTools.h"

#include "common/image/Bitmap.h"
#include "common/io/InputFile.h"
#include "common/messages/MessageBox.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/DataFolder.h"
#include "platform/Services.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using sorvi::canvas::Brush;
using sorvi::canvas::Pen;
using sorvi::canvas::PenStyle;
using sorvi::canvas::Point;
using sorvi::canvas::Rect;

namespace {

// Buffer sizes given to the text and the face name of each new text object.
constexpr int kTextBufferSize = 101;
constexpr int kFontNameBufferSize = 41;
// Picture files larger than this are not read.
constexpr std::size_t kMaxPictureFileSize = std::size_t{256} << 20;

// The rubber band's pen: black, thinnest, dotted; nothing filled.
void UseRubberPen(sorvi::canvas::Canvas& canvas)
{
    canvas.SetPen(Pen{0, PenStyle::Dot, 0});
    canvas.SetBrush(Brush{});
}

// Integer division truncates each edge: with divisor 10, {105, 7, 219, 30} becomes {10, 0, 21, 3}.
// The divisor must not be zero.
LayoutRect ToPixels(const LayoutRect& r, std::int32_t d)
{
    return {r.left / d, r.top / d, r.right / d, r.bottom / d};
}

// A plain field copy with no unit change; callers convert to pixels first.
Rect AsRect(const LayoutRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// A text object's buffers of the sizes the designer gives new ones, with
// the default face and size.
void MakeTextObject(EstimFormData& object, const LayoutDefaults& defaults)
{
    object.text.Alloc(kTextBufferSize);
    object.fontName.Alloc(kFontNameBufferSize);
    object.SetFontName(defaults.fontName);
    object.fontSize = defaults.fontSize;
}

} // namespace

// Each axis is fixed on its own: {50, 80, 10, 20} becomes {10, 20, 50, 80}, and {10, 80, 50, 20}
// becomes {10, 20, 50, 80}.
LayoutRect NormalisedRect(LayoutRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

std::int32_t DefaultInsertAlignment(std::int32_t type)
{
    if (type == 23 || type == 28)
        return 1;
    if (type == 24 || type == 25 || (type >= 29 && type <= 41))
        return 2;
    return 0;
}

void TDrawTool::Drag(Point p, int handleCode)
{
    // Track updates previous_ after every move, so the step is taken from the last move and not
    // from start_. Moves at x 100, 103 and 110 give dx 3 and then 7.
    const std::int32_t dx = p.x - previous_.x;
    const std::int32_t dy = p.y - previous_.y;
    // The first call paints the old rubber area again and the call after the switch paints the new
    // one, so no stale dotted edges stay behind.
    RubberMoving();
    switch (handleCode) {
    case 0: rubber_.left += dx, rubber_.top += dy; break;
    case 1: rubber_.top += dy; break;
    case 2: rubber_.right += dx, rubber_.top += dy; break;
    case 3: rubber_.left += dx; break;
    case 4: rubber_.right += dx; break;
    case 5: rubber_.left += dx, rubber_.bottom += dy; break;
    case 6: rubber_.bottom += dy; break;
    case 7: rubber_.right += dx, rubber_.bottom += dy; break;
    case kMoveHandle:
        rubber_.left += dx, rubber_.right += dx;
        rubber_.top += dy, rubber_.bottom += dy;
        break;
    // Handle -1, or any code outside 0 to 8, sets the second corner to the absolute point rather
    // than moving it by the step.
    default: rubber_.right = p.x, rubber_.bottom = p.y; break;
    }
    RubberMoving();
    // The rubber is normalised before conversion, so a rubber dragged past its opposite edge still
    // grows the repaint rectangle correctly.
    host_.GrowRepaint(ToPixels(NormalisedRubber(), host_.Divisor()));
}

void TDrawTool::BeginOnObject(const EstimFormData& object, Point)
{
    // Clearing the pending id keeps a later Create from handing back an earlier free string.
    rubber_ = object.Bounds();
    pendingId_ = -1;
}

void TDrawTool::BeginNew(Point p)
{
    rubber_ = {p.x, p.y, p.x, p.y};
    RubberMoving();
}

void TDrawTool::TrackNew(Point p)
{
    RubberMoving();
    rubber_.right = p.x;
    rubber_.bottom = p.y;
    RubberMoving();
}

void TDrawTool::DrawRubber(sorvi::canvas::Canvas& canvas, const LayoutDrawContext&) const
{
    const std::int32_t d = host_.Divisor();
    UseRubberPen(canvas);
    canvas.Rectangle(AsRect(ToPixels(NormalisedRubber(), d)));
}

int TDrawTool::Create()
{
    return CreateGeneric();
}

void TDrawTool::BeginDrag(Point p, int id, int handleCode)
{
    (void)handleCode;
    // dragging_ is set before BeginNew, so its RubberMoving call already paints the area again.
    start_ = previous_ = p;
    dragging_ = true;
    const std::int32_t d = host_.Divisor();
    // A negative id, or an id the document returns no object for, starts a new shape.
    const EstimFormData* object = id >= 0 ? host_.Document().Object(id) : nullptr;
    if (object == nullptr) {
        BeginNew(p);
        // The repaint area starts as the single pixel under the point and only grows from there.
        host_.SetRepaint({p.x / d, p.y / d, p.x / d, p.y / d});
    } else {
        BeginOnObject(*object, p);
        host_.SetRepaint(object->RepaintBounds(d));
    }
}

void TDrawTool::Track(Point p, int handleCode)
{
    const std::int32_t d = host_.Divisor();
    // The raw mouse point is always added to the repaint area, even when the line tool snaps the
    // rubber away from it.
    host_.GrowRepaint({p.x / d, p.y / d, p.x / d, p.y / d});
    if (handleCode == -1)
        TrackNew(p);
    else
        Drag(p, handleCode);
    // This must come after Drag, which measures its step from the previous point.
    previous_ = p;
}

void TDrawTool::FinishDrag()
{
    // This runs while dragging_ is still true, so the last rubber is erased; after the flag
    // clears, RubberMoving does nothing.
    RubberMoving();
    dragging_ = false;
    EndDrag();
}

LayoutRect TDrawTool::NormalisedRubber() const
{
    return NormalisedRect(rubber_);
}

LayoutRect TDrawTool::RubberRepaint() const
{
    const LayoutRect r = ToPixels(NormalisedRubber(), host_.Divisor());
    // The margin covers the pen: {10, 20, 30, 40} becomes {2, 12, 38, 48}.
    return {r.left - 8, r.top - 8, r.right + 8, r.bottom + 8};
}

void TDrawTool::RubberMoving()
{
    if (dragging_)
        host_.Invalidate(RubberRepaint());
}

int TDrawTool::CreateGeneric()
{
    LayoutDocument& document = host_.Document();
    // When the document can make no new object, -1 is passed on and nothing else is touched.
    const int id = document.NewObject();
    if (id < 0)
        return -1;
    EstimFormData& object = *document.Object(id);
    // The kind is one below the tool number, so the line tool (2) gives kind 1. Subclasses may
    // overwrite it afterwards.
    object.kind = static_cast<LayoutObjectKind>(KindNumber() - 1);
    const LayoutDefaults& defaults = document.defaults;
    object.lineWidthIndex = defaults.lineWidthIndex;
    object.lineStyleIndex = defaults.lineStyleIndex;
    object.lineColor = defaults.lineColor;
    object.paint = defaults.paint;
    object.paintColor = defaults.paintColor;
    object.fontColor = defaults.fontColor;
    object.bold = defaults.bold;
    object.italic = defaults.italic;
    object.underline = defaults.underline;
    object.SetBounds(NormalisedRubber());
    return id;
}

void FreeStringDrawTool::BeginOnObject(const EstimFormData& object, Point p)
{
    TDrawTool::BeginOnObject(object, p);
    // A drag that started on an object only moves it, so EndDrag makes nothing.
    moving_ = true;
}

void FreeStringDrawTool::BeginNew(Point p)
{
    // Unlike the base version, this paints nothing again.
    rubber_ = {p.x, p.y, p.x, p.y};
    moving_ = false;
}

void FreeStringDrawTool::EndDrag()
{
    if (moving_)
        return;
    const int id = CreateGeneric();
    // The pending id is recorded even when it is -1, so a failed creation clears any earlier
    // pending string.
    pendingId_ = id;
    if (id < 0)
        return;
    LayoutDocument& document = host_.Document();
    EstimFormData& object = *document.Object(id);
    MakeTextObject(object, document.defaults);
    object.kind = LayoutObjectKind::FreeString;
    object.alignment = document.defaults.alignment;
    host_.OpenNewStringEditor(id);
}

std::string_view FreeStringDrawTool::KindName() const
{
    return "自由文字列"_sj;
}

int FreeStringDrawTool::Create()
{
    // A pending string that is still live is returned, so a second object is not made for the same
    // drag.
    const EstimFormData* pending = host_.Document().Object(pendingId_);
    if (pending != nullptr && pending->live != 0)
        return pendingId_;
    return CreateGeneric();
}

void LineDrawTool::TrackNew(Point p)
{
    RubberMoving();
    // The subtraction is done in 64 bits so it cannot overflow. A tie goes to vertical. From (100,
    // 100) to (130, 120), dy 20 is less than dx 30, so the rubber becomes {100, 100, 130, 100}.
    if (std::abs(std::int64_t{p.y} - rubber_.top) >= std::abs(std::int64_t{p.x} - rubber_.left)) {
        rubber_.right = rubber_.left;
        rubber_.bottom = p.y;
    } else {
        rubber_.right = p.x;
        rubber_.bottom = rubber_.top;
    }
    RubberMoving();
}

void LineDrawTool::DrawRubber(sorvi::canvas::Canvas& canvas, const LayoutDrawContext&) const
{
    const std::int32_t d = host_.Divisor();
    UseRubberPen(canvas);
    // The line joins the raw corners, so its direction follows the drag and is not normalised.
    canvas.Line(Point{rubber_.left / d, rubber_.top / d}, Point{rubber_.right / d, rubber_.bottom / d});
}

std::string_view LineDrawTool::KindName() const
{
    return "直線"_sj;
}

std::string_view RectangleDrawTool::KindName() const
{
    return "矩形"_sj;
}

void RoundRectDrawTool::DrawRubber(sorvi::canvas::Canvas& canvas, const LayoutDrawContext& screen) const
{
    const std::int32_t d = host_.Divisor();
    UseRubberPen(canvas);
    // The corner ellipse is 30 scaled by the zoom and then truncated: at scaleX 1.5 it is 45.
    const std::int32_t ellipse = static_cast<std::int32_t>(30 * screen.scaleX);
    canvas.RoundRect(AsRect(ToPixels(NormalisedRubber(), d)), ellipse, ellipse);
}

std::string_view RoundRectDrawTool::KindName() const
{
    return "角丸矩形"_sj;
}

std::string_view InsertDataDrawTool::KindName() const
{
    return "差込データ"_sj;
}

int InsertDataDrawTool::Create()
{
    const int id = CreateGeneric();
    if (id < 0)
        return -1;
    LayoutDocument& document = host_.Document();
    const LayoutDefaults& defaults = document.defaults;
    EstimFormData& object = *document.Object(id);
    object.kind = LayoutObjectKind::InsertData;
    MakeTextObject(object, defaults);
    object.insertType = -1;
    object.formatIndex = -1;
    object.SetInsertType(defaults.insertType);
    // The alignment is read back after SetInsertType, so it follows the type the setter actually
    // stored.
    object.alignment = DefaultInsertAlignment(object.insertType);
    object.SetFormat(defaults.formatIndex);
    return id;
}

std::string_view BitmapDrawTool::KindName() const
{
    return "ビットマップ"_sj;
}

int BitmapDrawTool::Create()
{
    static constexpr const char* kTitle = "ビットマップファイルを開く"_sj;
    sorvi::platform::FileDialogRequest request;
    request.title = kTitle;
    request.filter = "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|"_sj;
    request.initialFolder = sorvi::platform::DataFolder();
    // A cancelled chooser makes nothing.
    const std::optional<std::filesystem::path> path = host_.Ui().ChoosePicture(request);
    if (!path)
        return -1;

    // The picture is read and checked before anything is made: an object
    // without a picture could not be written.
    std::optional<std::string> bytes;
    sorvi::image::BitmapInfo info;
    bool valid = false;
    {
        // The hourglass covers reading and decoding, and the previous cursor shape is put back
        // afterwards.
        const auto pointer = sorvi::platform::CurrentPointer();
        const sorvi::platform::CursorShape before = pointer->Shape();
        pointer->SetShape(sorvi::platform::CursorShape::Hourglass);
        // An unreadable file or one over the size limit gives no bytes and leaves valid false.
        bytes = sorvi::io::ReadWholeFileBounded(*path, kMaxPictureFileSize);
        if (bytes) {
            const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                                      bytes->size());
            sorvi::image::DecodedBitmap decoded;
            // Both the header read and the full decode must succeed; info is used for the size and
            // placement below.
            valid = sorvi::image::ReadBitmapInfo(image, info) == sorvi::image::BitmapStatus::Ok &&
                    sorvi::image::DecodeBitmap(image, decoded) == sorvi::image::BitmapStatus::Ok;
        }
        pointer->SetShape(before);
    }
    if (!valid) {
        // The name is converted to Shift-JIS for the message; when that fails, the native path
        // string is used.
        const std::string name = sorvi::sjis::PathToSjis(*path).value_or(path->string());
        WarningMessage(name + " を読み込めませんでした.\nビットマップ(BMP)ファイルを指定してください."_sj, kTitle);
        return -1;
    }

    const int id = CreateGeneric();
    if (id < 0)
        return -1;
    EstimFormData& object = *host_.Document().Object(id);
    object.kind = LayoutObjectKind::Bitmap;
    // Only the first info.fileSize bytes are kept as the picture.
    object.SetPicture(std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + info.fileSize));
    const Point scroll = host_.ScrollPosition();
    // The picture is placed 100 units (10 mm) past the scroll position, and its pixel size is
    // taken as 0.1 mm. At scroll (0, 0), a 200 x 50 picture gets {100, 100, 300, 150}.
    object.left = scroll.x + 100;
    object.top = scroll.y + 100;
    object.right = object.left + info.width;
    object.bottom = object.top + info.height;
    return id;
}
