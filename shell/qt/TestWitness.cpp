#include "shell/qt/TestWitness.h"

#include "common/io/TestWitness.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <cstdlib>

namespace sorvi::shellqt {

namespace {

class DialogWitness final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            const auto* dialog = qobject_cast<const QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow())
                sorvi::io::WriteTestWitness("dialog shown " + dialog->windowTitle().toStdString());
        }
        return false;
    }
};

} // namespace

void WitnessDialogsShown()
{
    if (std::getenv("SORVIMAX_TEST_LOG") == nullptr || QCoreApplication::instance() == nullptr)
        return;
    QCoreApplication::instance()->installEventFilter(new DialogWitness(QCoreApplication::instance()));
}

} // namespace sorvi::shellqt
