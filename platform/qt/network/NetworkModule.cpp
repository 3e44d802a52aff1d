/*
 * Exports the C factory that the program looks up by symbol name.
 */
#include "platform/qt/network/NetworkModule.h"

#include "platform/qt/network/QtHttpClient.h"

extern "C" __attribute__((visibility("default"))) sorvi::platform::HttpClient* SorviNewHttpClient()
{
    return new sorvi::platform::qt::QtHttpClient();
}
