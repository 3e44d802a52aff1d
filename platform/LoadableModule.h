#pragma once
// A shared module of the program's own, opened with dlopen when something
// first needs it, so that the libraries only it uses (Qt's networking, its
// charts) are not mapped and linked at every start. The module is looked
// for only in the program's own folder (the folder of /proc/self/exe),
// never through an environment variable or any other outside input. A module once opened
// stays open to the end of the process: objects it made may live that long.
//
// Safe to call from any thread.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace sorvi::platform {

// The folders a module is looked for in, in order.
std::vector<std::filesystem::path> ModuleFolders();

class LoadableModule {
public:
    // fileName: the module's file name, "libsorvi_network.so".
    explicit LoadableModule(std::string fileName);
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;

    // The address of the module's exported symbol, opening the module on
    // the first call; null when the module cannot be opened or lacks the
    // symbol (Error() then says why, in the loader's words).
    void* Symbol(const char* name);
    std::string Error() const;
    const std::string& FileName() const { return fileName_; }

private:
    const std::string fileName_;
    mutable std::mutex mutex_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

// The module's factory function, typed: null when it cannot be had.
template <typename Function>
Function* ModuleFunction(LoadableModule& module, const char* name)
{
    return reinterpret_cast<Function*>(module.Symbol(name));
}

} // namespace sorvi::platform
