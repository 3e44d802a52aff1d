/*
 * Classifies the first command-line argument as one of the start switches, or as none, by its two
 * characters.
 */
#include "shell/startup/StartSwitch.h"

namespace sorvi::startup {

StartSwitch ParseStartSwitch(std::string_view firstArgument)
{
    // "/i" and "-I" match, while "/ix" and "i" do not.
    if (firstArgument.size() != 2 || (firstArgument[0] != '/' && firstArgument[0] != '-'))
        return StartSwitch::None;
    switch (firstArgument[1]) {
    case 'i':
    case 'I': return StartSwitch::Migrate;
    case 'u':
    case 'U': return StartSwitch::DeleteSettings;
    default: return StartSwitch::None;
    }
}

} // namespace sorvi::startup
