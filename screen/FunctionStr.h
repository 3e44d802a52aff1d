#pragma once
// The ten labels of one function-key set (F1 to F10) and the enable flags
// that the bar rebuilds from the set's key list each time it is drawn.
#include <array>

class FunctionStr {
public:
    static constexpr int LabelCount = 10;
    static constexpr int LabelSize = 11; // ten bytes and the terminating zero

    // labels: null (every label empty) or ten C strings, copied.
    explicit FunctionStr(const char* const* labels = nullptr);

    // Copies text into label n (1 to 10); a null text empties it, a text of
    // more than ten bytes is cut to ten without splitting a double-byte
    // character. Any other n changes nothing.
    void SetLabel(int n, const char* text);
    // Copies ten labels, or empties all of them when labels is null.
    void SetLabels(const char* const* labels);

    // Label of button i (0 to 9).
    const char* Label(int i) const { return Labels[static_cast<std::size_t>(i)].data(); }

    std::array<std::array<char, LabelSize>, LabelCount> Labels{};
    std::array<unsigned char, LabelCount> Enabled{};
};
