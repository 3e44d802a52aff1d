#pragma once
// The program's application object. Qt does not carry exceptions through
// its event loop: an exception that escapes an event handler is shown and
// ends the event loop with a non-zero exit code.
#include <QApplication>

#include <functional>

class TSorviApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs the delivery of one event. An exception that escapes it is shown and
// every running event loop ends with kExitOnException; the event counts as
// not handled.
bool DeliverGuarded(const std::function<bool()>& deliver);
