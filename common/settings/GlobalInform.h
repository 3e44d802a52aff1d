#pragma once
// The one process-wide settings record. The user-interface thread loads it at
// start-up and replaces it from the settings dialog; document threads read it
// at any time. It is guarded by a mutex; readers take a copy (64 bytes).
#include "common/settings/Inform.h"

namespace sorvi::settings {

// A copy of the current record. Before LoadInform it holds the fresh values.
INFORM CurrentInform();

// Loads the record from the data folder and makes it the current one. A
// settings file that exists but cannot be read is reported in an error box
// (once, until a load succeeds again); its defaults are used but never saved
// over it (see SaveInform).
void LoadInform();

// Makes record the current one, unchanged (no validation, no file).
void SetInform(const INFORM& record);

// Validates record, makes it the current one and saves it to the data
// folder. True when the file was written; the record is current either way.
// Nothing is written while the last load found the file unreadable.
bool SaveInform(INFORM record);

} // namespace sorvi::settings
