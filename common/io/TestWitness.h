#pragma once

#include <string_view>

namespace sorvi::io {

// Appends one line to the file named by SORVIMAX_TEST_LOG, the end-to-end
// tests' witness of what the programs did; without the variable nothing is
// written. A line that cannot be written is left out: the log serves the
// tests only and must not disturb the program.
void WriteTestWitness(std::string_view line);

} // namespace sorvi::io
