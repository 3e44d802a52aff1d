#pragma once
// The desktop's "open" on a file, folder or address.
#include <filesystem>

// Opens an existing file or folder with the program the desktop associates
// with its type, or an http or https address with the browser; does not wait
// for it. True when the desktop's opener was started. Any other target (a
// missing file, another kind of address) is refused. The target reaches the
// opener as one argument, never through a command interpreter.
bool OpenWithShell(const std::filesystem::path& target);

// The same where the caller tells the user when it fails: false also when
// the opener reported a failure at once (it is watched for a moment).
bool OpenWithShellWatched(const std::filesystem::path& target);

// The same for a CP932 text (a path or an address shown in the program);
// false when the text is not valid CP932.
bool OpenWithShell(const char* target);
