/*
 * Holds one layout object and moves it to and from its binary record. The record is a four-byte
 * magic and then 20 little-endian 32-bit fields, followed by the text and the face name as
 * NUL-terminated strings, or by a bitmap file. Read clears the object, loads a record and upgrades
 * older file versions step by step before it checks the magic. Write first normalises the
 * insert-data type and format, so the record reads back the same. The text and face name live in
 * Array<char> buffers handled by local helpers, and insert-data types, formats and their samples
 * come from InsertDataCatalogue.
 */
#include "layout/model/EstimFormData.h"

#include "common/image/Bitmap.h"
#include "common/io/LittleEndian.h"
#include "layout/model/InsertDataCatalogue.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

using sorvi::io::LoadI32LE;

namespace {

// Compared over all four bytes, so the trailing NUL is part of the check.
constexpr char kFormDataMagic[4] = {'C', 'h', 'k', '\0'};
constexpr std::int32_t kPenWidths[] = {1, 2, 3, 4, 5, 7, 9, 12};
constexpr LayoutPenStyle kPenStyles[] = {LayoutPenStyle::Solid, LayoutPenStyle::Dash, LayoutPenStyle::Dot,
                                         LayoutPenStyle::DashDot, LayoutPenStyle::DashDotDot};

// Insert-data types of the second version's files renumbered to the third's.
std::int32_t MapVersion2Type(std::int32_t type)
{
    // Types 8..31 shift up by 3, so 8 becomes 11; Read applies this only to types 1..34.
    if (type >= 8 && type <= 31)
        return type + 3;
    return type; // 1..7 and 32..34 keep their numbers
}

// Insert-data types of files up to the fifth version renumbered to the
// sixth's. Old 21 and 22 both become 24.
std::int32_t MapVersion5Type(std::int32_t type)
{
    // Indexed by the old type. Only 1..38 are looked up, so entry 0 is never read and any other
    // value passes through unchanged.
    static constexpr std::int32_t kMap[39] = {
        0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22,
        23, 24, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
    };
    if (type >= 1 && type <= 38)
        return kMap[type];
    return type;
}

// a + b and a - b in 32-bit two's complement, as the stored fields wrap.
std::int32_t Wrap(std::int64_t v)
{
    // Keeps the low 32 bits of the 64-bit result, so a sum beyond the int32 range wraps around.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Reads a NUL-terminated string whose NUL lies within the window into buffer
// (sized to the window) and moves past the NUL.
bool ReadWindowString(LayoutStream& in, Array<char>& buffer, int window)
{
    // The stream moves only on success, so a failed read leaves it at the start of the string.
    const auto rest = in.Rest();
    const std::size_t limit = std::min(rest.size(), static_cast<std::size_t>(window));
    const auto end = rest.begin() + static_cast<std::ptrdiff_t>(limit);
    // Only the first window bytes are searched: with a window of 100 the NUL must be among the
    // first 100 bytes, which allows a string of at most 99 bytes.
    const auto nul = std::find(rest.begin(), end, std::uint8_t{0});
    if (nul == end)
        return false;
    const std::size_t length = static_cast<std::size_t>(nul - rest.begin());
    // The buffer is always the whole window: "abc" gets a 100-byte buffer, with 3 bytes copied and
    // 4 skipped.
    if (buffer.Alloc(window) != window)
        return false;
    std::memcpy(buffer.Data, rest.data(), length);
    in.Skip(length + 1);
    return true;
}

std::string_view BufferText(const Array<char>& buffer)
{
    if (buffer.Size == 0 || buffer.Data == nullptr)
        return {};
    // strnlen stops at Size, so a buffer without a NUL gives its whole length and nothing past it
    // is read.
    return std::string_view(buffer.Data, strnlen(buffer.Data, static_cast<std::size_t>(buffer.Size)));
}

// Stores text in the buffer, growing it to at least minSize (plus the NUL
// the array always keeps) when it is too small.
void StoreText(Array<char>& buffer, std::string_view value, int minSize)
{
    // Anything after an embedded NUL is dropped, because the buffer is read back as a
    // NUL-terminated string.
    value = value.substr(0, static_cast<std::size_t>(std::find(value.begin(), value.end(), '\0') - value.begin()));
    const int needed = static_cast<int>(std::min<std::size_t>(value.size(), 0x7FFFFFFE));
    // A buffer that is already large enough is reused. An empty buffer given a 5-byte value with
    // minSize 100 becomes 100 bytes. If the allocation fails, the value is not stored.
    if (buffer.Size < needed || buffer.Size == 0) {
        if (buffer.Alloc(std::max(needed, minSize)) == 0)
            return;
    }
    // Zeroing first makes every byte after the value a NUL, so a shorter new text shows none of
    // the old one's tail.
    buffer.ZeroFill();
    std::memcpy(buffer.Data, value.data(), static_cast<std::size_t>(needed));
}

void AppendCut(std::string& out, std::string_view value, std::size_t maxBytes)
{
    // SafeCut keeps double-byte characters whole, so the result can be a byte shorter than
    // maxBytes.
    const std::string_view cut = sorvi::sjis::SafeCut(value, maxBytes);
    out.append(cut);
    // The NUL is written even for an empty text, so a reader always finds the end of the string.
    out.push_back('\0');
}

// dst becomes a copy of src of the same Size (no buffer for an empty src).
void CopyBuffer(Array<char>& dst, const Array<char>& src)
{
    // Freeing first means an empty src leaves dst without a buffer, so HasText matches the source.
    dst.Free();
    if (src.Size > 0 && dst.Alloc(src.Size) == src.Size)
        std::memcpy(dst.Data, src.Data, static_cast<std::size_t>(src.Size));
}

} // namespace

// The members are default-initialised first, so the assignment below starts from empty buffers.
EstimFormData::EstimFormData(const EstimFormData& other)
{
    *this = other;
}

EstimFormData& EstimFormData::operator=(const EstimFormData& other)
{
    // Without this, CopyBuffer would free the buffers before it copied from them.
    if (this == &other)
        return *this;
    std::memcpy(magic, other.magic, sizeof magic);
    page = other.page;
    kind = other.kind;
    zOrder = other.zOrder;
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    insertType = other.insertType;
    formatIndex = other.formatIndex;
    fontColor = other.fontColor;
    fontSize = other.fontSize;
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    alignment = other.alignment;
    lineWidthIndex = other.lineWidthIndex;
    lineStyleIndex = other.lineStyleIndex;
    lineColor = other.lineColor;
    paint = other.paint;
    paintColor = other.paintColor;
    live = other.live;
    CopyBuffer(text, other.text);
    CopyBuffer(fontName, other.fontName);
    // picture_ is copied as a vector; decodedPicture_ is a shared_ptr, so the copies share one
    // const decoded bitmap.
    picture_ = other.picture_;
    decodedPicture_ = other.decodedPicture_;
    CopyBuffer(spareText, other.spareText);
    reserved = other.reserved;
    lineIndex = other.lineIndex;
    return *this;
}

void EstimFormData::Release()
{
    text.Free();
    fontName.Free();
    spareText.Free();
    picture_.clear();
    // clear alone keeps the capacity; shrink_to_fit asks for the memory to be released.
    picture_.shrink_to_fit();
    decodedPicture_.reset();
}

void EstimFormData::Clear()
{
    Release();
    std::memset(magic, 0, sizeof magic);
    page = zOrder = 0;
    kind = LayoutObjectKind::FreeString;
    left = top = right = bottom = 0;
    insertType = formatIndex = 0;
    fontColor = fontSize = bold = italic = underline = alignment = 0;
    lineWidthIndex = lineStyleIndex = lineColor = paint = paintColor = 0;
    live = 0;
    reserved = 0;
    lineIndex = -1;
}

bool EstimFormData::Read(LayoutStream& in, std::int32_t version)
{
    // The loop exists only so an old bitmap record can be skipped and the next record read into
    // this object; every other path returns.
    for (;;) {
        Clear();
        // Sized for the current record; a version-1 record fills only the first 80 bytes before
        // the shift.
        std::uint8_t r[RecordSize];
        if (version == 1) {
            // The first version's record has no format index: the fields
            // from the font colour on sit one slot earlier.
            if (!in.ReadExact(r, Version1RecordSize)) {
                Clear();
                return false;
            }
            // Bytes 36..79 move to 40..83 and slot 36 becomes 0, which gives the current layout;
            // memmove is used because the two ranges overlap.
            std::memmove(r + 40, r + 36, Version1RecordSize - 36);
            sorvi::io::StoreI32LE(r + 36, 0);
        } else if (!in.ReadExact(r, RecordSize)) {
            Clear();
            return false;
        }
        std::memcpy(magic, r, 4);
        page = LoadI32LE(r + 4);
        kind = static_cast<LayoutObjectKind>(LoadI32LE(r + 8));
        zOrder = LoadI32LE(r + 12);
        left = LoadI32LE(r + 16);
        top = LoadI32LE(r + 20);
        right = LoadI32LE(r + 24);
        bottom = LoadI32LE(r + 28);
        insertType = LoadI32LE(r + 32);
        formatIndex = LoadI32LE(r + 36);
        fontColor = LoadI32LE(r + 40);
        fontSize = LoadI32LE(r + 44);
        bold = LoadI32LE(r + 48);
        italic = LoadI32LE(r + 52);
        underline = LoadI32LE(r + 56);
        alignment = LoadI32LE(r + 60);
        lineWidthIndex = LoadI32LE(r + 64);
        lineStyleIndex = LoadI32LE(r + 68);
        lineColor = LoadI32LE(r + 72);
        paint = LoadI32LE(r + 76);
        paintColor = LoadI32LE(r + 80);

        // Upgrades of older records, each applying to its version and all
        // before it.
        if (version == 1)
            formatIndex = HasFormatGroup() ? 0 : -1;
        // These steps chain: a version-2 type 8 becomes 11 here, and then kMap[11] makes it 14
        // below.
        if (version >= 1 && version <= 2 && insertType >= 1 && insertType <= 34)
            insertType = MapVersion2Type(insertType);
        // Type 24 here is in the third version's numbering, because the step above has already
        // run.
        if (version >= 1 && version <= 3 && insertType == 24) {
            // Fields of this type were drawn half as wide again by the third
            // version; widen narrow ones on the side away from their alignment.
            const std::int64_t width = std::int64_t{right} - left;
            // Only fields narrower than 70 units grow, by half their width. With left 100 and
            // right 140 the width is 40 and the growth 20, so right becomes 160, or left becomes
            // 80 with alignment 2.
            if (width < 70) {
                const std::int64_t grow = width / 2;
                if (alignment == 2)
                    left = Wrap(left - grow);
                else
                    right = Wrap(right + grow);
            }
        }
        if (version <= 5)
            insertType = MapVersion5Type(insertType);

        // The magic is checked only after the whole record has been decoded and upgraded; a
        // mismatch clears the object and returns false.
        if (std::memcmp(magic, kFormDataMagic, sizeof kFormDataMagic) != 0) {
            Clear();
            return false;
        }
        // Stored corners may come in either order; after these swaps left <= right and top <=
        // bottom.
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);

        switch (kind) {
        case LayoutObjectKind::FreeString:
        case LayoutObjectKind::InsertData:
            if (!ReadStrings(in)) {
                Clear();
                return false;
            }
            // A text object read with an empty face name gets a fixed default face.
            if (FontName().empty())
                SetFontName("ＭＳ 明朝"_sj);
            if (kind == LayoutObjectKind::InsertData)
                ReplaceFieldText(); // the stored text is never shown
            return true;
        case LayoutObjectKind::Line:
        case LayoutObjectKind::Rectangle:
        case LayoutObjectKind::RoundRect:
            // Shapes carry no insert-data type or format, whatever the record held.
            insertType = 0;
            formatIndex = -1;
            return true;
        case LayoutObjectKind::Bitmap:
            if (version >= 5) {
                const auto rest = in.Rest();
                sorvi::image::BitmapInfo info;
                // The picture is a whole bitmap file, and the file size in its header decides how
                // many bytes belong to this object.
                if (sorvi::image::ReadBitmapInfo(rest, info) != sorvi::image::BitmapStatus::Ok) {
                    Clear();
                    return false;
                }
                // Only info.fileSize bytes are copied and skipped, so the next record starts right
                // after the file.
                SetPicture({rest.begin(), rest.begin() + info.fileSize});
                in.Skip(info.fileSize);
                return true;
            } else {
                // Pictures of older files are not read: the next record is
                // looked for behind it and read in this one's place.
                const auto rest = in.Rest();
                static constexpr std::uint8_t kFind[3] = {'C', 'h', 'k'};
                if (rest.size() > 3) {
                    // The search starts 3 bytes into the remaining data. A hit moves the stream to
                    // that magic, and continue then clears this object and reads that record into
                    // it.
                    const auto found = std::search(rest.begin() + 3, rest.end(), kFind, kFind + 3);
                    if (found != rest.end()) {
                        in.Seek(in.Position() + static_cast<std::size_t>(found - rest.begin()));
                        continue;
                    }
                }
                // With no later magic the stream is moved to its end, and this object is kept as
                // read, without a picture.
                in.Seek(in.Size());
                return true; // kept without a picture; the next read meets the end
            }
        default:
            // An unknown kind: an empty object without text, which draws nothing.
            Clear();
            return true;
        }
    }
}

