/*
 * Reads and writes the explorer's stored values through the registry helpers, each under the form
 * name followed by a suffix. Integers are kept as four little-endian bytes and the placement as
 * its fixed-size byte record. A failed read gives nothing, so the caller keeps its defaults.
 */
#include "explorer/core/ExplorerSettings.h"

#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"

#include <cstdint>

namespace sorvi::explorer {

std::string ExplorerSettingName(std::string_view suffix)
{
    return std::string(kExplorerFormName) + std::string(suffix);
}

std::optional<sorvi::settings::WindowPlacement> LoadExplorerPlacement()
{
    // The buffer has exactly the record's size, and that size is passed to the read.
    std::string bytes(sorvi::settings::WindowPlacement::kSize, '\0');
    if (!RegReadBinary(ExplorerSettingName("Placement"), bytes.data(), bytes.size()))
        return std::nullopt;
    return sorvi::settings::WindowPlacement::FromBytes(bytes);
}

void SaveExplorerPlacement(const sorvi::settings::WindowPlacement& placement)
{
    const std::string bytes = placement.ToBytes();
    RegWriteBinary(ExplorerSettingName("Placement"), bytes.data(), bytes.size());
}

std::optional<int> LoadExplorerInteger(std::string_view suffix)
{
    std::uint8_t bytes[4] = {};
    if (!RegReadBinary(ExplorerSettingName(suffix), bytes, sizeof bytes))
        return std::nullopt;
    // The bytes 2C 01 00 00 load as 300.
    return sorvi::io::LoadI32LE(bytes);
}

void SaveExplorerInteger(std::string_view suffix, int value)
{
    std::uint8_t bytes[4] = {};
    // The value is stored in little-endian order whatever the host's byte order, so the load above
    // reads it back the same.
    sorvi::io::StoreI32LE(bytes, value);
    RegWriteBinary(ExplorerSettingName(suffix), bytes, sizeof bytes);
}

std::filesystem::path LoadExplorerDirectory()
{
    return std::filesystem::path(RegReadString(ExplorerSettingName("Directory")));
}

void SaveExplorerDirectory(const std::filesystem::path& folder)
{
    // native() stores the path's own bytes, with no conversion.
    RegWriteString(ExplorerSettingName("Directory"), folder.native());
}

} // namespace sorvi::explorer
