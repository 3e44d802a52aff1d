#pragma once
// The printer of the desktop as a print device: a QPrinter, its metrics
// from its page layout and resolution, its pages drawn through a QPainter
// canvas. Qt lets a job's own thread paint on a QPrinter.
#include "common/canvas/PrintDevice.h"

#include <memory>

class QPainter;
class QPrinter;

namespace sorvi::platform::qt {

class QPainterCanvas;

class QtPrintDevice final : public canvas::PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
    ~QtPrintDevice() override;

    bool HasPrinter() const override { return true; }
    // Printable area and paper in device pixels at the printer's
    // resolution; the offset is where the printable area starts on the
    // paper.
    std::optional<canvas::DeviceMetrics> Metrics() const override;
    std::string PrinterName() const override;
    int PaperCode() const override;
    // 8 A3, 9 A4, 11 A5, 12 JIS B4, 13 JIS B5.
    void SetPaperCode(int paperCode) override;
    int Orientation() const override;
    void SetOrientation(int orientation) override;
    void SetDocumentTitle(std::string_view cp932) override;
    canvas::Canvas* BeginDocument() override;
    canvas::Canvas* NewPage() override;
    bool EndDocument() override;

    QPrinter& Printer() const { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QPainterCanvas> canvas_;
};

// The device the program prints on: the desktop's default printer at high
// resolution, or the printer-less A4 page device when no printer is
// installed. With SORVIMAX_PRINTER_PDF set (the journeys), a printer that
// writes the PDF file the variable names. The printers are looked up when
// the device is first used, not when it is made.
std::shared_ptr<canvas::PrintDevice> MakeSystemPrintDevice();

} // namespace sorvi::platform::qt