bool EstimFormData::Write(std::string& out)
{
    // Checked before anything is appended, so a false return leaves out unchanged.
    if (kind == LayoutObjectKind::Bitmap && picture_.empty())
        return false;
    // Set on every write, so an object built in memory with an empty magic is still written with
    // the right one.
    std::memcpy(magic, kFormDataMagic, sizeof kFormDataMagic);
    // The record is written as a reader takes it, so that a layout opened
    // and saved unchanged keeps its bytes: lines and rectangles carry no
    // insert-data type and format -1; a field's type outside the catalogue
    // is 0, and a type without formats has format -1.
    switch (kind) {
    case LayoutObjectKind::Line:
    case LayoutObjectKind::Rectangle:
    case LayoutObjectKind::RoundRect:
        insertType = 0;
        formatIndex = -1;
        break;
    case LayoutObjectKind::InsertData:
        // Called for their side effects: they store the normalised type and format before the
        // fields are written.
        InsertType();
        FormatIndex();
        break;
    default: break;
    }
    out.append(magic, sizeof magic);
    // The magic plus these 20 fields of 4 bytes each make 84 bytes, which is RecordSize.
    for (const std::int32_t v : {page,
                                 static_cast<std::int32_t>(kind),
                                 zOrder,
                                 left,
                                 top,
                                 right,
                                 bottom,
                                 insertType,
                                 formatIndex,
                                 fontColor,
                                 fontSize,
                                 bold,
                                 italic,
                                 underline,
                                 alignment,
                                 lineWidthIndex,
                                 lineStyleIndex,
                                 lineColor,
                                 paint,
                                 paintColor})
        sorvi::io::AppendI32LE(out, v);
    // Shapes write nothing after the record, matching Read, which reads no strings for them.
    if (kind == LayoutObjectKind::FreeString || kind == LayoutObjectKind::InsertData)
        WriteStrings(out);
    else if (kind == LayoutObjectKind::Bitmap)
        out.append(reinterpret_cast<const char*>(picture_.data()), picture_.size());
    return true;
}

