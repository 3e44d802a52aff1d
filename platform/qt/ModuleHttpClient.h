#pragma once
// The HTTP client the program holds: it lets only http and https addresses
// through and hands each request to the client of the network module
// (platform/qt/network), which it opens and makes at the first request.
// When the module cannot be opened, the request fails after a message that
// says so; nothing else is lost.
#include "platform/HttpClient.h"

#include <memory>

namespace sorvi::platform {
class LoadableModule;
}

namespace sorvi::platform::qt {

class ModuleHttpClient final : public HttpClient {
public:
    // The client of the network module beside the program.
    ModuleHttpClient();
    // The client of another module (the tests' module that is missing).
    explicit ModuleHttpClient(LoadableModule& module);
    ~ModuleHttpClient() override;
    HttpResult Get(const std::string& address, std::size_t maxBytes, const HttpProgress& progress = {}) override;
    HttpResult Head(const std::string& address) override;

private:
    // The module's client; null (after the message) when it cannot be had.
    HttpClient* Client();

    LoadableModule& module_;
    std::unique_ptr<HttpClient> client_;
    bool failed_ = false;
};

} // namespace sorvi::platform::qt
