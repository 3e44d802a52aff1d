#pragma once
// The font configuration read on a thread of its own while the application
// object connects to the display. The first text the program lays out (the
// splash's) otherwise waits for fontconfig to parse its configuration files
// and map its caches, which a program of Japanese windows cannot avoid; Qt's
// font database finds the configuration loaded and uses it as it is.
#include <thread>

namespace sorvi::platform::qt {

class FontConfigWarmUp {
public:
    // Starts the reading; made before the application object, while the
    // process has one thread.
    FontConfigWarmUp();
    // Waits for the reading when Wait was not called.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is loaded (or failed to load: Qt then
    // tries again on its own, as without the warm-up).
    void Wait();

private:
    std::thread thread_;
};

} // namespace sorvi::platform::qt
