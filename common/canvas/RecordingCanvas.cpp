/*
 * Records each drawing call as a display item in call order, and offers three uses of the
 * resulting list: a line-per-item text dump, replay onto another canvas through the same Canvas
 * calls, and a binary form with a checked reader. Only SetFont also changes state, the current
 * font that MeasureText reads; the other drawing calls just append. Writer and Reader carry the
 * binary form. WriteItem and ReadItem must agree field by field and on the tag byte, which is the
 * item's index in the DisplayItem variant, so reordering the variant changes the format.
 */
#include "common/canvas/RecordingCanvas.h"

#include "common/io/LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace sorvi::canvas {

void RecordingCanvas::SetFont(const Font& font)
{
    // The font is kept as well as recorded because MeasureText computes its fixed metric from the
    // latest font.
    font_ = font;
    items_.emplace_back(SetFontItem{font});
}

void RecordingCanvas::SetPen(const Pen& pen)
{
    items_.emplace_back(SetPenItem{pen});
}

void RecordingCanvas::SetBrush(const Brush& brush)
{
    items_.emplace_back(SetBrushItem{brush});
}

void RecordingCanvas::Text(Point at, std::string_view cp932)
{
    items_.emplace_back(TextItem{at, std::string(cp932)});
}

TextExtent RecordingCanvas::MeasureText(std::string_view cp932)
{
    // Width is bytes × height / 2 in 64 bits, then narrowed: 6 bytes at height 20 give 6 × 20 / 2
    // = 60; 5 bytes at height 15 give 75 / 2 = 37.
    const auto width = static_cast<std::int64_t>(cp932.size()) * font_.pixelHeight / 2;
    return {static_cast<std::int32_t>(width), font_.pixelHeight};
}

void RecordingCanvas::Line(Point from, Point to)
{
    items_.emplace_back(LineItem{from, to});
}

void RecordingCanvas::Polyline(std::span<const Point> points)
{
    // The points are copied into the item, so the caller's buffer may change or go away after the
    // call.
    items_.emplace_back(PolylineItem{{points.begin(), points.end()}});
}

void RecordingCanvas::Rectangle(const Rect& rect)
{
    items_.emplace_back(RectangleItem{rect});
}

void RecordingCanvas::RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight)
{
    items_.emplace_back(RoundRectItem{rect, ellipseWidth, ellipseHeight});
}

void RecordingCanvas::StretchBitmap(const Rect& rect, const image::DecodedBitmap& bitmap)
{
    // The bitmap is copied once into a shared, const object; copies of the list then share that
    // pixel data rather than duplicating it.
    items_.emplace_back(BitmapItem{rect, std::make_shared<const image::DecodedBitmap>(bitmap)});
}

DisplayList RecordingCanvas::TakeItems()
{
    // Hands over the recorded list and leaves this canvas with an empty one, so later drawing
    // starts a new list.
    return std::exchange(items_, {});
}

std::string RecordingCanvas::Dump() const
{
    return DumpDisplayList(items_);
}

