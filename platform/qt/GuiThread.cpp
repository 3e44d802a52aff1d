#include "platform/qt/GuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace sorvi::platform::qt {

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnGuiThread(const std::function<void()>& call)
{
    if (OnGuiThread()) {
        call();
        return;
    }
    // The application object lives on the GUI thread: a blocking queued call
    // on it runs there in the event loop and wakes this thread afterwards.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&call] { call(); }, Qt::BlockingQueuedConnection);
}

} // namespace sorvi::platform::qt
