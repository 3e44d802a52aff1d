#pragma once
// How the programs take two signals the system sends them.
//
// SIGXFSZ: a file-size limit (ulimit -f) kills a process that writes past
// it, with the edits of every open window, and leaves the temporary file of
// the save behind. Ignored, the write fails with EFBIG instead: the save
// says it could not write, removes its temporary file and leaves the old
// file as it was, as on a full disk.
//
// SIGTERM (the desktop session ends, "kill"): the program ends in order, as
// its event loop decides, and in every case soon: should its ordered end not
// have begun a short while after the signal (an event loop that never comes
// back from a wait, a thread that does not let go), the process ends anyway;
// an ordered end that has begun gets longer to write what it writes, but not
// for ever. Nothing is written from the signal handler; documents not saved
// stay unsaved, as in any program told to end.
#include <chrono>

namespace sorvi::platform {

// Ignores SIGXFSZ for the whole process. Programs it starts get the default
// back (StartDetached).
void IgnoreFileSizeSignal();

// Takes SIGTERM from here on. Returns a descriptor that becomes readable at
// each SIGTERM (a byte for each): the program's event loop watches it and
// ends the program in order. grace after the first SIGTERM the process ends
// with the exit code 128 + SIGTERM if it still runs and its ordered end has
// not begun (TerminationUnderWay); limit after it, if it still runs at all.
// Called once; -1 when the descriptors could not be made (SIGTERM then
// keeps its default and ends the process at once).
int WatchTermination(std::chrono::milliseconds grace, std::chrono::milliseconds limit);

// The program's ordered end is under way: its event loop is back at its own
// level and its windows close. From here (also when called before the
// signal) the watch gives the program until the limit.
void TerminationUnderWay();

// The time a program told to end has to begin its ordered end, and the
// longest it may take with it.
inline constexpr std::chrono::milliseconds kTerminationGrace{1500};
inline constexpr std::chrono::milliseconds kTerminationLimit{10000};

} // namespace sorvi::platform
