#pragma once
// An exception that escapes the program's start-up or its event loop: it is
// shown in an error box and the program ends with a non-zero exit code.
#include <exception>
#include <functional>

namespace sorvi::startup {

// The exit code of a program that ended on an exception.
inline constexpr int kExitOnException = 1;

// Shows the exception's message (a general one alone for an exception that
// is no std::exception) and returns kExitOnException.
int ReportEscapedException(std::exception_ptr exception);

// Runs body and returns its result; an exception that escapes it is shown
// and gives kExitOnException.
int RunGuarded(const std::function<int()>& body);

} // namespace sorvi::startup
