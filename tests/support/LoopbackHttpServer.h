/*
 * Serves fixed HTTP replies from a background thread on a loopback port, so tests can check what a
 * client asked for and how it handles each answer. The constructor binds, learns its port and only
 * then starts the thread that runs Serve. Serve takes one connection at a time and hands it to
 * Answer, which reads the request head, records it, looks up the reply and sends it. Set and
 * Requests run on the test's thread and share replies_ and requests_ with the server thread
 * through mutex_.
 */
#pragma once
// A small HTTP server of the test's own on 127.0.0.1 (a free port): it
// answers GET and HEAD of the paths it was given, 404 otherwise, one request
// per connection. No outside network is ever used.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sorvi::test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // The Content-Length announced instead of the body's size; "" sends
        // none.
        std::optional<std::string> announcedLength;
    };

    LoopbackHttpServer()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // sin_port stays zero, so bind lets the kernel pick a free port, and getsockname then
        // reads it back. On any failure port_ stays 0 and no thread starts, so Running() is false.
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer()
    {
        // Serve checks stop_ between polls, so join waits at most one 20 ms poll plus any answer
        // still in progress.
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listen_ >= 0)
            ::close(listen_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>/".
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    bool Running() const { return port_ != 0; }

    void Set(const std::string& path, Reply reply)
    {
        const std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    // "GET /path" and "HEAD /path" in the order they came.
    std::vector<std::string> Requests() const
    {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve()
    {
        while (!stop_) {
            pollfd waiting{listen_, POLLIN, 0};
            // The short timeout lets the loop notice stop_ even when no client connects.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            Answer(connection);
            ::close(connection);
        }
    }

    void Answer(int connection)
    {
        std::string request;
        char buffer[4096];
        // Reads only up to the blank line that ends the headers, with a 64 KiB cap; any request
        // body is ignored. A client that stays silent for 2 s or closes gets no answer.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0)
                return;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // For "GET /a.pdf HTTP/1.1", space is 3 and end is 10, which gives method "GET" and path
        // "/a.pdf".
        const std::size_t space = request.find(' ');
        const std::size_t end = request.find(' ', space + 1);
        if (space == std::string::npos || end == std::string::npos)
            return;
        const std::string method = request.substr(0, space);
        const std::string path = request.substr(space + 1, end - space - 1);
        Reply reply{404, "not found", std::nullopt};
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(method + " " + path);
            if (const auto it = replies_.find(path); it != replies_.end())
                reply = it->second;
        }
        std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        // With no announced length, a body "abc" sends "Content-Length: 3"; an empty announced
        // string sends no length, so the client reads until the connection closes.
        const std::string length = reply.announcedLength.value_or(std::to_string(reply.body.size()));
        if (!length.empty())
            answer += "Content-Length: " + length + "\r\n";
        answer += "\r\n";
        // HEAD gets the same headers as GET, including the length, but no body.
        if (method != "HEAD")
            answer += reply.body;
        for (std::size_t sent = 0; sent < answer.size();) {
            // MSG_NOSIGNAL makes a send to a client that already closed fail with an error instead
            // of raising SIGPIPE in the test process.
            const ssize_t n = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(connection, SHUT_WR);
    }

    int listen_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
};

} // namespace sorvi::test
