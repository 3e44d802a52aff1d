#pragma once
// Reading and writing layout files: the header record, then one record per
// object in ascending z-order, each followed by its strings or picture.
// There is no count and no end marker; the objects end where the file ends.
//
// Both programs read layouts with these functions into a store of their
// own; only the designer writes them.
#include "common/containers/MArray.h"
#include "layout/model/EstimFormData.h"
#include "layout/model/LayoutHeader.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

using LayoutObjectStore = MArray<EstimFormData>;

// Larger files are not layouts and are not read into memory.
inline constexpr std::uintmax_t kMaxLayoutFileSize = std::uintmax_t{256} << 20;

struct LayoutReadResult {
    bool ok = false;       // the file was read and its header is a layout header
    bool complete = false; // the objects ran exactly to the end of the file
    int objectCount = 0;   // objects read, numbered 0.. in their z-order
};

// Reads a layout file image: the header, then objects into new slots of the
// store until a record cannot be read. Each object read is live with its
// position as z-order; the slot of the record that could not be read stays
// cleared and not live, as does that of an old file's picture object, whose
// picture was never stored in a readable form.
LayoutReadResult ReadLayout(std::span<const std::uint8_t> file, LayoutHeader& header, LayoutObjectStore& store);

// ReadLayout of a file; not ok when it cannot be opened or is larger than
// kMaxLayoutFileSize.
LayoutReadResult ReadLayoutFile(const std::filesystem::path& path, LayoutHeader& header, LayoutObjectStore& store);

// The file image of a layout: the header (version 6), then the live objects
// in ascending z-order, whose z-orders are renumbered 0, 1, 2, ... in the
// store as well. A picture object without a picture is left out.
std::string EncodeLayout(LayoutHeader& header, LayoutObjectStore& store);

// Writes EncodeLayout to the path through a temporary file renamed over it.
// False, with any former file unchanged, when a write fails.
bool WriteLayoutFile(const std::filesystem::path& path, LayoutHeader& header, LayoutObjectStore& store);
