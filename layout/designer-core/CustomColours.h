#pragma once
// The sixteen custom colours of the designer's colour dialog, kept in
// "CColor.dat" in the data folder: one line per colour, "ColorA=" to
// "ColorP=" followed by six hex digits BBGGRR. Lines that do not read so are
// skipped; a colour without a line stays as it was.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kCustomColourCount = 16;
inline constexpr const char* kCustomColourFile = "CColor.dat";
// The file is a few hundred bytes; a larger one is not read at all.
inline constexpr std::size_t kCustomColourFileLimit = 64 * 1024;

// The colours 0x00BBGGRR by letter A to P; none where no line gave one.
using CustomColourSlots = std::array<std::optional<std::uint32_t>, kCustomColourCount>;
using CustomColours = std::array<std::uint32_t, kCustomColourCount>;

CustomColourSlots ParseCustomColours(std::string_view text);
// The sixteen lines, "ColorA=FFFFFF" ..., each ended by a line break.
std::string FormatCustomColours(const CustomColours& colours);

// Reads the file; every slot empty when it is missing, unreadable or too
// large.
CustomColourSlots LoadCustomColours(const std::filesystem::path& file);
// Writes the file through a temporary file; false leaves the former file.
bool SaveCustomColours(const std::filesystem::path& file, const CustomColours& colours);