bool EstimFormData::ReadStrings(LayoutStream& in)
{
    // The face name is read only after the text has been read; the stream then sits past both
    // NULs.
    return ReadWindowString(in, text, TextWindow) && ReadWindowString(in, fontName, FontNameWindow);
}

void EstimFormData::WriteStrings(std::string& out) const
{
    // An object without buffers still gets its two NULs, so that the next
    // record is where a reader looks for it.
    AppendCut(out, Text(), TextWindow - 1);
    AppendCut(out, FontName(), FontNameWindow - 1);
}

std::string_view EstimFormData::Text() const
{
    return BufferText(text);
}

std::string_view EstimFormData::FontName() const
{
    return BufferText(fontName);
}

void EstimFormData::SetText(std::string_view value)
{
    // The text is not cut here; it is cut to 99 bytes only when it is written.
    StoreText(text, value, TextWindow);
}

void EstimFormData::SetFontName(std::string_view value)
{
    // Cut to 39 bytes first, so the name and its NUL fit the 40-byte window a reader searches.
    StoreText(fontName, sorvi::sjis::SafeCut(value, FontNameWindow - 1), FontNameWindow);
}

std::optional<std::int32_t> FontSizeFromText(std::string_view value)
{
    std::size_t i = 0;
    // Everything before the first digit is skipped, so a sign or any prefix is ignored: "-5" gives
    // 50.
    while (i < value.size() && (value[i] < '0' || value[i] > '9'))
        ++i;
    if (i == value.size())
        return std::nullopt;
    // Whole points, then the first decimal: tenths of a point, truncated.
    // A size beyond any font stops growing instead of overflowing.
    constexpr std::int32_t kLargest = 100000000;
    // Capping at kLargest keeps tenths * 10 + 9 below the int32 maximum. "abc12.5" gives 1, then
    // 12, then 120, then 125.
    std::int32_t tenths = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        tenths = std::min(kLargest, tenths * 10 + (value[i] - '0'));
    tenths = std::min(kLargest, tenths * 10);
    // Only one decimal is read and any further digits are ignored: "12.57" gives 125, and "12."
    // gives 120.
    if (i + 1 < value.size() && value[i] == '.' && value[i + 1] >= '0' && value[i + 1] <= '9')
        tenths += value[i + 1] - '0';
    return tenths;
}

