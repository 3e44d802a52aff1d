/*
 * Gates every open request through the platform's MayOpen check and only then hands the target's
 * native string to the current shell; the CP932 overload converts the text first.
 */
#include "common/system/ShellOpen.h"

#include "platform/Services.h"
#include "common/text/Sjis.h"

bool OpenWithShell(const std::filesystem::path& target)
{
    // Whatever shell is installed, it gets only what may be opened.
    if (!sorvi::platform::MayOpen(target.string()))
        return false;
    return sorvi::platform::CurrentShell()->Open(target.string());
}

bool OpenWithShellWatched(const std::filesystem::path& target)
{
    if (!sorvi::platform::MayOpen(target.string()))
        return false;
    return sorvi::platform::CurrentShell()->OpenWatched(target.string());
}

bool OpenWithShell(const char* target)
{
    if (!target)
        return false;
    const auto path = sorvi::sjis::PathFromSjis(target);
    // A conversion that yields nothing gives false without reaching the shell.
    return path && OpenWithShell(*path);
}
