/*
 * Counts new-estimate names in one atomic counter and picks a caption and icon from the path's
 * extension.
 */
#include "editor/WindowCaption.h"

#include "common/text/SjisLiteral.h"

#include <atomic>

namespace sorvi::editor {

namespace {

std::atomic<int> newEstimateCount{0};

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string NextNewEstimateName()
{
    // The pre-increment makes the first name end in 1; concurrent callers get distinct numbers.
    return "新規見積-"_sj + std::to_string(++newEstimateCount);
}

WindowCaption FileCaption(const std::string& text)
{
    if (EndsWith(text, ".qzItm"))
        return {text + "  [項目マスターファイル]"_sj, kItemMasterIcon};
    return {text, kEstimateIcon};
}

} // namespace sorvi::editor
