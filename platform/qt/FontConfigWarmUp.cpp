#include "platform/qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace sorvi::platform::qt {

// FcInit loads the process's current configuration once; a later call, Qt's
// among them, returns at once. Two threads that start it together each
// build one and all but one are dropped, so a concurrent call from Qt would
// cost time, never correctness.
FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    Wait();
}

void FontConfigWarmUp::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace sorvi::platform::qt
