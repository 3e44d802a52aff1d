#include "printing/engine/PrintEngine.h"

namespace {
PrinterManager* processPrinterManager = nullptr;
}

PrinterManager* sorvi::screen::CurrentPrinterManager()
{
    return processPrinterManager;
}

// Placeholder until the printing code exists: there is no print job engine
// type to make yet, so both calls leave the pointer null and every screen
// carries a null PrintEngine. The printing code replaces these two bodies.
void CreatePrinterManager()
{
}

void DestroyPrinterManager()
{
    processPrinterManager = nullptr;
}
