/*
 * Produces the read-only document routine: it loads the estimate into the shared slot while
 * holding the slot's mutex, writes two lines of text, and then only reads keys until a close
 * request arrives.
 */
#include "shell/qt/EstimateViewRoutine.h"

#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "shell/screen/KeyCodes.h"
#include "shell/screen/WinManager.h"

#include <string>

namespace sorvi::shellqt {

EstimateDocumentSlot::EstimateDocumentSlot() = default;
EstimateDocumentSlot::~EstimateDocumentSlot() = default;

DocumentRoutine EstimateViewRoutine(const std::filesystem::path& path, std::shared_ptr<EstimateDocumentSlot> slot)
{
    return [path, slot](WinManager* screen) {
        std::string title;
        int rows = 0;
        {
            const std::lock_guard lock(slot->mutex);
            auto estim = std::make_unique<KojiEstim>();
            // A zero result from Load ends the routine at once, and the slot is left without a
            // document.
            if (!path.empty() && estim->Load(path) == 0)
                return 0;
            title = estim->header.projectName;
            rows = estim->UsedRowCount();
            slot->estim = std::move(estim);
        }
        screen->ClearScreen();
        screen->PutText(2, 2, ("工事名: "_sj + title).c_str());
        screen->PutText(2, 4, ("行数: "_sj + std::to_string(rows)).c_str());
        // Nothing is edited here: keys are read and dropped until the
        // window asks the routine to end.
        char none[2] = {};
        for (;;) {
            const int key = screen->EditLine(0, 0, 0, sorvi::screen::EditMode::Text, none, nullptr);
            // Any key or other command is dropped; only the close request leaves the loop.
            if (key == ScreenKeyCode::Command && screen->Command == CMD_CLOSE_REQUEST)
                return 0;
        }
    };
}

} // namespace sorvi::shellqt
