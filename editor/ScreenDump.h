#pragma once
// The screen dump of the end-to-end tests: with SORVIMAX_SCREEN_DUMP naming
// a folder, an estimate window writes the text of its cells to
// "<folder>/screen-<n>.txt" (n: the screen's number) each time its document
// thread waits for input, so that a journey on a real display can read what
// the window shows beside its screenshot. With SORVIMAX_TEST_LOG naming a
// file, the window appends "screen ready <n>" to it at the same moments,
// after the dump, and "screen busy <n>" each time input wakes the thread:
// the journeys wait for those lines instead of for a time ("screen ended
// <n>" once the screen's routine is over).
// Without the variables nothing is written.
#include <filesystem>
#include <functional>
#include <string>

class WinManager;

namespace sorvi::editor {

// The cell text of the screen, CP932, one line ending in '\n' per row.
std::string ScreenText(WinManager& screen);

// The file of the screen's dump in folder.
std::filesystem::path ScreenDumpFile(const std::filesystem::path& folder, const WinManager& screen);

// Makes the screen write its dump into the folder of SORVIMAX_SCREEN_DUMP
// and its lines into the file of SORVIMAX_TEST_LOG each time it waits for
// input and is woken; nothing when neither variable is set. The dump, the
// "ready" line and the window's paint after it go through announce, when
// given, which runs them now or later (a window not shown yet writes and
// announces nothing until it is).
void DumpScreenAtInputWaits(WinManager& screen, std::function<void(std::function<void()>)> announce = {});

// Ends the dump and the lines when the screen's routine has ended, writing
// "screen ended <n>" when SORVIMAX_TEST_LOG is set.
void StopScreenDump(WinManager& screen);

} // namespace sorvi::editor
