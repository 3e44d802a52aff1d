/*
 * Builds, loads and stores the estimate print's option record. Load falls back to Defaults
 * whenever the binary setting cannot be read, and the two accessors keep stored values in range,
 * so a damaged record still gives a usable style and level.
 */
#include "printing/estimprint/EstimPrintParam.h"

#include "common/settings/Registry.h"

#include <algorithm>

namespace sorvi::estimprint {

EstimPrintParam EstimPrintParam::Defaults()
{
    EstimPrintParam p;
    p.values = {1, 1, 1, 1, 0, 1, 1, 1, 0, 7, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return p;
}

EstimPrintParam EstimPrintParam::Load()
{
    EstimPrintParam p;
    if (!RegReadBinary(kValueName, p.values.data(), kBytes))
        return Defaults();
    return p;
}

bool EstimPrintParam::Save() const
{
    return RegWriteBinary(kValueName, values.data(), kBytes);
}

int EstimPrintParam::RowNumberStyle(int level) const
{
    if (level < 0 || level >= kLevels)
        return kLetterNumbers;
    const int style = (*this)[FirstRowNumberStyle + level];
    // A stored -1 (no combo item chosen) gives 3, as does 9.
    return style >= kLetterNumbers && style <= kNoNumbers ? style : kNoNumbers;
}

int EstimPrintParam::TotalLevelValue() const
{
    return std::clamp<int>((*this)[TotalLevel], kMinTotalLevel, kMaxTotalLevel);
}

} // namespace sorvi::estimprint
