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

void BM_ReadSettingsOfManyKeys(benchmark::State& state)
{
    const std::string text = ManyKeys();
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvi::platform::ParseSettings(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSettingsOfManyKeys)->Unit(benchmark::kMillisecond);

void BM_ReadSettingsOfManyValues(benchmark::State& state)
{
    const std::string text = ManyValues();
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvi::platform::ParseSettings(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSettingsOfManyValues)->Unit(benchmark::kMillisecond);

} // namespace
