/*
 * Carries out StringList's index-checked insertion and deletion and splits a text into its lines;
 * a bad index throws std::out_of_range and leaves the list unchanged.
 */
#include "common/text/StringList.h"

#include <cstddef>
#include <stdexcept>

namespace sorvi::text {

void StringList::Insert(int index, std::string line)
{
    // Unlike Delete, index == Count() is accepted here, so Insert can append.
    if (index < 0 || index > Count())
        throw std::out_of_range("StringList::Insert");
    lines_.insert(lines_.begin() + index, std::move(line));
}

void StringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("StringList::Delete");
    lines_.erase(lines_.begin() + index);
}

void StringList::SetText(std::string_view text)
{
    lines_.clear();
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::size_t start = 0;
    while (start < text.size()) {
        // CR and LF are below 0x40 and never the second byte of a character.
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines_.emplace_back(text.substr(start));
            break;
        }
        lines_.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // A CR directly followed by LF ends one line, not two. For example, "a\r\n\nb" gives "a",
        // "", "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

} // namespace sorvi::text
