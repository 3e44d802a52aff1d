#pragma once
// Taking turns while one thread waits for another to let go of something.
// The user-interface thread waits for a moment for a document thread that
// holds its document to handle a key; that thread may itself be waiting for
// a call it asked the user-interface thread to run (the caret, a scroll bar,
// a message box). Between two looks the waiter takes a turn, in which the
// windows run those calls, so that neither waits for the other to the end.
// Without an installed turn (the tests of the core) a turn does nothing.
#include <functional>

namespace sorvi::platform {

// Takes one turn: true when it did something, false when there was nothing
// to do (the waiter then sleeps for a moment before it looks again).
bool TakeWaitTurn();

// Installs the turn (null: a turn that does nothing). Installed once at
// start-up, before any thread waits.
void InstallWaitTurn(std::function<bool()> turn);

} // namespace sorvi::platform
