#pragma once
// The process-wide print job engine as the screens see it: one instance,
// made at start-up, whose address every screen copies when it is made.
#include <memory>

class PrinterManager; // the print job engine

namespace sorvi::canvas {
class PrintDevice;
}
namespace sorvi::printing {
class PrintUi;
}

namespace sorvi::screen {

// The engine every new screen copies into its PrintEngine; null while there
// is none.
PrinterManager* CurrentPrinterManager();

} // namespace sorvi::screen

namespace sorvi::printing {

// What the engine made by CreatePrinterManager uses: the print requests of
// the windows and the printer. Until the programs install theirs, the
// headless requests (HeadlessPrintUi) and the printer-less A4 page device
// serve. Installing null goes back to them. Install before
// CreatePrinterManager.
void InstallPrintUi(std::shared_ptr<PrintUi> ui);
void InstallPrintDevice(std::shared_ptr<canvas::PrintDevice> device);
std::shared_ptr<PrintUi> CurrentPrintUi();
std::shared_ptr<canvas::PrintDevice> CurrentPrintDevice();

} // namespace sorvi::printing

// Creates the single process-wide print job engine.
void CreatePrinterManager();
// Deletes the process-wide print job engine, if any, and clears the pointer.
void DestroyPrinterManager();
