#pragma once
// An HTTP client that answers from a script: each address has its answer,
// any other address fails as an unreachable server would. The requests are
// recorded ("GET <address>", "HEAD <address>").
#include "platform/HttpClient.h"

#include <map>
#include <string>
#include <vector>

namespace sorvi::test {

class ScriptedHttpClient final : public platform::HttpClient {
public:
    // GET answers body; HEAD announces its size (or announcedLength).
    void Set(const std::string& address, std::string body, std::optional<std::uint64_t> announcedLength = {})
    {
        platform::HttpResult result;
        result.ok = true;
        result.status = 200;
        result.contentLength = announcedLength ? announcedLength : std::optional<std::uint64_t>(body.size());
        result.body = std::move(body);
        answers_[address] = std::move(result);
    }

    platform::HttpResult Get(const std::string& address, std::size_t maxBytes,
                             const platform::HttpProgress& progress) override
    {
        requests.push_back("GET " + address);
        const auto it = answers_.find(address);
        if (it == answers_.end())
            return {};
        platform::HttpResult result = it->second;
        // Delivered in two halves, as a network would.
        for (const std::uint64_t received : {result.body.size() / 2, result.body.size()}) {
            if (progress && !progress(received)) {
                platform::HttpResult cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
        }
        if (result.body.size() > maxBytes)
            return {};
        return result;
    }

    platform::HttpResult Head(const std::string& address) override
    {
        requests.push_back("HEAD " + address);
        const auto it = answers_.find(address);
        if (it == answers_.end())
            return {};
        platform::HttpResult result = it->second;
        result.body.clear();
        return result;
    }

    std::vector<std::string> requests;

private:
    std::map<std::string, platform::HttpResult> answers_;
};

} // namespace sorvi::test
