#include "platform/qt/JapaneseFontLanguage.h"

#include <cstdlib>

namespace sorvi::platform::qt {

void UseJapaneseFontLanguage()
{
    // Not overwritten when set: the user's choice for the font configuration.
    ::setenv("FC_LANG", "ja", 0);
}

} // namespace sorvi::platform::qt
