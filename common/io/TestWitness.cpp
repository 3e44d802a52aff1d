/*
 * Appends one line and a newline to the file named by SORVIMAX_TEST_LOG.
 */
#include "common/io/TestWitness.h"

#include "common/io/InputFile.h"

#include <cstdio>
#include <cstdlib>

namespace sorvi::io {

void WriteTestWitness(std::string_view line)
{
    const char* log = std::getenv("SORVIMAX_TEST_LOG");
    // An empty name counts as unset, so no file is opened.
    if (log == nullptr || *log == '\0')
        return;
    if (const StdioFile f(std::fopen(log, "a")); f != nullptr) {
        std::fwrite(line.data(), 1, line.size(), f.get());
        std::fputc('\n', f.get());
    }
}

} // namespace sorvi::io
