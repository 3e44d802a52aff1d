/*
 * Reads and writes the placement records of the main window and its toolbars as binary settings of
 * a fixed size, and works out where the main window opens and how a stored rectangle is fitted
 * onto a screen. Encode and Decode turn a record's fields into little-endian 32-bit integers and
 * back. LoadRecord and SaveRecord pass those bytes to the settings store under a name. The
 * geometry functions do their sums in 64 bits and clamp the results back into int.
 */
#include "shell/startup/Placement.h"

#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"

#include <algorithm>
#include <array>
#include <limits>

namespace sorvi::startup {

namespace {

// The records are plain lists of 32-bit integers in field order.
template <std::size_t N>
std::string Encode(const std::array<std::int32_t, N>& fields)
{
    std::string bytes;
    bytes.reserve(N * 4);
    for (const std::int32_t v : fields)
        io::AppendI32LE(bytes, v);
    return bytes;
}

template <std::size_t N>
std::optional<std::array<std::int32_t, N>> Decode(std::string_view bytes)
{
    // Any other length, short or long, means no record, so a damaged value never yields half-read
    // fields.
    if (bytes.size() != N * 4)
        return std::nullopt;
    std::array<std::int32_t, N> fields{};
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = io::LoadI32LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * 4);
    return fields;
}

template <typename Record>
std::optional<Record> LoadRecord(std::string_view name)
{
    // The read fills a buffer of exactly the record's size; a failed read gives nothing, and
    // FromBytes then decides whether the bytes make a record.
    std::string bytes(Record::kSize, '\0');
    if (!RegReadBinary(name, bytes.data(), bytes.size()))
        return std::nullopt;
    return Record::FromBytes(bytes);
}

template <typename Record>
bool SaveRecord(std::string_view name, const Record& record)
{
    const std::string bytes = record.ToBytes();
    return RegWriteBinary(name, bytes.data(), bytes.size());
}

} // namespace

std::string WindowPlacementName(std::string_view windowName)
{
    return std::string(windowName) + "Placement";
}

std::optional<WindowPlacement> LoadWindowPlacement(std::string_view windowName)
{
    return LoadRecord<WindowPlacement>(WindowPlacementName(windowName));
}

bool SaveWindowPlacement(std::string_view windowName, const WindowPlacement& placement)
{
    return SaveRecord(WindowPlacementName(windowName), placement);
}

StartGeometry StartGeometryFor(const std::optional<WindowPlacement>& stored, int screenWidth, int screenHeight)
{
    // For example, a 1280×1024 screen gives left 25, top 25, width 1230, height 974, not maximised
    // because 1280 is over 1024.
    const StartGeometry fresh{25, 25, screenWidth - 50, screenHeight - 50, screenWidth <= 1024};
    if (!stored)
        return fresh;
    // A window left minimised comes back normal: nobody would find it. The
    // corners are as they were read: the size is worked out in 64 bits, and
    // a rectangle without area (a damaged record) opens at the fresh size.
    const bool maximised = stored->showState == WindowPlacement::kShowMaximised;
    // Right INT_MAX and left INT_MIN give 2^32−1, which overflows int; the later min with kMost
    // keeps such a size in range.
    const std::int64_t width = std::int64_t{stored->right} - stored->left;
    const std::int64_t height = std::int64_t{stored->bottom} - stored->top;
    if (width <= 0 || height <= 0)
        return {fresh.left, fresh.top, fresh.width, fresh.height, maximised};
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    return {stored->left, stored->top, static_cast<int>(std::min(width, kMost)),
            static_cast<int>(std::min(height, kMost)), maximised};
}

WindowRect FitInside(WindowRect rect, const WindowRect& area)
{
    return FitStoredInside(rect.left, rect.top, rect.width, rect.height, area);
}

WindowRect FitStoredInside(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                           const WindowRect& area)
{
    // An area of zero or negative size counts as 1 wide or high, so the min and the edge
    // arithmetic below stay meaningful.
    const std::int64_t areaWidth = std::max(area.width, 1);
    const std::int64_t areaHeight = std::max(area.height, 1);
    width = width <= 0 ? areaWidth : std::min(width, areaWidth);
    height = height <= 0 ? areaHeight : std::min(height, areaHeight);
    // Over the right or bottom edge first, so that a rectangle as large as
    // the area ends at its top left corner.
    left = std::max(std::min(left, area.left + areaWidth - width), std::int64_t{area.left});
    top = std::max(std::min(top, area.top + areaHeight - height), std::int64_t{area.top});
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
}

std::pair<int, int> StoredCentre(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    // Stored values are 32-bit, their differences 33: held to 40 bits, no
    // sum can overflow.
    static constexpr std::int64_t kFar = std::int64_t{1} << 40;
    const auto middle = [](std::int64_t from, std::int64_t size) {
        // Example: left 100 and width 50 give 125. After the clamp to 2^40, the sum stays far
        // inside int64 before it is held to int.
        const std::int64_t at = std::clamp(from, -kFar, kFar) + std::clamp(size, -kFar, kFar) / 2;
        return static_cast<int>(
            std::clamp<std::int64_t>(at, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {middle(left, width), middle(top, height)};
}

std::string ToolBarPlacement::ToBytes() const
{
    // The order here fixes the byte layout: visible in bytes 0–3 through height in bytes 20–23.
    return Encode<6>({visible, floating, left, top, width, height});
}

std::optional<ToolBarPlacement> ToolBarPlacement::FromBytes(std::string_view bytes)
{
    const auto f = Decode<6>(bytes);
    if (!f)
        return std::nullopt;
    // The fields are read back in the same order that ToBytes wrote them.
    return ToolBarPlacement{(*f)[0], (*f)[1], (*f)[2], (*f)[3], (*f)[4], (*f)[5]};
}

std::optional<ToolBarPlacement> LoadToolBarPlacement(std::string_view toolBarName)
{
    return LoadRecord<ToolBarPlacement>(toolBarName);
}

bool SaveToolBarPlacement(std::string_view toolBarName, const ToolBarPlacement& placement)
{
    return SaveRecord(toolBarName, placement);
}

} // namespace sorvi::startup
