#pragma once
// One object of a layout: a free string, line, rectangle, rounded
// rectangle, picture or insert-data field, with its place on a layout page,
// its text and font, its pen and its fill.
#include "common/canvas/Canvas.h"
#include "common/containers/Array.h"
#include "common/image/Bitmap.h"
#include "layout/model/LayoutObjectKind.h"
#include "layout/model/LayoutStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// A rectangle in 0.1 mm.
struct LayoutRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const LayoutRect&) const = default;
};

// The smallest rectangle that holds both.
inline LayoutRect UnionOf(const LayoutRect& a, const LayoutRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

using LayoutPenStyle = sorvi::canvas::PenStyle;

struct LayoutDrawContext;

// The smallest font size the designer gives an object, in 0.1 pt (1 pt):
// "size down" stops there and a smaller typed size is refused. Files that
// hold smaller sizes are still read and drawn.
inline constexpr std::int32_t kSmallestFontSize = 10;

// A size typed in points as 0.1 pt: the number from the text's first digit
// on, times 10, truncated; nothing for a text without digits.
std::optional<std::int32_t> FontSizeFromText(std::string_view value);

struct EstimFormData {
    static constexpr std::size_t RecordSize = 84;         // the object record as written now
    static constexpr std::size_t Version1RecordSize = 80; // the first version's record, without format index
    static constexpr int TextWindow = 100;                // a text is at most 99 bytes and its NUL
    static constexpr int FontNameWindow = 40;             // a face name is at most 39 bytes and its NUL

    // The stored record, field by field.
    char magic[4] = {};    // "Chk" once written
    std::int32_t page = 0; // layout page 0 (cover) or 1 (breakdown)
    LayoutObjectKind kind = LayoutObjectKind::FreeString;
    std::int32_t zOrder = 0; // higher lies above lower
    std::int32_t left = 0;   // 0.1 mm; a line runs from (left, top) to (right, bottom)
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t insertType = 0;  // 1..43, 0 none
    std::int32_t formatIndex = 0; // into the type's format group, -1 none
    std::int32_t fontColor = 0;   // 0x00BBGGRR
    std::int32_t fontSize = 0;    // 0.1 point
    std::int32_t bold = 0;        // 0 regular, 1 bold
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t alignment = 0;      // 0 left, 1 centre, 2 right
    std::int32_t lineWidthIndex = 0; // 0..7
    std::int32_t lineStyleIndex = 0; // 0..4
    std::int32_t lineColor = 0;
    std::int32_t paint = 0; // 0 hollow, else filled
    std::int32_t paintColor = 0;

    std::int32_t live = 0; // 1 for an object of the layout, 0 for a deleted or unread slot
    // The object's text. Its Size is non-zero exactly for objects that carry
    // text; everything that treats an object as text tests that Size.
    Array<char> text;
    Array<char> fontName;  // the face name
    Array<char> spareText; // kept with the object, filled by neither program
    std::int32_t reserved = 0;
    std::int32_t lineIndex = -1; // numbering of the fields of one type while an estimate prints

    EstimFormData() = default;
    // Copies hold buffers of their own of the same sizes.
    EstimFormData(const EstimFormData& other);
    EstimFormData& operator=(const EstimFormData& other);
    ~EstimFormData() = default;

    // All zero, line index -1, buffers and picture released.
    void Clear();
    // Frees the three buffers and the picture.
    void Release();

    // Reads one object record (and its strings or picture) written by a
    // file of the given version, upgrading older records. False, with the
    // object cleared, when no object was read: the end of the objects, a
    // foreign or truncated record, a string without its NUL in its window,
    // or a picture that is not a valid bitmap file.
    bool Read(LayoutStream& in, std::int32_t version);
    // Sets the magic and appends the record, then the text and face name of
    // an object that carries them (kinds 0 and 4) or the picture (kind 5).
    // The type and format are first set as a reader would read them back:
    // type 0 and format -1 for lines and rectangles, a field's type in the
    // catalogue or 0, format -1 for a type without formats.
    // False, with nothing appended, for a picture object without a picture:
    // it has no image that a reader could skip.
    bool Write(std::string& out);
    // Reads the text and then the face name, each up to its NUL within its
    // window. False when a NUL is missing.
    bool ReadStrings(LayoutStream& in);
    // Appends the text cut to 99 bytes and the face name cut to 39, each
    // with its NUL, never splitting a double-byte character.
    void WriteStrings(std::string& out) const;

    // The object's text and face name (empty when it has no buffer).
    bool HasText() const { return text.Size != 0; }
    std::string_view Text() const;
    std::string_view FontName() const;
    // Stores a text; the buffer is made (at least 100 bytes) when needed.
    void SetText(std::string_view value);
    // Stores a face name cut to 39 bytes.
    void SetFontName(std::string_view value);
    // Stores a size typed in points: the number from the text's first digit
    // on, times 10, truncated ("abc12.5" gives 125). A size below 1 pt (or a
    // text without digits) is refused and the size kept; false then.
    bool SetFontSizeText(std::string_view value);

    std::int32_t FontWeight() const; // 400 regular, 700 bold
    std::int32_t PenWidth() const;   // 1, 2, 3, 4, 5, 7, 9 or 12 (1 for an index out of range)
    LayoutPenStyle PenStyle() const; // solid for an index out of range

    // The insert-data type; a type outside 1..43 is stored as 0.
    std::int32_t InsertType();
    // The type's sample text, empty for type 0.
    std::string_view TypeSample();
    // The format index; stored as -1 when the type has no format group.
    std::int32_t FormatIndex();
    // The sample of the (type, format) pair; empty for format -1 or an index
    // beyond the group's formats.
    std::string_view FormatSample();
    // True when the type is 0..43 and has a format group.
    bool HasFormatGroup() const;
    // Changes the type of a field: the text becomes the type's sample; a
    // type with formats takes format 0 and its sample; for a type without
    // formats the format index stays as it was.
    void SetInsertType(std::int32_t type);
    // Changes the format of a field; its text becomes the format's sample.
    void SetFormat(std::int32_t index);

    // 「自由文字列」, 「直線」, 「矩形」, 「丸角矩形」, 「差込データ」 or 「ビットマップ」; empty for other kinds.
    std::string_view KindName() const;

    LayoutRect Bounds() const { return {left, top, right, bottom}; }
    void SetBounds(const LayoutRect& r);
    // The rectangle in canvas pixels of the designer at zoom divisor d, and
    // that rectangle widened by 8 units (0.1 mm) on each side: what a repaint
    // of the object covers.
    LayoutRect ScreenBounds(std::int32_t divisor) const;
    LayoutRect RepaintBounds(std::int32_t divisor) const;
    // True when the point (0.1 mm) lies in the rectangle widened by 5 units:
    // left - 5 <= x < right + 5 and top - 5 <= y < bottom + 5.
    bool Contains(std::int32_t x, std::int32_t y) const;
    // The edge within 5 units of the point, tested in this order: 1 top,
    // 2 left, 3 bottom, 4 right (each over the widened extent of the
    // other axis); 0 none.
    int HitEdge(std::int32_t x, std::int32_t y) const;

    // The picture of a kind-5 object: the bytes of a checked bitmap file,
    // empty for none.
    const std::vector<std::uint8_t>& Picture() const { return picture_; }
    void SetPicture(std::vector<std::uint8_t> bytes);
    // The picture decoded, once, and kept until the picture changes; null
    // without a picture or when its bytes do not decode.
    const sorvi::image::DecodedBitmap* DecodedPicture() const;

    // The canvas font of the object (face, pixel height of the font size at
    // the context's vertical resolution, bold, italic, underline, colour).
    sorvi::canvas::Font CanvasFont(const LayoutDrawContext& context) const;
    // Sets the canvas font from the object (CanvasFont). Nothing for an
    // object without text buffer.
    void SelectFont(const LayoutDrawContext& context) const;
    // Draws the object on the context's canvas; nothing for an object that
    // is not live. With applyOffset the context's page offset moves it.
    void Draw(const LayoutDrawContext& context, bool applyOffset) const;
    // Sizes a text object to its text measured with its font on the
    // designer's canvas at zoom divisor d, with a tenth to spare. Nothing for
    // an object without text buffer.
    void FitToText(const LayoutDrawContext& screen, std::int32_t divisor);

private:
    void ReplaceFieldText();

    std::vector<std::uint8_t> picture_;
    mutable std::shared_ptr<const sorvi::image::DecodedBitmap> decodedPicture_;
};
