/*
 * Runs the data-folder preparation on a thread started by the constructor. Run makes the folder,
 * copies the missing defaults and reads the picture, and stores any exception it meets. Wait joins
 * the thread and rethrows that exception, and the destructor joins the thread when Wait was never
 * called.
 */
#include "shell/startup/DataFolderFill.h"

#include "shell/startup/ProgramPicture.h"
#include "platform/DataFolder.h"

#include <utility>

namespace sorvi::startup {

DataFolderFill::DataFolderFill(std::filesystem::path programFile)
    : programFile_(std::move(programFile)), dataFolder_(platform::DataFolder()), thread_([this] { Run(); })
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
        dataFolder_ = platform::EnsureDataFolder(dataFolder_);
        if (dataFolder_.empty())
            return;
        copy_ = FillDataFolder(ShippedDefaultsFolder(programFile_), dataFolder_);
        picture_ = std::make_shared<const std::optional<image::DecodedBitmap>>(
            ReadPictureFile(dataFolder_ / kProgramPictureName));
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
