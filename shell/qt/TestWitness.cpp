#include "shell/qt/TestWitness.h"

#include "common/io/InputFile.h"

#include <cstdio>
#include <cstdlib>

namespace sorvi::shellqt {

void WriteTestWitness(std::string_view line)
{
    const char* log = std::getenv("SORVIMAX_TEST_LOG");
    if (log == nullptr)
        return;
    if (const sorvi::io::StdioFile f(std::fopen(log, "a")); f != nullptr) {
        std::fwrite(line.data(), 1, line.size(), f.get());
        std::fputc('\n', f.get());
    }
}

} // namespace sorvi::shellqt
