/*
 * Copies labels into fixed slots of ten bytes and a zero; each slot is zeroed first, so a shorter
 * or null label leaves no old bytes behind.
 */
#include "screen/FunctionStr.h"

#include "common/text/Sjis.h"

#include <algorithm>

FunctionStr::FunctionStr(const char* const* labels)
{
    SetLabels(labels);
}

void FunctionStr::SetLabel(int n, const char* text)
{
    if (n < 1 || n > LabelCount)
        return;
    std::array<char, LabelSize>& label = Labels[static_cast<std::size_t>(n - 1)];
    label.fill('\0');
    if (text == nullptr)
        return;
    // SafeCut keeps a double-byte character whole, so the cut may be nine bytes.
    const std::string_view cut = sorvi::sjis::SafeCut(text, LabelSize - 1);
    std::copy(cut.begin(), cut.end(), label.begin());
}

void FunctionStr::SetLabels(const char* const* labels)
{
    for (int n = 1; n <= LabelCount; ++n)
        SetLabel(n, labels != nullptr ? labels[n - 1] : nullptr);
}
