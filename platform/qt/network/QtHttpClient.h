#pragma once
// The HTTP client on Qt's networking: QNetworkAccessManager, each request
// run in a local event loop on the GUI thread, so the windows keep
// repainting and their buttons answer while it waits. Only valid addresses
// are requested (the program's side lets only http and https ones through).
// A request that makes no progress for kStallMilliseconds fails. It lives in
// the network module (NetworkModule.h), which the program opens when the
// first request is made.
#include "platform/HttpClient.h"

#include <memory>

class QNetworkAccessManager;

namespace sorvi::platform::qt {

class QtHttpClient final : public HttpClient {
public:
    static constexpr int kStallMilliseconds = 30000;

    QtHttpClient();
    ~QtHttpClient() override;
    HttpResult Get(const std::string& address, std::size_t maxBytes, const HttpProgress& progress = {}) override;
    HttpResult Head(const std::string& address) override;

private:
    HttpResult Run(const std::string& address, bool head, std::size_t maxBytes, const HttpProgress& progress);

    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace sorvi::platform::qt
