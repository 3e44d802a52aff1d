#pragma once
// Options the main window reads once at start-up and printing uses.
//
// "ItemName1Len" comes from the program's ini file "Sorvimax.ini" in the
// data folder: the value of that key in the part before the first
// [section], read as a non-negative integer as the leading digits give it;
// 100 when the file, the key or its value is missing. "UseWMF" comes from the file-type
// environment of the settings store (ReadEnvironmentFlag).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>

// Bytes of the first item name that the estimate print puts into its field.
extern std::atomic<int> ItemName1Len;
// Preview pages are recorded as page files rather than kept in memory.
extern std::atomic<bool> UseWmf;

namespace sorvi::settings {

inline constexpr const char* kProgramIniName = "Sorvimax.ini";
inline constexpr int kDefaultItemName1Len = 100;
// Larger ini files are not read.
inline constexpr std::uintmax_t kMaxProgramIniSize = 1u << 20;

// The value of "ItemName1Len" in the text of an ini file.
int ItemName1LenFromIni(std::string_view iniText);
// The same of a file; the default when it is missing, unreadable or too large.
int ReadItemName1Len(const std::filesystem::path& iniFile);

} // namespace sorvi::settings
