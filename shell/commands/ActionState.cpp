/*
 * Computes the main window's menu state for one idle turn. ReadDocumentWords takes a snapshot of a
 * document's words, each read once, and ComputeActionStates turns that snapshot and the process
 * state into enabled and checked flags for each action, plus the sub-menu flags and the pop-up
 * choice. Each turn starts with every action disabled and the previous checks. Groups of actions
 * are then enabled from a few derived conditions, and a later step for the same action overrides
 * an earlier one.
 */
#include "shell/commands/ActionState.h"

#include "estimate/document/KojiEstim.h"

#include <atomic>

namespace sorvi::commands {

namespace {

using enum Action;

// The const_cast only serves atomic_ref's constructor; the relaxed load reads the word without
// writing it.
int ReadHeaderWord(const std::int32_t& word)
{
    // The header is a record of the file; its words stay plain and are read
    // through an atomic view, as one word each.
    return std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(word)).load(std::memory_order_relaxed);
}

// Indexed by row kind 0 to 6, the value the document's CurrentRowKind gives.
constexpr Action kRowKindActions[] = {SetLineTypeData,    SetLineTypeSyokei, SetLineTypeGokei, SetLineTypeKeihiBugakari,
                                      SetLineTypeComment, SetLineTypeNebiki, SetLineTypeTax};
// Indexed by input screen 0 to 7, as the header's lastInputScreen counts them; index 8 is the
// outline, checked while it is shown.
constexpr Action kScreenActions[] = {ShowInputYosan,  ShowInputYosan4,   ShowInput_Estim,
                                     ShowInputEstim,  ShowInputBugakari, ShowInputBunrui,
                                     ShowInputTekiyo, ShowInputDndata,   ShowTree};

} // namespace

// Each word is loaded separately, so the snapshot need not come from one instant: a turn can see
// one word already changed and another not yet.
DocumentWords ReadDocumentWords(const KojiEstim& d)
{
    DocumentWords w;
    w.changed = d.changed.load();
    w.commandsAllowed = d.commandsAllowed.load();
    w.lastLevelInSheet = d.lastLevelInSheet.load();
    w.currentLevelInSheet = d.currentLevelInSheet.load();
    w.pickerBusy = d.pickerBusy.load();
    w.rangeSelected = d.rangeSelected.load();
    w.searchHits = d.searchHits.load();
    w.outlineShown = d.outlineShown.load();
    w.levelDepth = d.levelDepth.load();
    w.priorityMode = ReadHeaderWord(d.header.priorityMode);
    w.lastInputScreen = ReadHeaderWord(d.header.lastInputScreen);
    w.currentRowKind = d.CurrentRowKind();
    return w;
}

