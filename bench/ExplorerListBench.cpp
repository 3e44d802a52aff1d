// The explorer's listing of a folder of 2,000 estimates: the first listing
// (every header read, the rows made and sorted) and a re-listing after one
// file was saved again (the folder searched, one header read, the rows
// sorted). The folder is made in the temporary folder and removed after.
#include "explorer/core/ExplorerList.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using sorvi::explorer::ExplorerList;

constexpr int kFiles = 2000;

// A folder of kFiles estimates with different project names and totals.
class EstimateFolder {
public:
    EstimateFolder() : path_(fs::temp_directory_path() / ("sorvi-bench-explorer-" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
        for (int i = 0; i < kFiles; ++i) {
            KojiInformation h;
            h.Reset();
            const std::string name = std::string("工事"_sj) + std::to_string((i * 7919) % kFiles);
            std::snprintf(h.projectName, sizeof h.projectName, "%s", name.c_str());
            std::snprintf(h.customer, sizeof h.customer, "%s", "山田商事"_sj);
            h.submittedTotal = sorvi::money::Amount::FromUnits(1000 + (i * 104729) % 100000000);
            h.submissionDate = {5, 7, 8};
            std::ofstream out(File(i), std::ios::binary);
            out << KojiInformation::kFileMark << "\r\n" << h.Write() << "\r\n";
        }
    }
    ~EstimateFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    EstimateFolder(const EstimateFolder&) = delete;
    EstimateFolder& operator=(const EstimateFolder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path File(int i) const { return path_ / ("estimate" + std::to_string(i) + ".qzDat"); }

private:
    fs::path path_;
};

const EstimateFolder& Folder()
{
    static const EstimateFolder folder;
    return folder;
}

void BM_FirstListing(benchmark::State& state)
{
    const EstimateFolder& folder = Folder();
    for (auto _ : state) {
        ExplorerList list;
        list.ListFiles(folder.Path());
        list.Sort({1});
        if (list.GetFileCount() != kFiles)
            state.SkipWithError("not every estimate was listed");
        benchmark::DoNotOptimize(list.Rows().data());
    }
}
BENCHMARK(BM_FirstListing)->Unit(benchmark::kMillisecond);

void BM_ReListingAfterOneChange(benchmark::State& state)
{
    const EstimateFolder& folder = Folder();
    ExplorerList list;
    list.ListFiles(folder.Path());
    list.Sort({1});
    long long second = 1000000000;
    for (auto _ : state) {
        state.PauseTiming();
        // One file saved again: only its write time differs.
        ++second;
        const struct timespec times[2] = {{second, 0}, {second, 0}};
        ::utimensat(AT_FDCWD, folder.File(kFiles / 2).c_str(), times, 0);
        state.ResumeTiming();
        list.ListFiles(folder.Path());
        list.Sort({1});
        benchmark::DoNotOptimize(list.Rows().data());
    }
}
BENCHMARK(BM_ReListingAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace
