/*
 * Loads and stores a report's total level, under the report's own settings value name, around the
 * engine's level dialog.
 */
#include "printing/reports/ReportLevel.h"

#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "printing/engine/PrinterManager.h"

#include <algorithm>
#include <cstdint>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

const char* const kLevelLabel = "集計・印刷するレベル"_sj;

void OfferStoredLevel(PrinterManager& engine, std::string_view valueName)
{
    // The default 3 survives only if the read leaves it untouched, and any stored value is clamped
    // into the dialog's range.
    std::int32_t level = 3;
    RegReadBinary(valueName, &level, sizeof level);
    engine.Level.Label = kLevelLabel;
    engine.Level.Position = std::clamp(static_cast<int>(level), PrintLevel::kLowest, PrintLevel::kHighest);
}

int KeepChosenLevel(PrinterManager& engine, std::string_view valueName)
{
    const std::int32_t level = engine.Level.Position;
    RegWriteBinary(valueName, &level, sizeof level);
    return level;
}

} // namespace sorvi::reports
