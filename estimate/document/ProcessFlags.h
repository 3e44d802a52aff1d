#pragma once
// Process-wide values that the estimate model reads and the main window sets.
#include <atomic>

// Labour-rate columns per row (5 to 100): taken from the settings record at
// start-up, before the first row exists, and then left alone for the run.
extern std::atomic<int> LabourColumnCount;

// Set when the main window begins closing: released labour-rate blocks are
// no longer recorded for reuse.
extern std::atomic<int> ProgramClosing;

// Set to 1 whenever a master is emptied or reloaded; the master-folder
// reload reads and clears it.
extern std::atomic<int> MastersChanged;
