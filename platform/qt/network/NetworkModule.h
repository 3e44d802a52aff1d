#pragma once
// The network module: the code of the program that needs Qt's networking,
// built as a shared module of its own ("libsorvi_network.so") that the
// program opens when it first makes a request, so that the networking
// libraries are neither mapped nor linked at start. It holds no state of
// the program's: what it makes is handed back through plain interfaces.
#include "platform/HttpClient.h"

namespace sorvi::platform::qt {

inline constexpr char kNetworkModuleFile[] = "libsorvi_network.so";
inline constexpr char kNewHttpClientSymbol[] = "SorviNewHttpClient";

// The module's factory: a new HTTP client, owned by the caller; call it on
// the GUI thread.
using NewHttpClientFunction = HttpClient*();

} // namespace sorvi::platform::qt
