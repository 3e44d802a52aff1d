#pragma once
// The code lookup shared by the masters whose entries carry a fixed-width
// text code and an in-use flag (vendors, Dorna work types).
#include <cstring>
#include <vector>

// Id of the first entry in use whose code field holds exactly this code; -1
// when the code is empty or not held.
template <class Entry>
int FindCodeIndex(const std::vector<Entry>& entries, const char* code)
{
    if (code == nullptr || code[0] == '\0')
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].inUse == 1 && std::strncmp(entries[i].code, code, sizeof entries[i].code) == 0)
            return static_cast<int>(i);
    return -1;
}
