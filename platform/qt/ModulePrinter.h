#pragma once
// The program's printer through the print module (platform/qt/print): the
// device it prints on, made when it is first used, and the printer's
// dialogs. When the module cannot be opened, a message says so once and
// the program goes on with the printer-less page device: previews and the
// clipboard still work, nothing is lost.
#include "platform/qt/print/PrintModule.h"

#include <memory>
#include <optional>

namespace sorvi::platform {
class LoadableModule;
}

namespace sorvi::platform::qt {

// The program's side of a printer device: pages drawn through a
// QPainterCanvas, texts converted from CP932.
const PrintDeviceHost& PainterPrintHost();

// The device the program prints on: the desktop's default printer at high
// resolution, or the printer-less A4 page device when no printer is
// installed. With SORVIMAX_PRINTER_PDF set (the journeys), a printer that
// writes the PDF file the variable names. The printers are looked up when
// the device is first used, not when it is made.
std::shared_ptr<canvas::PrintDevice> MakeSystemPrintDevice();
// The same through another module (the tests' module that is missing).
std::shared_ptr<canvas::PrintDevice> MakeSystemPrintDevice(LoadableModule& module);

// Runs the printer's dialog over the device (a device made on first use is
// looked through): true when accepted, false when cancelled, nothing when
// the device is no printer of the print module.
std::optional<bool> RunPrinterDialog(canvas::PrintDevice& device, QWidget* parent, PrinterDialog dialog);

} // namespace sorvi::platform::qt
