#pragma once
// The caption and icon of an estimate window. A new estimate is named
// 「新規見積-」 with a number counted once per program run: a number is never
// given twice, not even after its window closed. A file is captioned with
// its path; an item-master file (extension ".qzItm", compared exactly) is
// marked in the caption and has its own icon.
#include <string>

namespace sorvi::editor {

inline constexpr const char* kEstimateIcon = "SUBICON";
inline constexpr const char* kItemMasterIcon = "SUBICON2";

struct WindowCaption {
    std::string text; // CP932
    const char* icon; // kEstimateIcon or kItemMasterIcon
};

// The name of the next new estimate: 「新規見積-1」, 「新規見積-2」, ...
// Safe to call from any thread.
std::string NextNewEstimateName();

// The caption and icon for a window showing text (a CP932 path or a new
// estimate's name).
WindowCaption FileCaption(const std::string& text);

} // namespace sorvi::editor
