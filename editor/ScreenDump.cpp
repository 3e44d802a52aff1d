#include "editor/ScreenDump.h"

#include "common/io/AtomicFile.h"
#include "common/io/TestWitness.h"
#include "screen/WinManager.h"
#include "screen/WindowMessages.h"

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

namespace {

// "screen <state> <n>" in the journeys' log of what the windows did.
void LogScreen(const char* state, const WinManager& screen)
{
    sorvi::io::WriteTestWitness(std::string("screen ") + state + " " + std::to_string(screen.ScreenNumber));
}

} // namespace

void DumpScreenAtInputWaits(WinManager& screen, std::function<void(std::function<void()>)> announce)
{
    const char* folder = std::getenv("SORVIMAX_SCREEN_DUMP");
    const char* log = std::getenv("SORVIMAX_TEST_LOG");
    const bool dump = folder != nullptr && *folder != '\0';
    const bool logged = log != nullptr && *log != '\0';
    if (!dump && !logged)
        return;
    // The line comes after the dump: a journey that waited for it reads the
    // screen as it stands in this wait. A window not shown yet writes
    // neither until it is, so that a journey never acts on a screen the
    // user cannot see; the text is taken here, on the screen's own thread.
    screen.BeforeInputWait = [file = dump ? ScreenDumpFile(folder, screen) : std::filesystem::path(), logged,
                              announce = std::move(announce)](WinManager& s) {
        auto ready = [&s, file, logged, text = file.empty() ? std::string() : ScreenText(s)] {
            // A dump that cannot be written is left out, as the line is.
            if (!file.empty())
                (void)sorvi::io::WriteFileAtomically(file, text);
            if (!logged)
                return;
            LogScreen("ready", s);
            // Behind everything the thread drew, so the window's next paint
            // shows the screen as it stands in this wait.
            s.PostToForm(UM_PAINT_WITNESS, 0, 0);
        };
        if (announce)
            announce(std::move(ready));
        else
            ready();
    };
    // Woken by input: the screen is busy until its next "screen ready".
    if (logged)
        screen.AfterInputWait = [](WinManager& s) { LogScreen("busy", s); };
}

void StopScreenDump(WinManager& screen)
{
    screen.BeforeInputWait = nullptr;
    screen.AfterInputWait = nullptr;
    LogScreen("ended", screen);
}

} // namespace sorvi::editor
