// Any bytes through the layout reader: no crash, no unbounded allocation, and
// what the reader keeps is written so that it reads back whole. Writing what
// was read back gives the same bytes again.
#include "layout/model/LayoutFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

std::string ReadAndWrite(std::span<const std::uint8_t> bytes, LayoutReadResult& result)
{
    LayoutHeader header;
    LayoutObjectStore store;
    result = ReadLayout(bytes, header, store);
    if (!result.ok)
        return {};
    return EncodeLayout(header, store);
}

std::span<const std::uint8_t> AsBytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LayoutReadResult first;
    const std::string written = ReadAndWrite({data, size}, first);
    if (!first.ok)
        return 0;
    LayoutReadResult second;
    const std::string rewritten = ReadAndWrite(AsBytes(written), second);
    if (!second.ok || !second.complete || second.objectCount > first.objectCount)
        __builtin_trap();
    LayoutReadResult third;
    const std::string again = ReadAndWrite(AsBytes(rewritten), third);
    if (!third.complete || again != rewritten)
        __builtin_trap();
    return 0;
}
