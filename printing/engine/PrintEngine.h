#pragma once
// The process-wide print job engine as the screens see it: one instance,
// made at start-up and shared by every screen, which takes its own reference
// when it is made. A screen made before the engine was dropped keeps the one
// it took until the screen goes.
#include <memory>

class PrinterManager; // the print job engine

namespace sorvi::canvas {
class PrintDevice;
}
namespace sorvi::printing {
class PrintUi;
}

namespace sorvi::screen {

// The engine every new screen shares as its PrintEngine; null while there
// is none.
std::shared_ptr<PrinterManager> CurrentPrinterManager();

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

// Creates the single process-wide print job engine; while there is one, the
// engine stays as it is (a second start-up step never replaces the engine
// the screens hold).
void CreatePrinterManager();
// Drops the process's reference to the engine: CurrentPrinterManager gives
// null until the next CreatePrinterManager, and the engine goes with the
// last screen that holds it.
void DestroyPrinterManager();
