#pragma once
// The texts of system errors (errno) as the user reads them.
#include <string>

// The message of an error in the user's language: for the errors a user
// meets when a file is saved or opened (no space left, no permission, a
// read-only place, no such file or folder, a name too long, an I/O error)
// the program's own Japanese text; for any other the system's message in
// the user's language, in English when that text cannot be held in CP932.
// CP932, on one line.
std::string SystemErrorText(int error);

// SystemErrorText of the calling thread's last error (errno), in a slot of
// the copy ring (valid for 16 further copies on this thread); errno is kept.
char* GetLastErrorText();
