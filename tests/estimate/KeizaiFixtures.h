#pragma once
// Price-survey data lines and table files for the tests: each fixed-width
// line built field by field, blank-padded to its width.
#include "tests/support/TempFolder.h"
#include "common/text/SjisLiteral.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvi::estimate::test::keizai {

// The fields, each blank-padded (or cut) to its width, the whole padded to
// the line length.
inline std::string FixedLine(const std::vector<std::pair<std::string_view, std::size_t>>& fields, std::size_t length)
{
    std::string line;
    for (const auto& [text, width] : fields) {
        std::string field(text.substr(0, width));
        field.resize(width, ' ');
        line += field;
    }
    line.resize(length, ' ');
    return line;
}

// 128 bytes: codes 5, 4, 3, name 48, grade 24, price 10, 2 passed, unit 8.
inline std::string Type0Line(std::string_view major, std::string_view middle, std::string_view item,
                             std::string_view name, std::string_view grade, std::string_view price,
                             std::string_view unit)
{
    return FixedLine({{major, 5}, {middle, 4}, {item, 3}, {name, 48}, {grade, 24}, {price, 10}, {"", 2}, {unit, 8}},
                     128);
}

// 152 bytes: as type 0 with a grade of 48.
inline std::string Type1Line(std::string_view major, std::string_view middle, std::string_view item,
                             std::string_view name, std::string_view grade, std::string_view price,
                             std::string_view unit)
{
    return FixedLine({{major, 5}, {middle, 4}, {item, 3}, {name, 48}, {grade, 48}, {price, 10}, {"", 2}, {unit, 8}},
                     152);
}

// 256 bytes: codes, category name 48, name 48, grade 48, price 10, 2 passed, unit 8.
inline std::string Type2Line(std::string_view major, std::string_view middle, std::string_view item,
                             std::string_view category, std::string_view name, std::string_view grade,
                             std::string_view price, std::string_view unit)
{
    return FixedLine(
        {{major, 5}, {middle, 4}, {item, 3}, {category, 48}, {name, 48}, {grade, 48}, {price, 10}, {"", 2}, {unit, 8}},
        256);
}

// 100 bytes: codes 4, 2, 4, name 30, grade 30, 3 passed, unit
// number 2, 6 passed, price 11 (hundredths of a yen).
inline std::string Type3Line(std::string_view major, std::string_view middle, std::string_view item,
                             std::string_view name, std::string_view grade, std::string_view unitNumber,
                             std::string_view price)
{
    return FixedLine(
        {{major, 4}, {middle, 2}, {item, 4}, {name, 30}, {grade, 30}, {"", 3}, {unitNumber, 2}, {"", 6}, {price, 11}},
        100);
}

using sorvi::test::Lines;

// "DAICHU.K3" of the first body in the folder: fixed-width and quoted lines.
inline void WriteKeizaiCategories(const std::filesystem::path& folder)
{
    sorvi::test::WriteWholeFile(folder / "DAICHU.K3",
                                Lines({"11001Earthwork", "\"21001\",\"" + std::string("金物"_sj) + "\""}));
}

// The category and unit files of the second body in the folder; unit 3 is
// "abc" and a double-byte character that a 4-byte cut splits.
inline void WriteBukkaTables(const std::filesystem::path& folder)
{
    sorvi::test::WriteWholeFile(folder / std::filesystem::path(u8"物価調査会大項目.txt"),
                                Lines({"0101" + std::string("砂利"_sj), "0102Cement"}));
    sorvi::test::WriteWholeFile(folder / std::filesystem::path(u8"物価調査会単位.txt"),
                                Lines({"t", "m3", "abc" + std::string("本"_sj)}));
}

} // namespace sorvi::estimate::test::keizai
