/*
 * Defines the process-wide values: five labour columns, both flags clear.
 */
#include "estimate/document/ProcessFlags.h"

std::atomic<int> LabourColumnCount{5};
std::atomic<int> ProgramClosing{0};
std::atomic<int> MastersChanged{0};