bool EstimFormData::SetFontSizeText(std::string_view value)
{
    const std::optional<std::int32_t> size = FontSizeFromText(value);
    // Sizes below kSmallestFontSize are refused: "0.9" gives 9 and is rejected, and fontSize stays
    // as it was.
    if (!size || *size < kSmallestFontSize)
        return false;
    fontSize = *size;
    return true;
}

std::int32_t EstimFormData::FontWeight() const
{
    // Any non-zero bold flag counts as bold.
    return bold != 0 ? 700 : 400;
}

std::int32_t EstimFormData::PenWidth() const
{
    if (lineWidthIndex < 0 || lineWidthIndex >= static_cast<std::int32_t>(std::size(kPenWidths)))
        return kPenWidths[0];
    return kPenWidths[lineWidthIndex];
}

LayoutPenStyle EstimFormData::PenStyle() const
{
    if (lineStyleIndex < 0 || lineStyleIndex >= static_cast<std::int32_t>(std::size(kPenStyles)))
        return LayoutPenStyle::Solid;
    return kPenStyles[lineStyleIndex];
}

std::int32_t EstimFormData::InsertType()
{
    // The type is normalised and stored, so even reading it can change the object.
    insertType = InsertDataCatalogue::NormalizedType(insertType);
    return insertType;
}

