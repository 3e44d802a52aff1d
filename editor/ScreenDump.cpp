#include "editor/ScreenDump.h"

#include "common/io/AtomicFile.h"
#include "shell/screen/WinManager.h"

#include <cstdlib>

namespace sorvi::editor {

std::string ScreenText(WinManager& screen)
{
    std::string text;
    for (int row = 0; row < screen.TextYLength; ++row) {
        std::string line(screen.CellText(0, row), static_cast<std::size_t>(screen.TextXLength));
        for (char& c : line)
            if (c == '\0')
                c = ' ';
        text += line;
        text += '\n';
    }
    return text;
}

std::filesystem::path ScreenDumpFile(const std::filesystem::path& folder, const WinManager& screen)
{
    return folder / ("screen-" + std::to_string(screen.ScreenNumber) + ".txt");
}

void DumpScreenAtInputWaits(WinManager& screen)
{
    const char* folder = std::getenv("SORVIMAX_SCREEN_DUMP");
    if (folder == nullptr || *folder == '\0')
        return;
    screen.BeforeInputWait = [file = ScreenDumpFile(folder, screen)](WinManager& s) {
        // A dump that cannot be written is left out: it serves the tests
        // only and must not disturb the window.
        (void)sorvi::io::WriteFileAtomically(file, ScreenText(s));
    };
}

} // namespace sorvi::editor
