#pragma once
// The print module: the code of the program that needs Qt's print support
// (the desktop's printers, their dialogs), built as a shared module of its
// own ("libsorvi_print.so") that the program opens when it first prints or
// asks for the printers, so that the print support is neither mapped nor
// linked at start. It holds no state of the program's: what it needs of the
// program comes through PrintDeviceHost.
#include "common/canvas/PrintDevice.h"

#include <QString>

#include <memory>
#include <string_view>

class QPainter;
class QWidget;

namespace sorvi::platform::qt {

// What a printer device asks of the program: the canvas that draws on its
// pages' painter, and a CP932 text as Qt shows it.
class PrintDeviceHost {
public:
    virtual ~PrintDeviceHost() = default;
    virtual std::unique_ptr<canvas::Canvas> MakeCanvas(QPainter& painter) const = 0;
    virtual QString Text(std::string_view cp932) const = 0;
};

// The dialogs of a printer.
enum class PrinterDialog { Printer, PageSetup };

inline constexpr char kPrintModuleFile[] = "libsorvi_print.so";
inline constexpr char kNewPrinterDeviceSymbol[] = "SorviNewPrinterDevice";
inline constexpr char kRunPrinterDialogSymbol[] = "SorviRunPrinterDialog";

// A new device on the desktop's default printer at high resolution, owned
// by the caller; with pdfFile (UTF-8) not null, a printer that writes that
// PDF file instead. Null when the desktop has no printer. The host must
// outlive the device. Call it on the GUI thread.
using NewPrinterDeviceFunction = canvas::PrintDevice*(const PrintDeviceHost& host, const char* pdfFile);

// Runs the dialog over a device the module made: 1 accepted, 0 cancelled,
// -1 when the device is none of the module's printers.
using RunPrinterDialogFunction = int(canvas::PrintDevice& device, QWidget* parent, PrinterDialog dialog);

} // namespace sorvi::platform::qt
