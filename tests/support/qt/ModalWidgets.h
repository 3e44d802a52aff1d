#pragma once
// Helpers for widget tests that meet modal windows: the GUI thread keeps
// handling events while a worker thread waits for it, and a modal window is
// answered from a timer on the GUI thread, as a person would answer it.
// Also the text an input method commits.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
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
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000)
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
template <class W>
void WhenModalShown(std::function<void(W&)> act, int timeoutMs = 5000)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act = std::move(act), timeoutMs] {
        W* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (window != nullptr && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*window);
        } else if (clock->hasExpired(timeoutMs)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Runs call on a thread of its own, as a document thread would, while the GUI
// thread handles events, and returns its result. A call that does not come
// back within timeoutMs fails the test; the thread is still waited for.
template <class Call>
auto CallOnWorkerThread(Call call, int timeoutMs = 5000) -> std::invoke_result_t<Call>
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
