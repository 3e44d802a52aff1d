/*
 * Every event delivery goes through DeliverGuarded, which catches any exception from a handler and
 * ends the event loop with the reported exit code.
 */
#include "platform/qt/SorviApplication.h"

#include "shell/startup/FatalError.h"

#include <exception>

bool TSorviApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        QCoreApplication::exit(sorvi::startup::ReportEscapedException(std::current_exception()));
        return false;
    }
}
