// Any bytes as a desktop entry or a user-dirs.dirs file of the user: no
// crash, and what is read out of them stays within their text.
#include "shell/startup/DesktopShortcuts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto entry = sorvi::startup::ParseDesktopEntry(text)) {
        // Undoing escapes only ever shortens a value.
        if (entry->type.size() > size || entry->exec.size() > size || entry->url.size() > size ||
            entry->path.size() > size)
            __builtin_trap();
        const std::string program = sorvi::startup::ExecProgram(entry->exec);
        if (program.size() > entry->exec.size())
            __builtin_trap();
        const std::string path = sorvi::startup::FileUrlPath(entry->url);
        if (path.size() > entry->url.size() || (!path.empty() && path.front() != '/') ||
            path.find('\0') != std::string::npos)
            __builtin_trap();
    }
    (void)sorvi::startup::ExecProgram(text);
    (void)sorvi::startup::FileUrlPath(text);
    if (const auto desktop = sorvi::startup::ParseUserDirsDesktop(text, "/home/user"))
        if (desktop->empty() || desktop->native().front() != '/')
            __builtin_trap();
    return 0;
}
