#pragma once
// A print device made on its first use instead of at start-up. Asking the
// desktop for its printers loads the print system's plugin and the many
// libraries behind it; a program that prints only now and then should not
// wait for that before its main window shows.
#include "common/canvas/PrintDevice.h"

#include <functional>
#include <memory>
#include <mutex>

namespace sorvi::platform::qt {

class DeferredPrintDevice final : public canvas::PrintDevice {
public:
    using Maker = std::function<std::shared_ptr<canvas::PrintDevice>()>;
    // make runs once, on the GUI thread, when the device is first used
    // (from any thread); its device then takes every call.
    explicit DeferredPrintDevice(Maker make);

    bool HasPrinter() const override;
    std::optional<canvas::DeviceMetrics> Metrics() const override;
    std::string PrinterName() const override;
    int PaperCode() const override;
    void SetPaperCode(int paperCode) override;
    int Orientation() const override;
    void SetOrientation(int orientation) override;
    void SetDocumentTitle(std::string_view cp932) override;
    canvas::Canvas* BeginDocument() override;
    canvas::Canvas* NewPage() override;
    bool EndDocument() override;

    // The device made (made now when it was not yet): what the printer
    // dialogs work on.
    canvas::PrintDevice& Device() const;

private:
    Maker make_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<canvas::PrintDevice> device_; // set on the GUI thread only
};

} // namespace sorvi::platform::qt
