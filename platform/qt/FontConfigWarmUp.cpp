#include "platform/qt/FontConfigWarmUp.h"

#include "platform/EnvironmentOrder.h"

#include <fontconfig/fontconfig.h>

namespace sorvi::platform::qt {

// FcInit loads the process's current configuration once; a later call, Qt's
// among them, returns at once. Two threads that start it together each
// build one and all but one are dropped, so a concurrent call from Qt would
// cost time, never correctness.
//
// fontconfig reads the environment throughout (HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, FONTCONFIG_FILE, ...) while the application object, on
// the main thread, connects to the display and removes the desktop's
// start-up notice (DESKTOP_STARTUP_ID) from the environment. With that
// variable last, its removal moves no entry that fontconfig looks for.
FontConfigWarmUp::FontConfigWarmUp()
{
    MoveToEnvironmentEnd("DESKTOP_STARTUP_ID");
    thread_ = std::thread([] { FcInit(); });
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
