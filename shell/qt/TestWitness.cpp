/*
 * Installs, only when the SORVIMAX_TEST_LOG variable is set and an application object exists, one
 * event filter on the application object that writes two test-log lines each time a dialog becomes
 * the active window. The filter only watches: it returns false, so every event still reaches its
 * own target.
 */
#include "shell/qt/TestWitness.h"

#include "common/io/TestWitness.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QStringList>

#include <cstdlib>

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
    // The labels come first, then the buttons; line breaks inside a text become spaces so that
    // both lists stay on the single witness line.
    return texts.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

class DialogWitness final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            const auto* dialog = qobject_cast<const QDialog*>(watched);
            // A QDialog embedded as a child in another window is passed over; only one that is its
            // own top-level window is written.
            if (dialog != nullptr && dialog->isWindow()) {
                sorvi::io::WriteTestWitness("dialog shown " + dialog->windowTitle().toStdString());
                sorvi::io::WriteTestWitness("dialog texts " + ShownTexts(*dialog).toStdString());
            }
        }
        return false;
    }
};

} // namespace

void WitnessDialogsShown()
{
    if (std::getenv("SORVIMAX_TEST_LOG") == nullptr || QCoreApplication::instance() == nullptr)
        return;
    // The application object is the filter's parent, so it owns and deletes the filter.
    QCoreApplication::instance()->installEventFilter(new DialogWitness(QCoreApplication::instance()));
}

} // namespace sorvi::shellqt
