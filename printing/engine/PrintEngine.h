#pragma once
// The process-wide print job engine as the screens see it: one instance,
// made at start-up, whose address every screen copies when it is made.

class PrinterManager; // the print job engine

namespace sorvi::screen {

// The engine every new screen copies into its PrintEngine; null while there
// is none.
PrinterManager* CurrentPrinterManager();

} // namespace sorvi::screen

// Creates the single process-wide print job engine.
void CreatePrinterManager();
// Deletes the process-wide print job engine, if any, and clears the pointer.
void DestroyPrinterManager();