std::string_view EstimFormData::TypeSample()
{
    // InsertType normalises first, so Row is asked only for a type in the catalogue.
    return InsertDataCatalogue::Row(InsertType()).sample;
}

std::int32_t EstimFormData::FormatIndex()
{
    // The index is reset to -1 for a type without a format group; otherwise it is returned without
    // a range check.
    if (InsertDataCatalogue::FormatGroup(insertType) < 0)
        formatIndex = -1;
    return formatIndex;
}

std::string_view EstimFormData::FormatSample()
{
    const std::int32_t index = FormatIndex();
    if (index == -1)
        return {};
    return InsertDataCatalogue::FormatSample(InsertDataCatalogue::FormatGroup(insertType), index);
}

bool EstimFormData::HasFormatGroup() const
{
    // The range test comes first, so FormatGroup is asked only about types 0..MaxType.
    return insertType >= 0 && insertType <= InsertDataCatalogue::MaxType &&
           InsertDataCatalogue::FormatGroup(insertType) >= 0;
}

void EstimFormData::ReplaceFieldText()
{
    // The type and format are normalised first, so FieldText gets the values that Write would
    // store.
    InsertType();
    FormatIndex();
    SetText(InsertDataCatalogue::FieldText(insertType, formatIndex));
}

void EstimFormData::SetInsertType(std::int32_t type)
{
    // Passing the same type returns early, so choosing a field's type again keeps its text and
    // format.
    if (type == insertType)
        return;
    insertType = InsertDataCatalogue::NormalizedType(type);
    // The type's sample is set first, and format 0's sample replaces it when the type has formats.
    SetText(InsertDataCatalogue::Row(insertType).sample);
    const int group = InsertDataCatalogue::FormatGroup(insertType);
    if (group >= 0) {
        formatIndex = 0;
        SetText(InsertDataCatalogue::FormatSample(group, 0));
    }
}

