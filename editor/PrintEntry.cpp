#include "editor/PrintEntry.h"

#include <mutex>

namespace sorvi::editor {

namespace {

// What printing does while none is installed: the output target is never
// chosen, as when its dialog is cancelled.
class CancelledOutputTarget final : public PrintEntry {
public:
    void PrintEstimate(KojiEstim&, WinManager&, bool) override {}
    void PrintReport(KojiEstim&, WinManager&, Report) override {}
};

std::mutex entryMutex;
std::shared_ptr<PrintEntry> installedEntry;

} // namespace

std::shared_ptr<PrintEntry> CurrentPrintEntry()
{
    const std::lock_guard lock(entryMutex);
    if (installedEntry != nullptr)
        return installedEntry;
    static const std::shared_ptr<PrintEntry> cancelled = std::make_shared<CancelledOutputTarget>();
    return cancelled;
}

void InstallPrintEntry(std::shared_ptr<PrintEntry> entry)
{
    const std::lock_guard lock(entryMutex);
    installedEntry = std::move(entry);
}

} // namespace sorvi::editor
