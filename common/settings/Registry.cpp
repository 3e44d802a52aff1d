/*
 * Maps value names to a store key and a value name, then reads and writes them through a
 * SettingsStore built on the default settings file for each call. A process-wide flag picks either
 * the estimating program's key or its layout-designer sub-key. Every Reg function except
 * ReadEnvironmentFlag and DeleteSettingsKey goes through MapValueName, which puts
 * HKEY_CURRENT_USER and GetRegistryKeyPath() in front of the sub-key.
 */
#include "common/settings/Registry.h"

#include "common/settings/SettingsStore.h"
#include "common/text/Sjis.h"

#include <atomic>
#include <cstring>

namespace sorvi::settings {

namespace {

// The flag is atomic so that a switch made at start-up is seen by any thread without a lock.
std::atomic<bool> g_designerKey{false};

constexpr const char* kProgramKey = "\\Software\\Ranvik\\Sorvimax\\3.0";
constexpr const char* kEnvironmentKey = "HKEY_CLASSES_ROOT\\Sorvimax.Application\\Environment";

// No store object is kept between calls; each call builds a fresh one on DefaultSettingsFile().
platform::SettingsStore Store()
{
    return platform::SettingsStore(platform::DefaultSettingsFile());
}

} // namespace

void UseLayoutDesignerKey(bool designer)
{
    g_designerKey = designer;
}

StoreLocation MapValueName(std::string_view name)
{
    StoreLocation location;
    location.key = std::string(kCurrentUserRoot) + GetRegistryKeyPath();
    std::size_t lastSeparator = std::string_view::npos;
    // Stepping by CharLength jumps over the second byte of a double-byte character, so a trail
    // byte equal to '\' is never taken as a separator. For example, "a\b\c" ends with
    // lastSeparator 3, which gives the key ...\a\b and the value name c.
    for (std::size_t i = 0; i < name.size(); i += sjis::CharLength(name, i)) {
        if (name[i] == '\\')
            lastSeparator = i;
    }
    // A name without a separator is a value directly under the program's key.
    if (lastSeparator == std::string_view::npos) {
        location.name = std::string(name);
    } else {
        location.key += '\\';
        location.key += name.substr(0, lastSeparator);
        location.name = std::string(name.substr(lastSeparator + 1));
    }
    return location;
}

} // namespace sorvi::settings

using sorvi::platform::SettingsStore;
using sorvi::platform::SettingValue;

std::string GetRegistryKeyPath()
{
    std::string path = sorvi::settings::kProgramKey;
    if (sorvi::settings::g_designerKey) {
        path += '\\';
        path += sorvi::settings::kLayoutDesignerSubKey;
    }
    return path;
}

bool RegWriteBinary(std::string_view name, const void* buffer, std::size_t size)
{
    const auto at = sorvi::settings::MapValueName(name);
    return sorvi::settings::Store().Write(at.key, at.name, SettingValue::Binary(buffer, size));
}

bool RegReadBinary(std::string_view name, void* buffer, std::size_t size)
{
    const auto at = sorvi::settings::MapValueName(name);
    SettingValue value;
    switch (sorvi::settings::Store().Read(at.key, at.name, value)) {
    // An unreadable store returns before the zero fill, so the buffer keeps its old contents.
    case SettingsStore::ReadResult::Unreadable: return false;
    case SettingsStore::ReadResult::Found:
        if (value.kind == SettingValue::Kind::Binary && value.bytes.size() == size) {
            // The size check keeps memcpy and memset from being reached with a zero size, where
            // the buffer may be null.
            if (size > 0)
                std::memcpy(buffer, value.bytes.data(), size);
            return true;
        }
        // A value found with the wrong kind or the wrong size falls through to the same zero fill
        // as a missing value.
        break;
    case SettingsStore::ReadResult::Missing: break;
    }
    if (size > 0)
        std::memset(buffer, 0, size);
    return false;
}

bool RegWriteString(std::string_view name, std::string_view text)
{
    const auto at = sorvi::settings::MapValueName(name);
    return sorvi::settings::Store().Write(at.key, at.name, SettingValue::String(text));
}

std::string RegReadString(std::string_view name)
{
    const auto at = sorvi::settings::MapValueName(name);
    SettingValue value;
    // A value of another kind reads as "", just like a missing one.
    if (sorvi::settings::Store().Read(at.key, at.name, value) == SettingsStore::ReadResult::Found &&
        value.kind == SettingValue::Kind::String)
        return value.bytes;
    return {};
}

bool ReadEnvironmentFlag(std::string_view name)
{
    SettingValue value;
    // The full environment key is used here without MapValueName, so the designer switch has no
    // effect on it.
    return sorvi::settings::Store().Read(sorvi::settings::kEnvironmentKey, name, value) ==
               SettingsStore::ReadResult::Found &&
           value.kind == SettingValue::Kind::String && value.bytes == "true";
}

bool DeleteSettingsKey()
{
    // The key is the fixed program key and not GetRegistryKeyPath(), so the designer flag does not
    // change what is deleted.
    return sorvi::settings::Store().DeleteKey(std::string(sorvi::settings::kCurrentUserRoot) +
                                              sorvi::settings::kProgramKey);
}
