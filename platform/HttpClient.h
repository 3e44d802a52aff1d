#pragma once
// An HTTP client for the update check: the list of versions and the update
// files on the suite's web server. The Qt implementation (platform/qt) runs
// each request in a local event loop, so the windows stay responsive while
// it waits; tests use a scripted client or a server of their own on the
// loopback address.
//
// Bodies are bytes. A request made from the GUI thread returns when it is
// done, failed or cancelled.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvi::platform {

struct HttpResult {
    bool ok = false;        // a 2xx answer whose body was received whole
    bool cancelled = false; // the progress callback asked to stop
    int status = 0;         // the HTTP status, 0 when none was received
    std::string body;       // GET only
    // The announced Content-Length, none when the answer had none.
    std::optional<std::uint64_t> contentLength;
};

// Told the bytes received so far; false stops the request (cancelled).
// Also called now and then while nothing arrives, so that a cancel button
// pressed meanwhile is noticed.
using HttpProgress = std::function<bool(std::uint64_t received)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // A GET of the address. A body larger than maxBytes stops the request
    // and fails it.
    virtual HttpResult Get(const std::string& address, std::size_t maxBytes, const HttpProgress& progress = {}) = 0;
    // A HEAD of the address: its status and announced length.
    virtual HttpResult Head(const std::string& address) = 0;
};

} // namespace sorvi::platform
