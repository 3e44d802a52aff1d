// The main window's actions: the routing of commands to the active document
// window, the handlers of the actions carried out here, and the idle turn
// that enables and checks them.
#include "shell/qt/MainFrame.h"

#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/StartupWindows.h"
#include "screen/program/ItemPickerFlag.h"
#include "screen/WinManager.h"
#include "common/clipboard/ClipboardStream.h"
#include "common/settings/GlobalInform.h"
#include "common/system/ExeFileVersion.h"
#include "common/system/Help.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace sorvi::commands;

// The widget of the MDI area's current sub-window as a document window; null when there is no
// sub-window or its widget is not a TAppForm.
TAppForm* TQzMainFrame::ActiveForm() const
{
    const QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    return sub != nullptr ? qobject_cast<TAppForm*>(sub->widget()) : nullptr;
}

// False without an active document window; otherwise the window's own answer, so a full ring also
// gives false.
bool TQzMainFrame::PostCommand(int id)
{
    TAppForm* form = ActiveForm();
    return form != nullptr && form->PostCommand(id);
}

bool TQzMainFrame::PostMappedKey(int menuId)
{
    TAppForm* form = ActiveForm();
    return form != nullptr && form->PostMappedKey(menuId);
}

void TQzMainFrame::SetHourglass()
{
    // The print code on the document thread sets the normal cursor again.
    sorvi::platform::CurrentPointer()->SetShape(sorvi::platform::CursorShape::Hourglass);
}

// Called once by the constructor, after the actions exist and before the requests and the explorer
// are made.
void TQzMainFrame::ConnectActions()
{
    using enum Action;
    auto& a = *actions_;
    a.OnTriggered(FileNew, [this] { FileNewClick(); });
    a.OnTriggered(FileOpen, [this] { FileOpenClick(); });
    a.OnTriggered(FileClose, [this] { FileCloseClick(); });
    a.OnTriggered(FileSave, [this] { FileSaveClick(); });
    a.OnTriggered(FileSaveAs, [this] { FileSaveAsClick(); });
    a.OnTriggered(FileExit, [this] { FileExitClick(); });
    a.OnTriggered(WindowCloseAll, [this] { MenuW1Click(); });
    a.OnTriggered(EditPaste, [this] { actions_->Popup(Bar::PasteDataPopupMenu)->popup(QCursor::pos()); });
    a.OnTriggered(HelpContents, [] { ShowHelp(HH_DISPLAY_TOC, 0); });
    a.OnTriggered(HelpAbout, [this] {
        TVersionInfoForm form(TExeFileVersion(), this);
        form.exec();
    });
    // Each tool is captured by value, so every action calls ToolClick with its own tool.
    for (const Action tool :
         {EditEditItem, ToolInputDnKoshu, MakePeltoData, ToolBCSSave, ToolBCSLoad, ShowPieChart, ShowBarChart,
          ShowBarChart2, SetKojiInformation, EnvSystemInformation, EnvEditLayoutFile, EnvEditBunrui, EnvEditTanni,
          EnvEditKokyaku, EnvEditKeisyo, EnvEditTanto, EnvEditMitumoriBunrui})
        a.OnTriggered(tool, [this, tool] { ToolClick(tool); });
    ConnectUpdateActions();
    // Every menu that pops up refreshes the states first, with true so that a document thread
    // handling a key is waited for.
    a.BeforeMenuShows([this] { UpdateActions(true); });
}

// The order matters: the explorer's and the masters' idle parts run before the opening is
// advanced, and the states are computed last from what those left.
void TQzMainFrame::OnIdle()
{
    // A modal dialog is up: everything stays as it is.
    if (!isEnabled() || QApplication::activeModalWidget() != nullptr)
        return;
    if (explorerIdle_)
        explorerIdle_();
    MastersIdle();
    // The opening of a window ends once its screen is ready; the paths that
    // waited for it open then.
    DocumentWindows& list = documents_->List();
    if (list.Opening())
        list.OpeningIdle();
    UpdateActions();
}

void TQzMainFrame::UpdateActions(bool menuPopsUp)
{
    // Repeated here because UpdateActions also runs from menus popping up, outside the idle turn.
    if (!isEnabled() || QApplication::activeModalWidget() != nullptr)
        return;
    DocumentWindows& list = documents_->List();
    // Ended before the opening flag is read below, so a window that became ready in this call
    // counts as open.
    if (list.Opening())
        list.EndOpeningIfReady();

    IdleInput in;
    in.opening = list.Opening();
    in.documentCount = list.DocumentCount();
    in.itemPickerOpen = ItemPickerOpen.load();
    in.linkDorna = sorvi::settings::CurrentInform().linkDorna;
    in.clipboardHasEstimRows = ClipboardHasFormat(1);
    in.clipboardHasText = ClipboardHasFormat(0);
    TAppForm* form = ActiveForm();
    if (form != nullptr) {
        // Without a text screen the mode word keeps the default of IdleInput.
        if (const WinManager* screen = form->TextScreen())
            in.modeWord = screen->ModeWord.load();
        in.document = documents_->DocumentWordsOf(form, menuPopsUp);
    }
    // The new states are computed from the input and the states the actions show now.
    const ActionStates states = ComputeActionStates(in, actions_->States());
    actions_->Apply(states);
    // Unchanged leaves the window's pop-up menu alone; any choice other than the two named ones
    // gives it none.
    if (form != nullptr && states.popup != PopupChoice::Unchanged)
        form->SetPopupMenu(states.popup == PopupChoice::DispTreePopup   ? actions_->Popup(Bar::DispTreePopup)
                           : states.popup == PopupChoice::EditPopupMenu ? actions_->Popup(Bar::EditPopupMenu)
                                                                        : nullptr);
}
