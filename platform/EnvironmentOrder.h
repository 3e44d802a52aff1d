#pragma once
// The place of a variable in the process environment. glibc removes a
// variable (unsetenv) by moving every later entry of the environment one
// place down; a getenv running on another thread at that moment can step
// over the entry that moved into the place it has just looked at, and find
// a variable that is there missing. A variable that another part of the
// program removes while threads read the environment is put last, before
// those threads start: its removal then moves no other entry.
namespace sorvi::platform {

// Puts the variable, with its value, at the end of the environment; does
// nothing when it is not set. Called while the process has one thread.
void MoveToEnvironmentEnd(const char* name);

} // namespace sorvi::platform
