// The BCS.CSV exchange as commands of the input screens. The main window
// has asked for the file and the amounts and put them in the window's
// mailbox before it queued the command; the command takes them from there,
// so nothing here reads the main window's dialogs.
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "screen/program/ExchangeMailbox.h"

#include <filesystem>
#include <optional>

namespace {

// The request queued with the command, taken out; none when the levels run
// without a window or nothing waits.
std::optional<sorvi::commands::BcsExchange> TakeRequest(INPESTIM_STATICOFINSTANSE& state, int command)
{
    if (state.exchanges == nullptr)
        return std::nullopt;
    return state.exchanges->Take(command);
}

// The next BCS.CSV dialog opens in the folder of the file exchanged.
void RememberFolder(const std::filesystem::path& file)
{
    RegWriteString("BCSFolder", file.parent_path().string());
}

} // namespace

void KojiEstimClass::SaveBcsFile()
{
    const std::optional<sorvi::commands::BcsExchange> request = TakeRequest(state, sorvi::commands::cmd::ToolBCSSave);
    if (!request)
        return;
    document->BuildFullOrder();
    const int written = document->SaveBcsCsv(request->file, request->amountKind);
    RebuildLevelView();
    if (written != 0)
        RememberFolder(request->file);
}

void KojiEstimClass::LoadBcsFile()
{
    const std::optional<sorvi::commands::BcsExchange> request = TakeRequest(state, sorvi::commands::cmd::ToolBCSLoad);
    if (!request)
        return;
    const int cursorRow = CursorRowId();
    const int insertion = cursorRow >= 0 ? document->Row(cursorRow)->sequence : 100000; // after the last row
    const int read = document->LoadBcsCsv(request->file, depth, parentRow, insertion, request->amountKind);
    if (read == 0) {
        // Nothing was read (a file that cannot be opened has been reported
        // by the reader): the document stays as it was.
        RebuildLevelView();
        Screen->ClearMessage();
        return;
    }
    Screen->ShowMessage("再集計中..."_sj);
    RefreshAfterStructuralChange();
    Screen->ClearMessage();
    RememberFolder(request->file);
}

void KojiEstimClass::ImportPriceData(int publisher)
{
    if (document->ImportPriceFloppy(publisher) == 0)
        return;
    RebuildLevelView();
    SetGridRecords();
    grid->DrawStatus();
    grid->Refresh();
    level->DrawModifiedMark();
}
