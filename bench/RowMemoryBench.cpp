// The memory a loaded estimate's rows take: a file of 30000 rows (5
// labour-rate columns) loaded into a fresh document. Besides the time of
// the load, the counters give the bytes of one row record, of its
// labour-rate block, and the resident bytes per row that the first load of
// the process added (the row pool and the labour-rate blocks, which a
// process makes once and then reuses), read from /proc/self/statm.
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Before any row exists: the labour-rate pool takes its column count from
// the first row made.
const int columnsSet = (LabourColumnCount = 5);

// Resident bytes of the process.
long long ResidentBytes()
{
    long long pages = 0;
    long long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

// One row line: the given level, child count, name, second name and unit,
// a standard quantity and unit price, 0 for the other numbers, one
// labour-rate amount.
std::string RowLine(int level, int children, const std::string& name, const std::string& name2, const char* unit, int i)
{
    std::string line = std::to_string(level) + "\t" + std::to_string(children) + "\t0\t" + name + "\t" + name2 +
                       "\t\t" + unit + "\t0\t0\t0\t80\t" + std::to_string(i + 1) + "\t" +
                       std::to_string(1000 + 37 * i) + "\t0\t100\t0\t0\t0\t0\t0\t\t\t\t\t0";
    for (int k = 0; k < 8; ++k)
        line += "\t0";
    line += i % 3 == 0 ? "\t0.05" : "\t0";
    for (int k = 1; k < columnsSet; ++k)
        line += "\t0";
    return line + "\r\n";
}

// 300 groups of 99 items, written as text, so that no row of the process
// exists before the first load.
const std::filesystem::path& EstimateFile()
{
    static const std::filesystem::path path = [] {
        // The header: six texts, three dates, five texts, the row count,
        // the rates, priority and tax, the rest empty or 0.
        std::string text =
            "QzDat300\r\n\t\t\t\t\t\t0\t0\t0\t\t\t\t\t\t30000\t80\t100\t1\t5\t-1\t0\t0\t0\t0\t0\t0\t\t\t\r\n";
        for (int g = 0; g < 300; ++g) {
            text += RowLine(0, 99, "工種"_sj + std::to_string(g), "", "", 0);
            for (int i = 0; i < 99; ++i)
                text += RowLine(1, 0, "コンクリート打設"_sj + std::to_string(i), "Fc" + std::to_string(18 + i % 12),
                                "m3", i);
        }
        const auto file =
            std::filesystem::temp_directory_path() / ("sorvi-row-memory-" + std::to_string(::getpid()) + ".qzDat");
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0)
            std::abort();
        return file;
    }();
    return path;
}

void BM_LoadedRowMemory(benchmark::State& state)
{
    const auto& file = EstimateFile();
    // The first load of the process, before any timing: what it adds to
    // the resident memory is what an opened estimate costs the program.
    static const double firstLoadBytesPerRow = [&file] {
        const long long before = ResidentBytes();
        auto doc = std::make_unique<KojiEstim>();
        if (doc->Load(file) != 1)
            std::abort();
        const long long after = ResidentBytes();
        return static_cast<double>(after - before) / doc->UsedRowCount();
    }();
    int rows = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<KojiEstim>();
        if (doc->Load(file) != 1) {
            state.SkipWithError("load failed");
            break;
        }
        rows = doc->UsedRowCount();
    }
    state.counters["rows"] = rows;
    state.counters["record_bytes"] = sizeof(KojiEstim_Tag);
    state.counters["labour_block_bytes"] = static_cast<double>(columnsSet * sizeof(fixed));
    state.counters["resident_bytes_per_row"] = firstLoadBytesPerRow;
}
BENCHMARK(BM_LoadedRowMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove(EstimateFile(), ignored);
    return 0;
}
