#pragma once
// Makes every write beyond a few bytes fail for the length of a scope, by a
// file-size limit on the process: a failure that also hits a process run as
// root, which permission bits do not stop. The limit's signal is ignored, so
// the write reports the error (EFBIG) instead.
#include <csignal>
#include <sys/resource.h>

namespace sorvi::test {

class FileWriteFailure {
public:
    explicit FileWriteFailure(rlim_t bytes = 16)
    {
        saved_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        installed_ = saved_ && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileWriteFailure()
    {
        if (saved_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileWriteFailure(const FileWriteFailure&) = delete;
    FileWriteFailure& operator=(const FileWriteFailure&) = delete;

    // Whether the limit is in force.
    bool Installed() const { return installed_; }

private:
    rlimit old_{};
    bool saved_ = false;
    bool installed_ = false;
    void (*oldHandler_)(int) = nullptr;
};

} // namespace sorvi::test