namespace {

// Indexed by the numeric PenStyle value; the dump checks the index against kPenStyleCount before
// using it.
constexpr const char* kStyleNames[kPenStyleCount] = {"solid", "dash", "dot", "dashdot", "dashdotdot"};

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string ColourText(Colour c)
{
    char buf[16];
    // Only the low 24 bits are printed as six hex digits: 0x12345678 prints as "#345678".
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

// Each value gets a leading space, so callers append the result straight after a keyword: {3, -4}
// gives " 3 -4".
std::string Numbers(std::initializer_list<std::int32_t> values)
{
    std::string out;
    for (const std::int32_t v : values)
        out += " " + std::to_string(v);
    return out;
}

std::string RectText(const Rect& r)
{
    return Numbers({r.left, r.top, r.right, r.bottom});
}

} // namespace

std::string DumpDisplayList(const DisplayList& items)
{
    std::string out;
    for (const DisplayItem& item : items) {
        std::visit(Overloaded{
                       [&](const SetFontItem& i) {
                           // The face is written as raw bytes between quotes with no escaping, so
                           // the dump is for comparison, not for parsing back.
                           out += "font \"" + i.font.face + "\" " + std::to_string(i.font.pixelHeight);
                           if (i.font.bold)
                               out += " bold";
                           if (i.font.italic)
                               out += " italic";
                           if (i.font.underline)
                               out += " underline";
                           out += " " + ColourText(i.font.colour);
                       },
                       [&](const SetPenItem& i) {
                           // A style outside the known range dumps as "?" rather than reading past
                           // the name table.
                           const auto style = static_cast<std::size_t>(i.pen.style);
                           out += "pen " + std::to_string(i.pen.width) + " " +
                                  (style < kPenStyleCount ? kStyleNames[style] : "?") + " " + ColourText(i.pen.colour);
                       },
                       [&](const SetBrushItem& i) {
                           // A hollow brush prints only "none"; its colour field is not shown.
                           out += i.brush.solid ? "brush " + ColourText(i.brush.colour) : std::string("brush none");
                       },
                       [&](const TextItem& i) {
                           out += "text" + Numbers({i.at.x, i.at.y}) + " \"" + i.text + "\"";
                       },
                       [&](const LineItem& i) {
                           out += "line" + Numbers({i.from.x, i.from.y, i.to.x, i.to.y});
                       },
                       [&](const PolylineItem& i) {
                           out += "polyline";
                           for (const Point& p : i.points)
                               out += Numbers({p.x, p.y});
                       },
                       [&](const RectangleItem& i) { out += "rect" + RectText(i.rect); },
                       [&](const RoundRectItem& i) {
                           out += "roundrect" + RectText(i.rect) + Numbers({i.ellipseWidth, i.ellipseHeight});
                       },
                       [&](const BitmapItem& i) {
                           out += "bitmap" + RectText(i.rect) + " " + std::to_string(i.bitmap->width) + "x" +
                                  std::to_string(i.bitmap->height);
                       },
                   },
                   item);
        // Each item ends with a newline, so an empty list dumps as an empty string.
        out += '\n';
    }
    return out;
}

void ReplayDisplayList(const DisplayList& items, Canvas& canvas)
{
    for (const DisplayItem& item : items) {
        // Each item becomes the matching Canvas call with its stored arguments, so replaying onto
        // a RecordingCanvas reproduces the list.
        std::visit(Overloaded{
                       [&](const SetFontItem& i) { canvas.SetFont(i.font); },
                       [&](const SetPenItem& i) { canvas.SetPen(i.pen); },
                       [&](const SetBrushItem& i) { canvas.SetBrush(i.brush); },
                       [&](const TextItem& i) { canvas.Text(i.at, i.text); },
                       [&](const LineItem& i) { canvas.Line(i.from, i.to); },
                       [&](const PolylineItem& i) { canvas.Polyline(i.points); },
                       [&](const RectangleItem& i) { canvas.Rectangle(i.rect); },
                       [&](const RoundRectItem& i) { canvas.RoundRect(i.rect, i.ellipseWidth, i.ellipseHeight); },
                       [&](const BitmapItem& i) { canvas.StretchBitmap(i.rect, *i.bitmap); },
                   },
                   item);
    }
}

// The serialised list: "SVDL", format version 1 and the item count (u32),
// then each item as a tag byte (its index in DisplayItem) and its fields,
// integers little-endian, texts and pixel rows with a u32 length before
// them.
namespace {

// Checked byte for byte at the start; a different version number is rejected outright rather than
// read.
constexpr char kMagic[4] = {'S', 'V', 'D', 'L'};
constexpr std::uint32_t kFormatVersion = 1;

// Appends to a growing string; it never fails, and all integers go out little-endian through the
// io helpers.
class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) { io::AppendU32LE(out, v); }
    void I32(std::int32_t v) { io::AppendI32LE(out, v); }
    // Length-prefixed: a u32 byte count, then the bytes, with no terminator.
    void Bytes(std::string_view b)
    {
        U32(static_cast<std::uint32_t>(b.size()));
        out.append(b);
    }
    void PointAt(Point p)
    {
        I32(p.x);
        I32(p.y);
    }
    void RectAt(const Rect& r)
    {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }
    std::string out;
};

