/*
 * Supplies the designer's version block as a fixed table of key/value entries. It also builds the
 * version dialog's heading by joining the product name and product version read back through a
 * version reader.
 */
#include "layout/designer-core/LayoutVersion.h"

#include "sorvi/Version.h"

#include <array>

std::span<const sorvi::version::VersionEntry> LayoutVersionBlock()
{
    // The table is static constexpr so the returned span points at storage that lives for the
    // whole program.
    static constexpr std::array<sorvi::version::VersionEntry, 8> kBlock{{
        {"CompanyName", "Ranvik"},
        {"FileDescription", "QzLayout estimate layout designer"},
        {"FileVersion", sorvi::version::kFileVersion},
        {"InternalName", "QzLayout"},
        {"LegalCopyright", "Copyright (C) Ranvik"},
        {"OriginalFilename", "QzLayout"},
        {"ProductName", "QzLayout"},
        {"ProductVersion", sorvi::version::kProductVersion},
    }};
    return kBlock;
}

std::string LayoutVersionLine(const TExeFileVersion& version)
{
    const std::string name = version.GetValue("ProductName");
    // An empty product name stands for a missing block, and the dialog then shows its own fixed
    // title.
    if (name.empty())
        return {};
    return name + "   Ver." + version.GetValue("ProductVersion");
}
