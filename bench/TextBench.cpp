// Case-insensitive search over a large Shift-JIS text: a 4 MB text of
// settings-like lines (letters of both cases, double-byte characters whose
// second bytes look like letters or '\') and a 300-byte key found only at
// its very end, so every start is looked at.
#include "common/text/CaseFold.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kTextBytes = 4 * 1024 * 1024;
constexpr std::size_t kKeyBytes = 300;

std::string SearchedText()
{
    const std::string line = std::string("Path=C:\\Program Files\\Sorvi\\表示ビル "_sj) + "layout=ABC;\r\n";
    std::string text;
    text.reserve(kTextBytes + line.size());
    while (text.size() < kTextBytes)
        text += line;
    return text;
}

// A key that begins like the lines of the text and differs near its end.
std::string Key()
{
    std::string key = "path=c:\\program files\\";
    while (key.size() < kKeyBytes)
        key += 'k';
    return key;
}

void BM_FindNoCaseLargeText(benchmark::State& state)
{
    const std::string key = Key();
    std::string text = SearchedText();
    text += key;
    for (auto _ : state) {
        const std::size_t at = sorvi::text::FindNoCase(text, key);
        benchmark::DoNotOptimize(at);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindNoCaseLargeText)->Unit(benchmark::kMillisecond);

} // namespace
