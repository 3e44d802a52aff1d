// Any bytes through the display-list reader (print preview page files): no
// crash and no unbounded allocation; a list that reads writes the same bytes
// again and replays onto a canvas.
#include "common/canvas/RecordingCanvas.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sorvi::canvas::DisplayList items;
    if (!sorvi::canvas::DeserialiseDisplayList({data, size}, items))
        return 0;
    const std::string written = sorvi::canvas::SerialiseDisplayList(items);
    if (written != std::string(reinterpret_cast<const char*>(data), size))
        __builtin_trap();
    sorvi::canvas::RecordingCanvas canvas;
    sorvi::canvas::ReplayDisplayList(items, canvas);
    if (canvas.Items().size() != items.size())
        __builtin_trap();
    return 0;
}
