#include "platform/qt/QtServices.h"

#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtPointer.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtTrash.h"

namespace sorvi::platform::qt {

void InstallQtServices()
{
    InstallMessageBoxes(std::make_shared<QtMessageBoxes>());
    InstallBeeper(std::make_shared<QtBeeper>());
    InstallPointer(std::make_shared<QtPointer>());
    InstallFileDialogs(std::make_shared<QtFileDialogs>());
    InstallShell(MakeQtShell());
    InstallTrash(std::make_shared<QtTrash>());
    InstallProcessStarter(std::make_shared<DetachedProcessStarter>(StartDetachedProcess));
    // The help folder's pages open through the shell installed at the time
    // of each call, which is the one above.
    InstallHelpViewer(std::make_shared<HtmlHelpFolder>());
    // The clipboard lives as long as the program.
    static QtClipboard clipboard;
    SetClipboard(&clipboard);
    InstallGuiWaitTurn();
}

} // namespace sorvi::platform::qt
