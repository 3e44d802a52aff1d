#pragma once
// The header record at the start of a layout file: paper, margins and the
// titles of the estimate's sheets.
#include "layout/model/LayoutStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct LayoutHeader {
    static constexpr std::size_t Size = 179;         // the record as written now
    static constexpr std::size_t Version1Size = 172; // the first version's record, without margins
    static constexpr std::int32_t CurrentVersion = 6;
    static constexpr int TitleCount = 5;
    static constexpr std::size_t TitleSize = 31; // 30 bytes and a NUL
    // Titles of the summary, summary detail, breakdown and unit-price
    // breakdown sheets; the fifth is always empty.
    enum Title { SummaryTitle = 0, SummaryDetailTitle = 1, BreakdownTitle = 2, UnitPriceTitle = 3, FifthTitle = 4 };

    char magic[4] = {};                      // "Hdr" once written
    std::int32_t version = 0;                // 1..6 as read; 6 once written
    std::int32_t paperType = 0;              // PaperType
    std::int32_t leftMargin = 0;             // 0.1 mm
    std::int32_t topMargin = 0;              // 0.1 mm
    std::int32_t reserved = 0;               // kept as read and written back unchanged
    char titles[TitleCount][TitleSize] = {}; // NUL-terminated within 31 bytes, bytes after the NUL kept

    // A fresh header: all zero with the four default titles.
    void Init();

    // Reads the header at the stream's position. A version-1 file's shorter
    // header is read in its place and converted (no margins; the version
    // stays 1, which selects the first version's object records). False,
    // with the header fresh, when the bytes are not a layout header.
    bool Read(LayoutStream& in);

    // Sets magic and version and appends the 179 bytes.
    void Write(std::string& out);

    // A title up to its NUL (at most 31 bytes when it has none).
    std::string_view TitleText(int index) const;
    // Stores a title cut to 30 bytes without splitting a double-byte character.
    void SetTitle(int index, std::string_view text);
};
