#pragma once
// An ordered list of text lines (Shift-JIS), indexed from 0.
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::text {

class StringList {
public:
    StringList() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }

    // Line i, 0 <= i < Count(); out-of-range indexes throw std::out_of_range.
    const std::string& operator[](int i) const { return lines_.at(static_cast<std::size_t>(i)); }
    std::string& operator[](int i) { return lines_.at(static_cast<std::size_t>(i)); }

    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // Inserts before line index (index == Count() appends).
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear() { lines_.clear(); }

    // Replaces the lines by those of text: lines end at CR LF, LF or CR; a
    // last line without an end counts, a line end at the very end of the text
    // adds no empty line. The text ends at its first zero byte, so no line
    // holds one.
    void SetText(std::string_view text);

    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<std::string> lines_;
};

} // namespace sorvi::text

// The class library's name for a string list, as the rest of the code calls it.
using TStringList = sorvi::text::StringList;
