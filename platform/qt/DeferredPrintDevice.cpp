#include "platform/qt/DeferredPrintDevice.h"

#include "platform/qt/GuiThread.h"

#include <utility>

namespace sorvi::platform::qt {

DeferredPrintDevice::DeferredPrintDevice(Maker make) : make_(std::move(make))
{
}

canvas::PrintDevice& DeferredPrintDevice::Device() const
{
    {
        const std::lock_guard lock(mutex_);
        if (device_)
            return *device_;
    }
    // Made on the GUI thread, where the printer objects have always been
    // made; the lock is never held while the GUI thread is waited for, so a
    // first use on the GUI thread and one on a document thread at the same
    // time cannot wait for each other.
    std::shared_ptr<canvas::PrintDevice> made;
    try {
        made = CallOnGuiThread([this] {
            {
                const std::lock_guard lock(mutex_);
                if (device_)
                    return device_;
            }
            std::shared_ptr<canvas::PrintDevice> device = make_();
            const std::lock_guard lock(mutex_);
            device_ = std::move(device);
            return device_;
        });
    } catch (const GuiThreadEnded&) {
        // The program is ending: nothing is printed any more, but a job
        // that asks still gets the printer-less page.
        const std::lock_guard lock(mutex_);
        if (!device_)
            device_ = std::make_shared<canvas::PaperPageDevice>();
        return *device_;
    }
    return *made;
}

bool DeferredPrintDevice::HasPrinter() const
{
    return Device().HasPrinter();
}

std::optional<canvas::DeviceMetrics> DeferredPrintDevice::Metrics() const
{
    return Device().Metrics();
}

std::string DeferredPrintDevice::PrinterName() const
{
    return Device().PrinterName();
}

int DeferredPrintDevice::PaperCode() const
{
    return Device().PaperCode();
}

void DeferredPrintDevice::SetPaperCode(int paperCode)
{
    Device().SetPaperCode(paperCode);
}

int DeferredPrintDevice::Orientation() const
{
    return Device().Orientation();
}

void DeferredPrintDevice::SetOrientation(int orientation)
{
    Device().SetOrientation(orientation);
}

void DeferredPrintDevice::SetDocumentTitle(std::string_view cp932)
{
    Device().SetDocumentTitle(cp932);
}

canvas::Canvas* DeferredPrintDevice::BeginDocument()
{
    return Device().BeginDocument();
}

canvas::Canvas* DeferredPrintDevice::NewPage()
{
    return Device().NewPage();
}

bool DeferredPrintDevice::EndDocument()
{
    return Device().EndDocument();
}

} // namespace sorvi::platform::qt
