/*
 * Supplies the estimate window's pieces: the default routine factory, a drawn 16-pixel icon, the
 * dump folder taken from the environment, and TMDICEstim, which joins a TAppForm to the Qt-free
 * window core. Each window gets one document slot, which is handed both to the routine the factory
 * builds and to the core, so both reach the same document. The core calls back through the site
 * methods here to show captions, post commands, pass keys and record saved files.
 */
#include "shell/qt/EstimateForm.h"

#include "editor/EstimEditorMain.h"
#include "editor/screens/PriceScreens.h"
#include "platform/qt/QtText.h"
#include "screen/WinManager.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <cstdlib>
#include <cstring>

namespace sorvi::shellqt {

DocumentRoutine EditorRoutine(const std::filesystem::path& path,
                              std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot)
{
    return sorvi::editor::EstimEditorMain(std::move(slot), path, sorvi::editor::MakeInputScreen);
}

QIcon EstimateWindowIcon(const char* id)
{
    // A sheet with ruled lines; an item-master file's sheet has a coloured
    // band at its head.
    const bool itemMaster = std::strcmp(id, sorvi::editor::kItemMasterIcon) == 0;
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 0, 11, 15);
    if (itemMaster)
        painter.fillRect(3, 1, 10, 3, QColor(230, 170, 20));
    painter.setPen(QColor(40, 80, 170));
    // A plain sheet gets six ruled lines, at y 3, 5, 7, 9, 11 and 13; an item-master sheet starts
    // below its band, at y 6, and gets four.
    for (int y = itemMaster ? 6 : 3; y <= 13; y += 2)
        painter.drawLine(4, y, 11, y);
    painter.end();
    return QIcon(picture);
}

std::filesystem::path ScreenDumpFolder()
{
    const char* folder = std::getenv("SORVIMAX_SCREEN_DUMP");
    // An unset variable gives an empty path.
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

} // namespace sorvi::shellqt

TMDICEstim::TMDICEstim(QWidget* owner, const std::filesystem::path& file, int rows, int fontSize,
                       const sorvi::shellqt::DocumentRoutineFactory& factory)
    : TMDICEstim(owner, file, rows, fontSize, factory, std::make_shared<sorvi::editor::EstimateDocumentSlot>())
{
}

TMDICEstim::TMDICEstim(QWidget* owner, const std::filesystem::path& file, int rows, int fontSize,
                       const sorvi::shellqt::DocumentRoutineFactory& factory,
                       std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot)
    : TAppForm(owner, factory(file, slot), kColumns, rows, fontSize), core_(*this, file, slot)
{
    ShowCaption(core_.Caption());
    // The form is sized to its hint, and a sub-window that already holds it is resized around it.
    resize(sizeHint());
    if (QMdiSubWindow* sub = SubWindow())
        sub->adjustSize();
}

bool TMDICEstim::CloseQuery()
{
    return core_.CloseQuery();
}

QSize TMDICEstim::sizeHint() const
{
    const WinManager* screen = TextScreen();
    const QSize base = TAppForm::sizeHint();
    if (screen == nullptr)
        return base;
    // For example, an 800-pixel screen bitmap with a 16-pixel scroll bar gives a width of 821; the
    // height stays the form's own. Without a screen, the form's own hint stands.
    return {screen->PixelWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 5, base.height()};
}

void TMDICEstim::ShowCaption(const sorvi::editor::WindowCaption& caption)
{
    const QString title = sorvi::platform::qt::ToQString(caption.text);
    const QIcon icon = sorvi::shellqt::EstimateWindowIcon(caption.icon);
    setWindowTitle(title);
    setWindowIcon(icon);
    if (QMdiSubWindow* sub = SubWindow()) {
        sub->setWindowTitle(title);
        sub->setWindowIcon(icon);
    }
}

void TMDICEstim::PostCommand(int id)
{
    TAppForm::PostCommand(id);
}

void TMDICEstim::FormKeyPress(char key)
{
    TAppForm::FormKeyPress(key);
}

bool TMDICEstim::PickListOpen() const
{
    const WinManager* screen = TextScreen();
    return screen != nullptr && screen->PickListOpen != 0;
}

void TMDICEstim::AddRecentFile(const std::filesystem::path& path)
{
    // Without a sink, a saved file is not recorded anywhere.
    if (recentSink_)
        recentSink_(path);
}
