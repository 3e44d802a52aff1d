#include "platform/EnvironmentOrder.h"

#include <cstdlib>
#include <string>

namespace sorvi::platform {

// setenv adds a variable that is not there after the last entry.
void MoveToEnvironmentEnd(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return;
    const std::string kept(value);
    ::unsetenv(name);
    ::setenv(name, kept.c_str(), 1);
}

} // namespace sorvi::platform
