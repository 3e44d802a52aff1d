/*
 * Turns an exception that escaped the program into an error box and the exit code
 * kExitOnException. RunGuarded wraps a body so that every exception escaping it takes this path.
 */
#include "shell/startup/FatalError.h"

#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"

#include <string>

namespace sorvi::startup {

int ReportEscapedException(std::exception_ptr exception)
{
    std::string text = "予期しないエラーのため Sorvimax を終了します."_sj;
    try {
        // A null pointer shows the general message alone.
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        text += "\n";
        text += e.what();
    } catch (...) {
    }
    ErrorMessage(text);
    return kExitOnException;
}

int RunGuarded(const std::function<int()>& body)
{
    try {
        return body();
    } catch (...) {
        return ReportEscapedException(std::current_exception());
    }
}

} // namespace sorvi::startup
