/*
 * Converts a program and its arguments from UTF-8 to QString and starts them detached; the shell
 * is xdg-open run through that starter.
 */
#include "platform/qt/QtShell.h"

#include "platform/qt/QtText.h"

#include <QProcess>
#include <QStringList>

namespace sorvi::platform::qt {

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::optional<QString> qtProgram = NativeToQString(program);
    // An empty program name is refused before QProcess sees it.
    if (!qtProgram || qtProgram->isEmpty())
        return false;
    QStringList qtArguments;
    for (const std::string& argument : arguments) {
        const std::optional<QString> qtArgument = NativeToQString(argument);
        // One argument that cannot be converted stops the whole start, rather than being dropped
        // and shifting the rest.
        if (!qtArgument)
            return false;
        qtArguments << *qtArgument;
    }
    return QProcess::startDetached(*qtProgram, qtArguments);
}

std::shared_ptr<Shell> MakeQtShell(ProgramStarter starter)
{
    return std::make_shared<XdgOpenShell>("xdg-open", std::move(starter));
}

} // namespace sorvi::platform::qt
