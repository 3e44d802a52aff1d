#include "platform/qt/TestWitness.h"

#include "common/io/TestWitness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStringList>

#include <cstdlib>
#include <string>

namespace sorvi::shellqt {

namespace {

// The texts of a dialog's visible labels and buttons, " | " between them,
// on one line.
QString ShownTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    return texts.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// "at <name> <x> <y>" for each visible named button and spin box of the
// dialog: the point of the screen a click on it takes (a radio button takes
// clicks on its circle and text only).
void WitnessControlPlaces(const QDialog& dialog)
{
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        const bool clickable = qobject_cast<const QAbstractButton*>(control) != nullptr ||
                               qobject_cast<const QSpinBox*>(control) != nullptr;
        if (control->objectName().isEmpty() || !control->isVisible() || !clickable)
            continue;
        const QPoint inside = qobject_cast<const QRadioButton*>(control) != nullptr ? QPoint(8, control->height() / 2)
                                                                                    : control->rect().center();
        const QPoint centre = control->mapToGlobal(inside);
        sorvi::io::WriteTestWitness("at " + control->objectName().toStdString() + " " + std::to_string(centre.x()) +
                                    " " + std::to_string(centre.y()));
    }
}

// A menu's caption without "&", else its object name.
QString MenuTitle(const QMenu& menu)
{
    QString title = menu.title();
    title.remove(QLatin1Char('&'));
    return title.isEmpty() ? menu.objectName() : title;
}

class DialogWitness final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            const auto* dialog = qobject_cast<const QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow()) {
                sorvi::io::WriteTestWitness("dialog shown " + dialog->windowTitle().toStdString());
                sorvi::io::WriteTestWitness("dialog texts " + ShownTexts(*dialog).toStdString());
                WitnessControlPlaces(*dialog);
            }
        }
        // A menu never becomes the active window: it takes the keys as the
        // application's popup, which it is once it was shown (keys that
        // reach any of the program's windows go to it from then on).
        if (event->type() == QEvent::ShowToParent) {
            const auto* menu = qobject_cast<const QMenu*>(watched);
            if (menu != nullptr && menu == QApplication::activePopupWidget()) {
                shownMenus_.insert(menu);
                sorvi::io::WriteTestWitness("popup shown " + MenuTitle(*menu).toStdString());
            }
        }
        // Its end, so that a journey can tell a menu that closed before its
        // keys came from one that took them.
        if (event->type() == QEvent::HideToParent) {
            const auto* menu = qobject_cast<const QMenu*>(watched);
            if (menu != nullptr && shownMenus_.remove(menu))
                sorvi::io::WriteTestWitness("popup closed " + MenuTitle(*menu).toStdString());
        }
        return false;
    }

private:
    QSet<const QObject*> shownMenus_; // witnessed as shown, not yet as closed
};

} // namespace

void WitnessDialogsShown()
{
    if (std::getenv("SORVIMAX_TEST_LOG") == nullptr || QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::instance()->installEventFilter(new DialogWitness(QCoreApplication::instance()));
}

} // namespace sorvi::shellqt
