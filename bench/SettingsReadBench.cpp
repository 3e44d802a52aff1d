// Reading a settings file of many keys, or of many values in one key, near
// the store's size limit: each line's key or value is found through an index,
// so the time grows with the file, not with its square. The program reads the
// whole file for every setting it reads.
#include "common/settings/SettingsFormat.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kFileBytes = std::size_t{1} << 20;

std::string ManyKeys()
{
    std::string text;
    for (int i = 0; text.size() < kFileBytes; ++i)
        text += "[Key" + std::to_string(i) + "]\n";
    return text;
}

std::string ManyValues()
{
    std::string text = "[Key]\n";
    for (int i = 0; text.size() < kFileBytes; ++i)
        text += "Value" + std::to_string(i) + "=i:" + std::to_string(i) + "\n";
    return text;
}

void BM_ReadSettings(benchmark::State& state, std::string (*file)())
{
    const std::string text = file();
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvi::platform::ParseSettings(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_ReadSettings, OfManyKeys, ManyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSettings, OfManyValues, ManyValues)->Unit(benchmark::kMillisecond);

} // namespace