ActionStates ComputeActionStates(const IdleInput& in, const ActionStates& previous)
{
    ActionStates s;
    s.checked = previous.checked;
    auto enable = [&s](Action a, bool on) { s.enabled[static_cast<std::size_t>(a)] = on; };
    auto check = [&s](Action a, bool on) { s.checked[static_cast<std::size_t>(a)] = on; };

    const bool opening = in.opening;
    const DocumentWords* doc = in.document ? &*in.document : nullptr;
    // b: a document is active and no window is opening; v: in addition the editor accepts commands
    // and its picker is closed; t: the outline is shown; p: the item-master picker is open in some
    // window.
    const bool b = !opening && doc != nullptr;
    const bool v = b && doc->commandsAllowed != 0 && doc->pickerBusy == 0;
    const bool t = b && doc->outlineShown != 0;
    const bool p = in.itemPickerOpen;

    if (b) {
        // The outline's tree menu wins even while a picker is open. Without a document the pop-up
        // stays Unchanged and the three setting checks keep their previous values.
        s.popup = t ? PopupChoice::DispTreePopup : p ? PopupChoice::None : PopupChoice::EditPopupMenu;
        check(SetCursorMoveVertiacal, in.modeWord != 0);
        check(SetPriorityEstim, doc->priorityMode == 0);
        check(SetDaika, doc->currentLevelInSheet != 0);
    }

    // These need no document and are blocked only while a window is opening.
    for (Action a : {FileNew, FileOpen, FileExit, EnvSystemInformation, EnvEditLayoutFile, EnvEditTanni, EnvEditKokyaku,
                     EnvEditTanto, EnvEditKeisyo, EnvEditMitumoriBunrui, HelpContents, HelpAbout})
        enable(a, !opening);
    // Editing the classification master is also blocked while a Dorna link is set.
    enable(EnvEditBunrui, !opening && in.linkDorna == 0);
    // The print actions (print, PDF and the eight data prints) need an idle
    // editor, as does the rest of this list.
    for (const ActionDef& def : ActionTable())
        if (def.hourglass)
            enable(def.action, v);
    // These need an editor that accepts commands, the same condition as the hourglass actions.
    for (Action a : {FileClose, FileSaveAs, EditCt, EditCopy, EditReCalc, EditInsertBlanc, EditNumZero, EditTankaZero,
                     EditCalcTextCopy, ToolInputDnKoshu, MakePeltoData, ShowPieChart, ShowBarChart, ShowBarChart2,
                     SetCursorMoveVertiacal, SetPriorityEstim, SetDaika, ToolBCSSave, ToolBCSLoad})
        enable(a, v);
    // Saving also needs a change: an unchanged document leaves Save disabled.
    enable(FileSave, v && doc->changed != 0);
    // Paste asks only for an active document and estimate rows on the clipboard, so it stays
    // enabled while the editor is busy.
    enable(EditPaste, b && in.clipboardHasEstimRows);
    enable(EditCalcTextPaste, v && in.clipboardHasText);
    enable(EditSelectedNumZero, v && doc->rangeSelected != 0);
    enable(EditSelectedTankaZero, v && doc->rangeSelected != 0);
    // Find and classification stay usable from the outline even while the editor is busy.
    enable(EditFind, v || t);
    enable(SetBunrui, v || t);
    // Find-previous needs only the hits of an earlier search, not an idle editor.
    enable(EditFindPrev, b && doc->searchHits != 0);
    enable(SetDaikaNum, v && doc->lastLevelInSheet != 0);
    enable(SetKojiInformation, b);
    // Without a document the price-survey actions stay enabled under their
    // disabled sub-menu.
    enable(ToolReadKeicho, b ? v : true);
    enable(ToolReadBukka, b ? v : true);
    // Item selection and the movement actions also serve the item-master picker, so they stay
    // enabled while it is open; editing an item does not.
    for (Action a : {EditSelectItem, GoDown, GoUp, GoNextBrother, GoPrevBrother})
        enable(a, v || p);
    enable(EditEditItem, v && !p);
    // Close-all depends only on the window count, not on the active document.
    enable(WindowCloseAll, in.documentCount != 0);
    for (Action a : {EditPasteNumZero, EditPasteWithNum, DLUpdate, Support, DeleteRegistries})
        enable(a, true);

    // Example: currentRowKind 2 checks SetLineTypeGokei alone. The tax row kind is enabled only at
    // the top level (levelDepth 0), the other kinds at any level.
    for (int k = 0; k < 7; ++k) {
        const Action a = kRowKindActions[k];
        check(a, v && doc->currentRowKind == k);
        enable(a, v && (a != SetLineTypeTax || doc->levelDepth == 0));
    }

    if (v || t) {
        // With the outline shown, index 8 (ShowTree) is checked whatever the last input screen
        // was. Otherwise lastInputScreen picks the check, and its default of -1 checks none.
        // ShowInputDndata is enabled only with a Dorna link.
        const int current = t ? 8 : doc->lastInputScreen;
        for (int n = 0; n < 9; ++n) {
            const Action a = kScreenActions[n];
            check(a, n == current);
            enable(a, a != ShowInputDndata || in.linkDorna != 0);
        }
    }

    // Each sub-menu follows the state already computed for one of its members, so it is decided
    // after all the enables above.
    s.dataPrintMenu = s.Enabled(FilePrintDataSyosaihokoku);
    s.lineTypeMenu = s.Enabled(SetLineTypeData);
    s.priceSurveyMenu = v;
    // The item-master box is off while a picker is open in any window.
    s.itemMasterBox = !p;
    return s;
}

} // namespace sorvi::commands
