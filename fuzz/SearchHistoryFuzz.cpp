// Any search-history file: no crash; every text read is CP932 text without
// a line end or a zero byte, a confirmed text stays first after the history
// is written and read again, and a written history holds at most 100 texts.
// A file too large to be read gives an empty history that is never written
// over it.
#include "fuzz/ScratchFolder.h"
#include "shell/dialogs/PickListFile.h"
#include "shell/dialogs/SearchHistory.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorvi::fuzz::ScratchFolder folder;
    const auto file = folder.Write("history.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    sorvi::dialogs::SearchHistory history(file);
    history.Load();
    for (const std::string& text : history.Items())
        if (text.empty() || text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
            !sorvi::sjis::ToUtf8(text).ok)
            __builtin_trap();
    const bool readable = size <= sorvi::dialogs::kPickListFileMaxBytes;
    if (!readable && !history.Items().empty())
        __builtin_trap();
    const auto searched = history.Confirm("x");
    const bool changed = history.Changed();
    if (!searched || history.Save() != readable)
        __builtin_trap();
    if (!readable) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) != size || ec)
            __builtin_trap();
        return 0;
    }
    sorvi::dialogs::SearchHistory again(file);
    again.Load();
    if (again.Items().empty() || again.Items().front() != history.Items().front() ||
        (changed && again.Items().size() > sorvi::dialogs::kSearchHistoryMaxEntries))
        __builtin_trap();
    return 0;
}
