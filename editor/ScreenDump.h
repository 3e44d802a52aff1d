#pragma once
// The screen dump of the end-to-end tests: with SORVIMAX_SCREEN_DUMP naming
// a folder, an estimate window writes the text of its cells to
// "<folder>/screen-<n>.txt" (n: the screen's number) each time its document
// thread waits for input, so that a journey on a real display can read what
// the window shows beside its screenshot. Without the variable nothing is
// written.
#include <filesystem>
#include <string>

class WinManager;

namespace sorvi::editor {

// The cell text of the screen, CP932, one line ending in '\n' per row.
std::string ScreenText(WinManager& screen);

// The file of the screen's dump in folder.
std::filesystem::path ScreenDumpFile(const std::filesystem::path& folder, const WinManager& screen);

// Makes the screen write its dump into the folder of SORVIMAX_SCREEN_DUMP
// each time it waits for input; nothing when the variable is not set.
void DumpScreenAtInputWaits(WinManager& screen);

} // namespace sorvi::editor
