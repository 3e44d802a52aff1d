#pragma once
// The desktop's "open" of the Qt programs: the shell checks of XdgOpenShell
// (only existing files and folders and web addresses, files as absolute
// paths) with xdg-open started through QProcess.
#include "platform/Shell.h"

#include <memory>
#include <string>
#include <vector>

namespace sorvi::platform::qt {

// Starts program (a path, or a name looked up in $PATH) detached with
// QProcess, with the arguments as an argument vector: no command interpreter
// reads them. False when it could not be started, or when the program or an
// argument is not UTF-8 (it would reach the program changed).
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);

// The shell of the Qt programs; the starter is StartDetachedProcess unless
// given.
std::shared_ptr<Shell> MakeQtShell(ProgramStarter starter = StartDetachedProcess);

} // namespace sorvi::platform::qt
