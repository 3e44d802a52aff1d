#pragma once
// Helpers for widget tests that meet modal windows: the GUI thread keeps
// handling events while a worker thread waits for it, and a modal window is
// answered from a timer on the GUI thread, as a person would answer it.
// Also the text an input method commits.
#include "tests/support/qt/QtWait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace sorvi::test {

// Handles the GUI thread's events until done() holds; false when it did not
// hold within timeoutMs.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = Wait)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Calls act once with the first modal window of type W that shows within
// timeoutMs, looked for every 10 ms on the GUI thread (also while a modal
// window runs its own event loop). act must close the window.
//
// act runs only once the window is also the active window, the state in
// which a person meets it: the window system activates a shown window a
// moment later, and focus moves into the window with the activation (a
// file dialog's name box takes it, after which the dialog no longer lets
// selectFile() replace the name). Acting before would race that step.
// A window that does not come in time fails the test, and a modal window
// that shows later is rejected, so that the test ends instead of hanging in
// the window's event loop.
template <class W>
void WhenModalShown(std::function<void(W&)> act, int timeoutMs = Wait)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act = std::move(act), timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        W* window = qobject_cast<W*>(modal);
        if (window != nullptr && window->isVisible() && window->isActiveWindow()) {
            timer->stop();
            timer->deleteLater();
            act(*window);
        } else if (clock->hasExpired(timeoutMs)) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no active modal " << W::staticMetaObject.className() << " within " << timeoutMs << " ms";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start(10);
}

// Types name into a file dialog's name box after moving the dialog to
// folder, as a person types it: unlike selectFile(), whose name the dialog
// ignores once its name box has the focus, this does not depend on where
// the focus is.
inline void EnterFileName(QFileDialog& dialog, const QString& folder, const QString& name)
{
    dialog.setDirectory(folder);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setText(name);
}

// Runs call on a thread of its own, as a document thread would, while the GUI
// thread handles events, and returns its result. A call that does not come
// back within timeoutMs fails the test; the thread is still waited for.
template <class Call>
auto CallOnWorkerThread(Call call, int timeoutMs = Wait) -> std::invoke_result_t<Call>
{
    using Result = std::invoke_result_t<Call>;
    std::atomic<bool> done{false};
    if constexpr (std::is_void_v<Result>) {
        std::thread worker([&] {
            call();
            done = true;
        });
        EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }, timeoutMs));
        worker.join();
    } else {
        std::optional<Result> result;
        std::thread worker([&] {
            result.emplace(call());
            done = true;
        });
        EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }, timeoutMs));
        worker.join();
        return std::move(*result);
    }
}

// Sends widget the text as the input method commits a finished composition.
inline void CommitInputMethodText(QWidget* widget, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(widget, &commit);
}

} // namespace sorvi::test
