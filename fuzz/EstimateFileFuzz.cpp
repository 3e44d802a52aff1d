// Any estimate file: the load never crashes, and what a loaded document
// saves keeps its shape: loading that file and saving it again gives the
// same lines with the same levels, child counts, kinds and texts, and the
// same item-name lines. (Amounts need not repeat: a total or tax row that
// carries labour-rate values feeds a labour-rate row that its own group
// total includes, so every recalculation moves them on.)
#include "estimate/document/KojiEstim.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Scratch files in memory when the system has a memory file system: every
// save is flushed to disk, which would slow the fuzzing down.
std::filesystem::path Scratch(const char* name)
{
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    return folder / ("sorvi-estimate-fuzz-" + std::to_string(::getpid()) + "-" + name + ".qzDat");
}

// The text up to the TAB that ends field n (the whole text when it has
// fewer fields).
std::string Fields(const std::string& line, int n)
{
    std::size_t end = 0;
    for (int field = 0; field < n; ++field) {
        end = line.find('\t', field == 0 ? 0 : end + 1);
        if (end == std::string::npos)
            return line;
    }
    return line.substr(0, end);
}

// The file without its amounts: the header line up to its totals (20
// fields), each row line up to its unit (7 fields), other lines whole.
std::string Shape(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string shape;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 2)
            line = Fields(line, 20);
        else if (number > 2 && line.rfind("ItemName\t", 0) != 0)
            line = Fields(line, 7);
        shape += line;
        shape += '\n';
    }
    return shape;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path input = Scratch("input");
    static const std::filesystem::path first = Scratch("first");
    static const std::filesystem::path second = Scratch("second");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    KojiEstim doc;
    const int loaded = doc.Load(input);
    if (loaded == 1 && doc.Save(first) == 1) {
        KojiEstim again;
        if (again.Load(first) != 1 || again.Save(second) != 1 || Shape(first) != Shape(second))
            __builtin_trap();
    }
    std::error_code ignored;
    std::filesystem::remove(input, ignored);
    std::filesystem::remove(first, ignored);
    std::filesystem::remove(second, ignored);
    return 0;
}
