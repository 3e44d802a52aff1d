#pragma once
// The printer of the desktop as a print device: a QPrinter, its metrics
// from its page layout and resolution, its pages drawn through the canvas
// the host makes on their QPainter. Qt lets a job's own thread paint on a
// QPrinter. The program makes it through the print module (PrintModule.h);
// the layout designer, which always shows a printer, links it directly.
#include "platform/qt/print/PrintModule.h"

#include <memory>

class QPainter;
class QPrinter;

namespace sorvi::platform::qt {

class QtPrintDevice final : public canvas::PrintDevice {
public:
    // The host must outlive the device.
    QtPrintDevice(std::unique_ptr<QPrinter> printer, const PrintDeviceHost& host);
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
    const PrintDeviceHost& host_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<canvas::Canvas> canvas_;
};

} // namespace sorvi::platform::qt
