// The item-master picker as a command of the input screens (command 1053
// and the End key): the picker is claimed for this window, run, and the
// rows it stored are pasted at the cursor with their quantities.
#include "common/text/SjisLiteral.h"
#include "editor/ItemPickerShared.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "editor/SelectItemManager.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/ItemMasterHolder.h"

#include <memory>

namespace {

constexpr const char* kPickerCaption = "項目マスターの選択"_sj;

// Whether the main window has chosen an item-master file.
bool ItemMasterChosen()
{
    const ItemMasterHolder* holder = ItemMasterHolder::Instance();
    if (holder == nullptr)
        return false;
    const std::shared_ptr<const KojiEstim> master = holder->Snapshot();
    return master != nullptr && !master->fileName.empty();
}

} // namespace

bool KojiEstimClass::SelectFromItemMaster()
{
    sorvi::editor::ItemPickerShared& shared = sorvi::editor::SharedItemPicker();
    if (!shared.Claim()) {
        Screen->Warn("他のウインドウで項目マスターは開かれています.\n複数同時に開けません."_sj, kPickerCaption);
        return false;
    }
    if (!ItemMasterChosen() &&
        !Screen->AskYesNo("項目マスターファイルが選択されていませんが、開きますか?"_sj, kPickerCaption)) {
        shared.Release();
        return false;
    }
    state.pickerOpen = 1;
    document->pickerBusy = 1;
    Screen->PushColors();
    shared.ClearMarkedRows();
    const bool stored = state.itemPicker != nullptr && state.itemPicker->Run();
    if (stored)
        PasteRows(kPasteAsIs);
    else
        grid->ScrollThumb();
    Screen->PopColors();
    document->pickerBusy = 0;
    state.pickerOpen = 0;
    shared.Release();
    return stored;
}
