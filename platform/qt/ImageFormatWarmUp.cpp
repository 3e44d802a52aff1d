#include "platform/qt/ImageFormatWarmUp.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace sorvi::platform::qt {

// A reader asked for a format by name asks every plugin whether it reads
// that format before it takes its own reader; Qt's plugin loader is shared
// by all threads and keeps each plugin it opened, so the GUI thread's first
// image finds them all open. Reading a PNG signature is enough for that and
// reads no picture.
ImageFormatWarmUp::ImageFormatWarmUp()
    : thread_([] {
          QByteArray signature("\x89PNG\r\n\x1a\n", 8);
          QBuffer buffer(&signature);
          buffer.open(QIODevice::ReadOnly);
          QImageReader reader(&buffer, "png");
          (void)reader.canRead();
      })
{
}

ImageFormatWarmUp::~ImageFormatWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace sorvi::platform::qt
