#pragma once
// The document of an estimate window as both of its threads reach it, and
// the routine an estimate window runs until the estimate editor is part of
// the program: it opens the estimate and shows its project name and its
// number of rows, read-only, until the window closes.
#include "shell/screen/QzAppThread.h"

#include <filesystem>
#include <memory>
#include <mutex>

class KojiEstim;

namespace sorvi::shellqt {

// The document thread holds the mutex while it works on the document and
// lets it go while it waits for input; the user-interface thread only tries
// it (a save while the thread works reports the window busy).
struct EstimateDocumentSlot {
    EstimateDocumentSlot();
    ~EstimateDocumentSlot();
    std::mutex mutex;
    std::unique_ptr<KojiEstim> estim; // null until the routine made one
};

// Makes the routine a document window runs on path (empty: a new estimate)
// with its document slot.
using DocumentRoutineFactory =
    std::function<DocumentRoutine(const std::filesystem::path& path, std::shared_ptr<EstimateDocumentSlot> slot)>;

// The read-only routine: loads the estimate (a new one is empty), puts it in
// the slot, shows the project name and the row count, and reads keys until
// the close request. A file that cannot be loaded ends the routine.
DocumentRoutine EstimateViewRoutine(const std::filesystem::path& path, std::shared_ptr<EstimateDocumentSlot> slot);

} // namespace sorvi::shellqt
