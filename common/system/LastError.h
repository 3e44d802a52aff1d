#pragma once
// The system's text for the calling thread's last error (errno).

// The message of the last error in the user's language (in English when
// that text cannot be held in CP932), cut at its first line end, in a slot
// of the copy ring (valid for 16 further copies on this thread).
char* GetLastErrorText();
