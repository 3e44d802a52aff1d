/*
 * Keeps the process's single print engine, and the print UI and device installed for it, each pair
 * behind its own mutex, and hands out shared references to them. CreatePrinterManager builds the
 * engine once from whatever UI and device are current at that moment, falling back to the headless
 * requests and the A4 page device when none is installed, so installs must come first.
 */
#include "printing/engine/PrintEngine.h"

#include "common/canvas/PrintDevice.h"
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"

#include <mutex>
#include <utility>

namespace {

std::mutex engineMutex;
std::shared_ptr<PrinterManager> processPrinterManager;

std::mutex installedMutex;
std::shared_ptr<sorvi::printing::PrintUi> installedUi;
std::shared_ptr<sorvi::canvas::PrintDevice> installedDevice;

} // namespace

std::shared_ptr<PrinterManager> sorvi::screen::CurrentPrinterManager()
{
    const std::lock_guard lock(engineMutex);
    return processPrinterManager;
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
    // While none is installed, each call makes a new headless instance that is not stored.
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
    const std::lock_guard lock(engineMutex);
    // Checked under the lock, so a second or racing call keeps the engine already made;
    // installedMutex is taken inside engineMutex here.
    if (!processPrinterManager)
        processPrinterManager =
            std::make_shared<PrinterManager>(sorvi::printing::CurrentPrintUi(), sorvi::printing::CurrentPrintDevice());
}

void DestroyPrinterManager()
{
    std::shared_ptr<PrinterManager> dropped;
    {
        const std::lock_guard lock(engineMutex);
        dropped.swap(processPrinterManager);
    }
    // The engine, when this was its last reference, removes its page files
    // here, outside the lock.
}