// Reads forward through a byte span with pos_ never passing its end; every read checks the bytes
// left first and returns false, without moving, when too few remain.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - pos_; }
    bool U8(std::uint8_t& v)
    {
        if (Left() < 1)
            return false;
        v = bytes_[pos_++];
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        if (Left() < 4)
            return false;
        v = io::LoadU32LE(bytes_.data() + pos_);
        pos_ += 4;
        return true;
    }
    bool I32(std::int32_t& v)
    {
        std::uint32_t u = 0;
        if (!U32(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    // Only 0 and 1 are accepted, so a corrupt byte fails the read instead of turning into true.
    bool Flag(bool& v)
    {
        std::uint8_t b = 0;
        if (!U8(b) || b > 1)
            return false;
        v = b != 0;
        return true;
    }
    // Checks the length before copying, so a large stated length fails without allocating.
    bool Raw(std::size_t count, std::string& v)
    {
        if (Left() < count)
            return false;
        v.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
        pos_ += count;
        return true;
    }
    bool Bytes(std::string& v)
    {
        std::uint32_t size = 0;
        return U32(size) && Raw(size, v);
    }
    bool PointAt(Point& p) { return I32(p.x) && I32(p.y); }
    bool RectAt(Rect& r) { return I32(r.left) && I32(r.top) && I32(r.right) && I32(r.bottom); }
    // Here and Skip do no check of their own; callers must confirm Left() covers the count first,
    // as ReadBitmap does.
    const std::uint8_t* Here() const { return bytes_.data() + pos_; }
    void Skip(std::size_t count) { pos_ += count; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

void WriteItem(Writer& w, const DisplayItem& item)
{
    // The tag written is the variant index, which ReadItem's switch cases 0 to 8 mirror.
    w.U8(static_cast<std::uint8_t>(item.index()));
    std::visit(Overloaded{
                   [&](const SetFontItem& i) {
                       w.Bytes(i.font.face);
                       w.I32(i.font.pixelHeight);
                       // Flags go out as one byte, 0 or 1, which Reader::Flag requires on the way
                       // back.
                       w.U8(i.font.bold);
                       w.U8(i.font.italic);
                       w.U8(i.font.underline);
                       w.U32(i.font.colour);
                   },
                   [&](const SetPenItem& i) {
                       w.I32(i.pen.width);
                       // The style is stored in a single byte; ReadItem accepts only values below
                       // kPenStyleCount.
                       w.U8(static_cast<std::uint8_t>(i.pen.style));
                       w.U32(i.pen.colour);
                   },
                   [&](const SetBrushItem& i) {
                       w.U8(i.brush.solid);
                       w.U32(i.brush.colour);
                   },
                   [&](const TextItem& i) {
                       w.PointAt(i.at);
                       w.Bytes(i.text);
                   },
                   [&](const LineItem& i) {
                       w.PointAt(i.from);
                       w.PointAt(i.to);
                   },
                   [&](const PolylineItem& i) {
                       // The point count comes first, then each point as two i32 values, 8 bytes
                       // per point.
                       w.U32(static_cast<std::uint32_t>(i.points.size()));
                       for (const Point& p : i.points)
                           w.PointAt(p);
                   },
                   [&](const RectangleItem& i) { w.RectAt(i.rect); },
                   [&](const RoundRectItem& i) {
                       w.RectAt(i.rect);
                       w.I32(i.ellipseWidth);
                       w.I32(i.ellipseHeight);
                   },
                   [&](const BitmapItem& i) {
                       w.RectAt(i.rect);
                       w.I32(i.bitmap->width);
                       w.I32(i.bitmap->height);
                       w.U8(i.bitmap->hasAlpha);
                       // The pixels carry no length prefix; the reader takes exactly width ×
                       // height × 4 bytes after the alpha flag.
                       w.out.append(reinterpret_cast<const char*>(i.bitmap->rgba.data()), i.bitmap->rgba.size());
                   },
               },
               item);
}

// Reads rect, size and alpha flag, then rejects zero, negative or oversized dimensions before
// reserving any pixel memory.
bool ReadBitmap(Reader& r, BitmapItem& item)
{
    auto bitmap = std::make_shared<image::DecodedBitmap>();
    if (!r.RectAt(item.rect) || !r.I32(bitmap->width) || !r.I32(bitmap->height) || !r.Flag(bitmap->hasAlpha))
        return false;
    const std::int64_t w = bitmap->width;
    const std::int64_t h = bitmap->height;
    // Bounds come from the image decoder's limits; the products are formed in 64 bits so they
    // cannot overflow before the check.
    if (w < 1 || h < 1 || w > image::kMaxBitmapDimension || h > image::kMaxBitmapDimension ||
        w * h > image::kMaxBitmapPixels)
        return false;
    // Four bytes per pixel: a 3 × 2 bitmap needs 24 bytes, which must all be present before the
    // copy.
    const auto size = static_cast<std::size_t>(w * h * 4);
    if (r.Left() < size)
        return false;
    bitmap->rgba.assign(r.Here(), r.Here() + size);
    r.Skip(size);
    item.bitmap = std::move(bitmap);
    return true;
}

// Reads one tagged item. Each case fills a local and assigns it to the item only once every field
// has been read, so a failure leaves the item as it was.
bool ReadItem(Reader& r, DisplayItem& item)
{
    std::uint8_t tag = 0;
    if (!r.U8(tag))
        return false;
    switch (tag) {
    case 0: {
        SetFontItem i;
        if (!r.Bytes(i.font.face) || !r.I32(i.font.pixelHeight) || !r.Flag(i.font.bold) || !r.Flag(i.font.italic) ||
            !r.Flag(i.font.underline) || !r.U32(i.font.colour))
            return false;
        item = std::move(i);
        return true;
    }
    case 1: {
        SetPenItem i;
        std::uint8_t style = 0;
        // The style byte is range-checked before the cast, so the stored PenStyle is always a
        // known style.
        if (!r.I32(i.pen.width) || !r.U8(style) || style >= kPenStyleCount || !r.U32(i.pen.colour))
            return false;
        i.pen.style = static_cast<PenStyle>(style);
        item = i;
        return true;
    }
    case 2: {
        SetBrushItem i;
        if (!r.Flag(i.brush.solid) || !r.U32(i.brush.colour))
            return false;
        item = i;
        return true;
    }
    case 3: {
        TextItem i;
        if (!r.PointAt(i.at) || !r.Bytes(i.text))
            return false;
        item = std::move(i);
        return true;
    }
    case 4: {
        LineItem i;
        if (!r.PointAt(i.from) || !r.PointAt(i.to))
            return false;
        item = i;
        return true;
    }
    case 5: {
        PolylineItem i;
        std::uint32_t count = 0;
        // Each point takes 8 bytes, so a count above the remaining bytes divided by 8 is rejected
        // before the resize: with 20 bytes left, at most 2 points.
        if (!r.U32(count) || count > r.Left() / 8)
            return false;
        i.points.resize(count);
        // The count check above guarantees the bytes for every point, so these reads cannot run
        // short.
        for (Point& p : i.points)
            r.PointAt(p);
        item = std::move(i);
        return true;
    }
    case 6: {
        RectangleItem i;
        if (!r.RectAt(i.rect))
            return false;
        item = i;
        return true;
    }
    case 7: {
        RoundRectItem i;
        if (!r.RectAt(i.rect) || !r.I32(i.ellipseWidth) || !r.I32(i.ellipseHeight))
            return false;
        item = i;
        return true;
    }
    case 8: {
        BitmapItem i;
        if (!ReadBitmap(r, i))
            return false;
        item = std::move(i);
        return true;
    }
    // Any tag beyond the nine item kinds fails the whole read.
    default: return false;
    }
}

} // namespace

// Header of magic, version and item count, followed by the items in list order.
std::string SerialiseDisplayList(const DisplayList& items)
{
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.U32(kFormatVersion);
    w.U32(static_cast<std::uint32_t>(items.size()));
    for (const DisplayItem& item : items)
        WriteItem(w, item);
    return std::move(w.out);
}

bool DeserialiseDisplayList(std::span<const std::uint8_t> bytes, DisplayList& items)
{
    // Cleared first so that every failing return leaves the caller with an empty list.
    items.clear();
    Reader r(bytes);
    std::string magic;
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    // Every item takes at least its tag byte, so the count cannot exceed the
    // bytes left.
    if (!r.Raw(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0 || !r.U32(version) ||
        version != kFormatVersion || !r.U32(count) || count > r.Left())
        return false;
    DisplayList read;
    // Reserving is bounded because count was checked against the bytes left.
    read.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        DisplayItem item;
        if (!ReadItem(r, item))
            return false;
        read.push_back(std::move(item));
    }
    // Bytes after the last item make the input not a whole list, so it is rejected.
    if (r.Left() != 0)
        return false;
    // The caller's list is filled only once the whole input has been read.
    items = std::move(read);
    return true;
}

} // namespace sorvi::canvas
