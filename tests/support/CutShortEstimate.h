#pragma once
// An estimate file whose header announces more rows than it holds: the
// reader takes the rows there are and warns that it read only part of the
// file.
#include <cstddef>
#include <string>

namespace sorvi::test {

// The estimate file's bytes with its header's row count raised to 99999.
inline std::string CutShort(const std::string& file)
{
    // The row count is the 15th field of the second line.
    const std::size_t headerStart = file.find('\n') + 1;
    std::size_t at = headerStart;
    for (int field = 0; field < 14; ++field)
        at = file.find('\t', at) + 1;
    const std::size_t end = file.find('\t', at);
    return file.substr(0, at) + "99999" + file.substr(end);
}

} // namespace sorvi::test
