#pragma once
// Builds layout file images byte by byte for the tests, independently of the
// code under test.
#include "layout/model/LayoutObjectKind.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace layout_test {

class Bytes {
public:
    Bytes& I32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            data_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& U16(std::uint16_t v)
    {
        data_.push_back(static_cast<char>(v & 0xFF));
        data_.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    Bytes& Raw(std::string_view s)
    {
        data_.append(s);
        return *this;
    }
    // s and then zero bytes up to size.
    Bytes& Fixed(std::string_view s, std::size_t size)
    {
        std::string f(s.substr(0, size));
        f.resize(size, '\0');
        data_.append(f);
        return *this;
    }
    Bytes& Cstr(std::string_view s)
    {
        data_.append(s);
        data_.push_back('\0');
        return *this;
    }
    Bytes& Append(const Bytes& other)
    {
        data_.append(other.data_);
        return *this;
    }
    const std::string& Str() const { return data_; }
    std::size_t Size() const { return data_.size(); }
    std::vector<std::uint8_t> Vec() const { return std::vector<std::uint8_t>(data_.begin(), data_.end()); }

private:
    std::string data_;
};

struct Titles {
    std::string_view t[5];
};

// Header of the current format (179 bytes).
inline Bytes Header(std::int32_t version, std::int32_t paper, std::int32_t leftMargin, std::int32_t topMargin,
                    std::int32_t reserved, const Titles& titles)
{
    Bytes b;
    b.Fixed("Hdr", 4).I32(version).I32(paper).I32(leftMargin).I32(topMargin).I32(reserved);
    for (const auto t : titles.t)
        b.Fixed(t, 31);
    return b;
}

// Header of the first version (172 bytes): no margins, titles from 16.
inline Bytes Header1(std::int32_t paper, std::int32_t reserved, const Titles& titles)
{
    Bytes b;
    b.Fixed("Hdr", 4).I32(1).I32(paper).I32(reserved);
    for (const auto t : titles.t)
        b.Fixed(t, 31);
    b.Fixed("", 1);
    return b;
}

// The fields of an object record in file order after the magic.
struct Record {
    LayoutObjectKind kind = LayoutObjectKind::FreeString;
    std::int32_t page = 0, z = 0, left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t type = 0, format = -1;
    std::int32_t fontColor = 0, fontSize = 100, bold = 0, italic = 0, underline = 0, alignment = 0;
    std::int32_t lineWidth = 0, lineStyle = 0, lineColor = 0, paint = 0, paintColor = 0xFFFFFF;
};

// An object record of 84 bytes (versions 2 and later).
inline Bytes Rec(const Record& r, std::string_view magic = "Chk")
{
    Bytes b;
    b.Fixed(magic, 4);
    for (const std::int32_t v : {r.page,      static_cast<std::int32_t>(r.kind),
                                 r.z,         r.left,
                                 r.top,       r.right,
                                 r.bottom,    r.type,
                                 r.format,    r.fontColor,
                                 r.fontSize,  r.bold,
                                 r.italic,    r.underline,
                                 r.alignment, r.lineWidth,
                                 r.lineStyle, r.lineColor,
                                 r.paint,     r.paintColor})
        b.I32(v);
    return b;
}

// An object record of 80 bytes (version 1): no format index.
inline Bytes Rec1(const Record& r)
{
    Bytes b;
    b.Fixed("Chk", 4);
    for (const std::int32_t v : {r.page, static_cast<std::int32_t>(r.kind), r.z, r.left, r.top, r.right, r.bottom,
                                 r.type, r.fontColor, r.fontSize, r.bold, r.italic, r.underline, r.alignment,
                                 r.lineWidth, r.lineStyle, r.lineColor, r.paint, r.paintColor})
        b.I32(v);
    return b;
}

// A 2 x 1 24-bit bitmap file image (62 bytes).
inline Bytes SmallBitmap()
{
    Bytes b;
    b.Raw("BM").I32(62).I32(0).I32(54);
    b.I32(40).I32(2).I32(1).U16(1).U16(24).I32(0).I32(8).I32(2835).I32(2835).I32(0).I32(0);
    b.Raw(std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8));
    return b;
}

// A width x height 24-bit bitmap file image, all black.
inline Bytes BlackBitmap(std::int32_t width, std::int32_t height)
{
    const std::int32_t stride = (width * 3 + 3) / 4 * 4;
    const std::int32_t pixels = stride * height;
    Bytes b;
    b.Raw("BM").I32(54 + pixels).I32(0).I32(54);
    b.I32(40).I32(width).I32(height).U16(1).U16(24).I32(0).I32(pixels).I32(2835).I32(2835).I32(0).I32(0);
    b.Raw(std::string(static_cast<std::size_t>(pixels), '\0'));
    return b;
}

} // namespace layout_test
