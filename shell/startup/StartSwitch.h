#pragma once
// The switches of the program's command line. A first argument of exactly
// two characters, a slash or a hyphen and a letter in either case, is a
// switch: "i" takes over an older installation (its folder is the second
// argument), "u" deletes the program's settings and ends the program. Any
// other first argument is no switch (a path names a file to open).
#include <string_view>

namespace sorvi::startup {

enum class StartSwitch {
    None,           // no switch: start normally
    Migrate,        // "/i", "-i": take over an older installation, then start
    DeleteSettings, // "/u", "-u": delete the settings and end
};

StartSwitch ParseStartSwitch(std::string_view firstArgument);

} // namespace sorvi::startup