void EstimFormData::SetFormat(std::int32_t index)
{
    // Ignored for type -1 or format -1, which leaves the index and the text unchanged.
    if (insertType == -1 || index == -1)
        return;
    formatIndex = index;
    const int group = InsertDataCatalogue::FormatGroup(insertType);
    if (group >= 0) {
        const std::string_view sample = InsertDataCatalogue::FormatSample(group, index);
        // An empty format sample falls back to the type's sample. A type without a group takes the
        // index but keeps its text.
        SetText(sample.empty() ? std::string_view(InsertDataCatalogue::Row(insertType).sample) : sample);
    }
}

std::string_view EstimFormData::KindName() const
{
    switch (kind) {
    case LayoutObjectKind::FreeString: return "自由文字列"_sj;
    case LayoutObjectKind::Line: return "直線"_sj;
    case LayoutObjectKind::Rectangle: return "矩形"_sj;
    case LayoutObjectKind::RoundRect: return "丸角矩形"_sj;
    case LayoutObjectKind::InsertData: return "差込データ"_sj;
    case LayoutObjectKind::Bitmap: return "ビットマップ"_sj;
    default: return {};
    }
}

void EstimFormData::SetBounds(const LayoutRect& r)
{
    // The corners are taken as given, without the reordering Read applies, so a line keeps its
    // direction here.
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}

namespace {

// a - 5 <= v < b + 5, without overflow at the ends of the range.
bool WithinWidened(std::int32_t v, std::int32_t a, std::int32_t b)
{
    // Compared in 64 bits, so a - 5 at the int32 minimum and b + 5 at the maximum do not overflow;
    // with a = b = 100 the test is 95 <= v < 105.
    return std::int64_t{v} >= std::int64_t{a} - 5 && std::int64_t{v} < std::int64_t{b} + 5;
}

} // namespace

bool EstimFormData::Contains(std::int32_t x, std::int32_t y) const
{
    return WithinWidened(x, left, right) && WithinWidened(y, top, bottom);
}

int EstimFormData::HitEdge(std::int32_t x, std::int32_t y) const
{
    // The order decides corners: at (left, top) both the top and the left test pass, and 1 is
    // returned.
    if (WithinWidened(y, top, top) && WithinWidened(x, left, right))
        return 1;
    if (WithinWidened(x, left, left) && WithinWidened(y, top, bottom))
        return 2;
    if (WithinWidened(y, bottom, bottom) && WithinWidened(x, left, right))
        return 3;
    if (WithinWidened(x, right, right) && WithinWidened(y, top, bottom))
        return 4;
    return 0;
}
