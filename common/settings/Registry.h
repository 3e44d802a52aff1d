#pragma once
// The programs' settings under their registry key, kept in the settings
// store (platform/SettingsStore.h, the file DefaultSettingsFile()).
//
// A value name "a\b\c" names the value c in the sub-key a\b of the
// program's key; the last '\' that is not the second byte of a double-byte
// character separates them. Values are text or binary records of a fixed
// size; a value of the other kind, or a record of another size, reads as
// missing. Values that hold folders hold the path's own bytes (UTF-8), not
// CP932 text.
#include <cstddef>
#include <string>
#include <string_view>

// "\Software\Ranvik\Sorvimax\3.0", or "\Software\Ranvik\Sorvimax\3.0\QzLayout"
// in the layout designer (sorvi::settings::UseLayoutDesignerKey).
std::string GetRegistryKeyPath();

// Writes size bytes as a binary value. True when the store was written.
bool RegWriteBinary(std::string_view name, const void* buffer, std::size_t size);

// Reads a binary value of exactly size bytes into buffer. When the value is
// missing, not binary or of another size, the buffer is zero-filled and the
// result is false; when the store cannot be read, false with the buffer
// untouched.
bool RegReadBinary(std::string_view name, void* buffer, std::size_t size);

// Writes a text value. True when the store was written.
bool RegWriteString(std::string_view name, std::string_view text);

// The text value, "" when it is missing or the store cannot be read.
std::string RegReadString(std::string_view name);

// True only when the text value name of "Sorvimax.Application\Environment"
// (the file-type key of the programs) is exactly "true".
bool ReadEnvironmentFlag(std::string_view name);

// Deletes the estimating program's key "\Software\Ranvik\Sorvimax\3.0"
// with every value and sub-key (the layout designer's included). True when
// the key is gone afterwards.
bool DeleteSettingsKey();

namespace sorvi::settings {

// The sub-key of the layout designer's own values.
inline constexpr const char* kLayoutDesignerSubKey = "QzLayout";

// Switches the Reg... functions of this process to the layout designer's
// key (true) or back to the estimating program's key (false). The designer
// calls it once at start-up.
void UseLayoutDesignerKey(bool designer);

// Root key names of the store.
inline constexpr const char* kCurrentUserRoot = "HKEY_CURRENT_USER";
inline constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";

// The store key and value name that a value name maps to under the program's
// key, e.g. "a\b\c" -> {"HKEY_CURRENT_USER\Software\...\3.0\a\b", "c"}.
struct StoreLocation {
    std::string key;
    std::string name;
};
StoreLocation MapValueName(std::string_view name);

} // namespace sorvi::settings
