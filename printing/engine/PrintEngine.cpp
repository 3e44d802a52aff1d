#include "printing/engine/PrintEngine.h"

#include "common/canvas/PrintDevice.h"
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {

std::atomic<PrinterManager*> processPrinterManager{nullptr};

std::mutex installedMutex;
std::shared_ptr<sorvi::printing::PrintUi> installedUi;
std::shared_ptr<sorvi::canvas::PrintDevice> installedDevice;

} // namespace

PrinterManager* sorvi::screen::CurrentPrinterManager()
{
    return processPrinterManager.load();
}

namespace sorvi::printing {

void InstallPrintUi(std::shared_ptr<PrintUi> ui)
{
    const std::lock_guard lock(installedMutex);
    installedUi = std::move(ui);
}

void InstallPrintDevice(std::shared_ptr<canvas::PrintDevice> device)
{
    const std::lock_guard lock(installedMutex);
    installedDevice = std::move(device);
}

std::shared_ptr<PrintUi> CurrentPrintUi()
{
    const std::lock_guard lock(installedMutex);
    return installedUi ? installedUi : std::make_shared<HeadlessPrintUi>();
}

std::shared_ptr<canvas::PrintDevice> CurrentPrintDevice()
{
    const std::lock_guard lock(installedMutex);
    return installedDevice ? installedDevice : std::make_shared<canvas::PaperPageDevice>();
}

} // namespace sorvi::printing

void CreatePrinterManager()
{
    auto* engine = new PrinterManager(sorvi::printing::CurrentPrintUi(), sorvi::printing::CurrentPrintDevice());
    delete processPrinterManager.exchange(engine);
}

void DestroyPrinterManager()
{
    delete processPrinterManager.exchange(nullptr);
}
