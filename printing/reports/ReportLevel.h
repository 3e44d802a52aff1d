#pragma once
// The total level a report asks for in its output-target dialog, kept in
// the settings as a 4-byte value of the report's own.
#include <string_view>

class PrinterManager;

namespace sorvi::reports {

// The label beside the level in the dialog.
extern const char* const kLevelLabel;

// Offers the stored level in the engine's level dialog: 3 when the settings
// cannot be read, the stored value otherwise (a missing one reads as 0),
// kept within the dialog's range.
void OfferStoredLevel(PrinterManager& engine, std::string_view valueName);
// The level chosen in the dialog, stored for the next run.
int KeepChosenLevel(PrinterManager& engine, std::string_view valueName);

} // namespace sorvi::reports
