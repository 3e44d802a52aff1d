#pragma once
// Qt's image-format plugins looked up on a thread of their own once the
// application object is there. The first image Qt reads by file name (the
// toolbar's overflow arrow, made with the toolbar before the main window
// shows) otherwise waits while Qt opens every image-format plugin it finds
// to ask whether it reads that format; the plugins are the same either way,
// only loaded earlier and beside the GUI thread.
#include <thread>

namespace sorvi::platform::qt {

class ImageFormatWarmUp {
public:
    // Starts the look-up; made after the application object and destroyed
    // before it.
    ImageFormatWarmUp();
    // Waits for the look-up.
    ~ImageFormatWarmUp();
    ImageFormatWarmUp(const ImageFormatWarmUp&) = delete;
    ImageFormatWarmUp& operator=(const ImageFormatWarmUp&) = delete;

private:
    std::thread thread_;
};

} // namespace sorvi::platform::qt
