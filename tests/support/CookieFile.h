#pragma once
// A stream open for reading over bytes in memory (fopencookie), for readers
// that take an open FILE*: the first `readable` bytes come back, every read
// after them fails with EIO, as a disk that fails half-way would. An action
// given runs at every read the stream makes, while the reader is at work.
// The stream closes when the handle goes. ScopedInputFileOpener hands such a
// stream (or any other) to the readers that open their file by its path.
#include "common/io/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>

namespace sorvi::test {

inline sorvi::io::InputFile OpenCookieFile(std::string bytes, std::size_t readable = std::string::npos,
                                           std::function<void()> onRead = {})
{
    struct State {
        std::string bytes;
        std::size_t readable;
        std::function<void()> onRead;
        std::size_t pos = 0;
    };
    auto* state = new State{std::move(bytes), readable, std::move(onRead)};
    if (state->readable > state->bytes.size())
        state->readable = state->bytes.size();
    cookie_io_functions_t calls{};
    calls.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto* s = static_cast<State*>(cookie);
        if (s->onRead)
            s->onRead();
        if (s->pos == s->readable) {
            if (s->readable == s->bytes.size())
                return 0;
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, s->readable - s->pos);
        std::memcpy(buffer, s->bytes.data() + s->pos, n);
        s->pos += n;
        return static_cast<ssize_t>(n);
    };
    calls.close = [](void* cookie) -> int {
        delete static_cast<State*>(cookie);
        return 0;
    };
    std::FILE* file = fopencookie(state, "r", calls);
    if (file == nullptr)
        delete state;
    return sorvi::io::InputFile(file);
}

// Has OpenInputFile hand out what the opener gives for the length of a
// scope, and puts back what was installed before.
class ScopedInputFileOpener {
public:
    explicit ScopedInputFileOpener(sorvi::io::InputFileOpener opener)
        : previous_(sorvi::io::SetInputFileOpener(std::move(opener)))
    {
    }
    ~ScopedInputFileOpener() { sorvi::io::SetInputFileOpener(std::move(previous_)); }
    ScopedInputFileOpener(const ScopedInputFileOpener&) = delete;
    ScopedInputFileOpener& operator=(const ScopedInputFileOpener&) = delete;

private:
    sorvi::io::InputFileOpener previous_;
};

} // namespace sorvi::test
