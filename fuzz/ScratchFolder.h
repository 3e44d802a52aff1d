#pragma once
// A private folder for one fuzz input, made as the program folder
// (SORVIMAX_HOME) and removed with everything in it when the input is done:
// a fuzzer run ends without running exit handlers, so nothing may be left
// for later. In memory (/dev/shm) where there is a tmpfs, else in /tmp; its
// name holds the process id.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace sorvi::fuzz {

class ScratchFolder {
public:
    ScratchFolder() : path_(Path())
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (!std::filesystem::create_directory(path_, ec))
            std::abort();
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    // Writes a whole file into the folder; aborts the run when it cannot.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const
    {
        const auto path = path_ / name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ||
            std::fclose(file) != 0)
            std::abort();
        return path;
    }

private:
    // One name per process, set as SORVIMAX_HOME once: setting the
    // environment for every input would leak its strings by design and make
    // the fuzzer look for leaks after every input.
    static const std::filesystem::path& Path()
    {
        static const std::filesystem::path path = [] {
            std::error_code ec;
            const bool inMemory = std::filesystem::is_directory("/dev/shm", ec);
            std::filesystem::path folder = inMemory ? "/dev/shm" : "/tmp";
            folder /= "sorvi_fuzz_" + std::to_string(::getpid());
            ::setenv("SORVIMAX_HOME", folder.c_str(), 1);
            return folder;
        }();
        return path;
    }

    std::filesystem::path path_;
};

} // namespace sorvi::fuzz
