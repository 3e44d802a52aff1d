#pragma once

#include <string_view>

namespace sorvi::shellqt {

// Appends one line to the file named by SORVIMAX_TEST_LOG, the end-to-end
// tests' witness of what the windows did; without the variable nothing is
// written.
void WriteTestWitness(std::string_view line);

// With SORVIMAX_TEST_LOG set, writes "dialog shown <title>" (UTF-8) each
// time one of the program's dialogs or message boxes becomes the active
// window, that is once it takes keys: the journeys wait for that line
// instead of for a time. Without the variable nothing is installed.
void WitnessDialogsShown();

} // namespace sorvi::shellqt
