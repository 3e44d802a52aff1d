#include "shell/qt/TestWitness.h"

#include "common/io/InputFile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace sorvi::shellqt {

void WriteTestWitness(std::string_view line)
{
    const char* log = std::getenv("SORVIMAX_TEST_LOG");
    if (log == nullptr)
        return;
    if (const sorvi::io::StdioFile f(std::fopen(log, "a")); f != nullptr) {
        std::fwrite(line.data(), 1, line.size(), f.get());
        std::fputc('\n', f.get());
    }
}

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
                WriteTestWitness("dialog shown " + dialog->windowTitle().toStdString());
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
