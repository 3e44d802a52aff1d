#include "shell/startup/DataFolderFill.h"

#include "platform/DataFolder.h"

#include <utility>

namespace sorvi::startup {

DataFolderFill::DataFolderFill(std::filesystem::path programFile)
    : programFile_(std::move(programFile)), thread_([this] { Run(); })
{
}

DataFolderFill::~DataFolderFill()
{
    if (thread_.joinable())
        thread_.join();
}

void DataFolderFill::Run()
{
    try {
        dataFolder_ = platform::EnsureDataFolder();
        if (!dataFolder_.empty())
            copy_ = FillDataFolder(ShippedDefaultsFolder(programFile_), dataFolder_);
    } catch (...) {
        escaped_ = std::current_exception();
    }
}

const std::filesystem::path& DataFolderFill::Wait()
{
    if (thread_.joinable())
        thread_.join();
    if (escaped_)
        std::rethrow_exception(std::exchange(escaped_, nullptr));
    return dataFolder_;
}

} // namespace sorvi::startup
