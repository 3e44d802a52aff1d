/*
 * Wraps the print module's factory and dialog functions for the program. MakeSystemPrintDevice
 * returns a DeferredPrintDevice whose maker runs MakeSystemPrintDeviceNow. That function looks up
 * the module's factory, passes it the single PainterPrintHost object, and falls back to a
 * PaperPageDevice when the symbol is missing or the factory returns null. RunPrinterDialog unwraps
 * a deferred device before asking the module for its dialog function.
 */
#include "platform/qt/ModulePrinter.h"

#include "platform/LoadableModule.h"
#include "platform/qt/DeferredPrintDevice.h"
#include "platform/qt/QPainterCanvas.h"
#include "platform/qt/QtText.h"
#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sorvi::platform::qt {
namespace {

class PainterHost final : public PrintDeviceHost {
public:
    std::unique_ptr<canvas::Canvas> MakeCanvas(QPainter& painter) const override
    {
        return std::make_unique<QPainterCanvas>(painter);
    }
    QString Text(std::string_view cp932) const override { return ToQString(cp932); }
};

LoadableModule& PrintModule()
{
    static LoadableModule module(kPrintModuleFile);
    return module;
}

void SayModuleMissing(const LoadableModule& module)
{
    std::fprintf(stderr, "%s\n", module.Error().c_str());
    const std::string text = std::string("印刷機能のモジュール ("_sj) + module.FileName() +
                             ") を読み込めませんでした.\nプログラムを入れ直してください."_sj;
    ::MsgError(text.c_str());
}

std::shared_ptr<canvas::PrintDevice> MakeSystemPrintDeviceNow(LoadableModule& module)
{
    auto* make = ModuleFunction<NewPrinterDeviceFunction>(module, kNewPrinterDeviceSymbol);
    if (make == nullptr) {
        SayModuleMissing(module);
        // Only a missing factory is reported; a null device from the factory below falls back
        // without a message.
        return std::make_shared<canvas::PaperPageDevice>();
    }
    // The journeys print to "the printer" without a print system: with
    // SORVIMAX_PRINTER_PDF set, the printer writes the PDF file it names.
    const char* pdf = std::getenv("SORVIMAX_PRINTER_PDF");
    // An empty variable counts as unset, so the factory is given null rather than an empty file
    // name.
    if (pdf != nullptr && *pdf == '\0')
        pdf = nullptr;
    std::shared_ptr<canvas::PrintDevice> printer(make(PainterPrintHost(), pdf));
    if (!printer)
        return std::make_shared<canvas::PaperPageDevice>();
    return printer;
}

} // namespace

const PrintDeviceHost& PainterPrintHost()
{
    static const PainterHost host;
    return host;
}

std::shared_ptr<canvas::PrintDevice> MakeSystemPrintDevice()
{
    return MakeSystemPrintDevice(PrintModule());
}

std::shared_ptr<canvas::PrintDevice> MakeSystemPrintDevice(LoadableModule& module)
{
    // The maker captures the module by reference, so the module must outlive the device; the
    // default overload's function-local static lasts until program exit.
    return std::make_shared<DeferredPrintDevice>([&module] { return MakeSystemPrintDeviceNow(module); });
}

std::optional<bool> RunPrinterDialog(canvas::PrintDevice& device, QWidget* parent, PrinterDialog dialog)
{
    canvas::PrintDevice* target = &device;
    if (auto* deferred = dynamic_cast<DeferredPrintDevice*>(target))
        target = &deferred->Device();
    // Only the module's printers have dialogs; the module is open once one
    // of them exists.
    if (target->HasPrinter() == false)
        return std::nullopt;
    auto* run = ModuleFunction<RunPrinterDialogFunction>(PrintModule(), kRunPrinterDialogSymbol);
    if (run == nullptr)
        return std::nullopt;
    // A negative answer gives nothing, exactly 1 gives true, and any other value, 0 included,
    // gives false.
    const int answer = run(*target, parent, dialog);
    if (answer < 0)
        return std::nullopt;
    return answer == 1;
}

} // namespace sorvi::platform::qt
