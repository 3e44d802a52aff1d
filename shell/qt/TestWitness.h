#pragma once

#include <string_view>

namespace sorvi::shellqt {

// Appends one line to the file named by SORVIMAX_TEST_LOG, the end-to-end
// tests' witness of what the windows did; without the variable nothing is
// written.
void WriteTestWitness(std::string_view line);

} // namespace sorvi::shellqt
