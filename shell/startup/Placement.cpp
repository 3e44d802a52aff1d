#include "shell/startup/Placement.h"

#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"

#include <algorithm>
#include <array>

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
    if (!stored)
        return {25, 25, screenWidth - 50, screenHeight - 50, screenWidth <= 1024};
    // A window left minimised comes back normal: nobody would find it.
    return {stored->left, stored->top, stored->right - stored->left, stored->bottom - stored->top,
            stored->showState == WindowPlacement::kShowMaximised};
}

WindowRect FitInside(WindowRect rect, const WindowRect& area)
{
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    // Over the right or bottom edge first, so that a rectangle as large as
    // the area ends at its top left corner.
    rect.left = std::max(std::min(rect.left, area.left + area.width - rect.width), area.left);
    rect.top = std::max(std::min(rect.top, area.top + area.height - rect.height), area.top);
    return rect;
}

std::string ToolBarPlacement::ToBytes() const
{
    return Encode<6>({visible, floating, left, top, width, height});
}

std::optional<ToolBarPlacement> ToolBarPlacement::FromBytes(std::string_view bytes)
{
    const auto f = Decode<6>(bytes);
    if (!f)
        return std::nullopt;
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
