// Any pick-list file: no crash; a file of at most kPickListFileMaxBytes is
// read and no entry holds a line end or a zero byte, so that writing the
// list back gives one line per entry; a larger file is refused as
// unreadable with no entries, so that it is never written over. A text
// confirmed in the list read goes to its top, and the list then keeps at
// most its cap of entries and no more bytes than a read accepts; confirmed
// when it is already at the top, it leaves the list as read.
#include "fuzz/ScratchFolder.h"
#include "shell/dialogs/PickListFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using sorvi::dialogs::PickListFileState;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorvi::fuzz::ScratchFolder folder;
    const auto file = folder.Write("list.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const sorvi::dialogs::PickListRead read = sorvi::dialogs::ReadPickList(file);
    if (size > sorvi::dialogs::kPickListFileMaxBytes) {
        if (read.file != PickListFileState::Unreadable || !read.list.empty())
            __builtin_trap();
        return 0;
    }
    if (read.file != PickListFileState::Read)
        __builtin_trap();
    for (const std::string& entry : read.list)
        if (entry.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            __builtin_trap();
    sorvi::dialogs::PickList changed = read.list;
    const bool onTop = !read.list.empty() && read.list.front() == "x";
    const bool confirmedChange = sorvi::dialogs::ConfirmPickEntry(changed, "x", 20);
    if (onTop) {
        // The top entry confirmed again changes nothing, and a list that
        // does not change is not trimmed: it may stay longer than its cap.
        if (confirmedChange || changed != read.list)
            __builtin_trap();
        return 0;
    }
    if (!confirmedChange || changed.size() > 20 || changed.front() != "x")
        __builtin_trap();
    std::size_t written = 0;
    for (const std::string& entry : changed)
        written += entry.size() + 2;
    if (written > sorvi::dialogs::kPickListFileMaxBytes)
        __builtin_trap();
    return 0;
}
