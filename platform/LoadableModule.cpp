/*
 * Opens a shared module from the program's own folder on the first symbol lookup, hands out its
 * symbols and keeps the loader's last error. Symbol does the open once, under the mutex. It walks
 * the folders from ModuleFolders in order and stops at the first file that opens. Error reads what
 * the last failure left.
 */
#include "platform/LoadableModule.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

namespace sorvi::platform {

std::vector<std::filesystem::path> ModuleFolders()
{
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    // When the link cannot be read the list stays empty, and Symbol then reports that there is no
    // folder to look in.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path())
        folders.push_back(program.parent_path());
    return folders;
}

LoadableModule::LoadableModule(std::string fileName) : fileName_(std::move(fileName))
{
}

void* LoadableModule::Symbol(const char* name)
{
    const std::lock_guard lock(mutex_);
    // The open is tried once only. After a failure, each later call returns null at once, and
    // error_ keeps the message from that open unless a later lookup sets it.
    if (!tried_) {
        tried_ = true;
        std::string errors;
        for (const auto& folder : ModuleFolders()) {
            const std::filesystem::path path = folder / fileName_;
            std::error_code missing;
            if (!std::filesystem::is_regular_file(path, missing)) {
                errors += path.string() + ": not found; ";
                continue;
            }
            // Its symbols stay its own (RTLD_LOCAL), bound at once so that a
            // missing library shows here rather than at a later call.
            handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_)
                break;
            const char* why = ::dlerror();
            errors += why ? std::string(why) + "; " : path.string() + ": cannot be opened; ";
        }
        if (!handle_)
            error_ = errors.empty() ? fileName_ + ": no folder to look in" : errors;
    }
    if (!handle_)
        return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(handle_, name);
    if (!symbol) {
        const char* why = ::dlerror();
        error_ = why ? why : fileName_ + ": " + name + " missing";
    }
    return symbol;
}

std::string LoadableModule::Error() const
{
    const std::lock_guard lock(mutex_);
    return error_;
}

} // namespace sorvi::platform
