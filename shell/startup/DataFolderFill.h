#pragma once
// The data folder made, the shipped defaults it lacks copied into it and its
// picture read for the splash, on a thread of its own started before the
// application object. On a first start every default is written and flushed
// to disk, which then happens while Qt connects to the display rather than
// between that and the splash.
#include "shell/startup/DataFolderDefaults.h"
#include "common/image/Bitmap.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace sorvi::startup {

class DataFolderFill {
public:
    // Starts making the data folder, copying the defaults that lie beside
    // the program file into it and reading its picture. The data folder's
    // path is taken from the environment here, before the thread starts:
    // the application object may change the environment while it runs.
    explicit DataFolderFill(std::filesystem::path programFile);
    // Waits for the copy when Wait was not called.
    ~DataFolderFill();
    DataFolderFill(const DataFolderFill&) = delete;
    DataFolderFill& operator=(const DataFolderFill&) = delete;

    // Returns once the copy is done: the data folder, empty when it could
    // not be made (then nothing was copied). Throws what the copy threw.
    const std::filesystem::path& Wait();
    // What was copied and what failed; valid after Wait.
    const DefaultsCopy& Copy() const { return copy_; }
    // The data folder's picture as ReadProgramPicture reads it (holding
    // nothing when there is none); valid after Wait.
    std::shared_ptr<const std::optional<image::DecodedBitmap>> Picture() const { return picture_; }
    // The picture handed over: this keeps no share of it, so that it goes
    // once the splash has made its own copy.
    std::shared_ptr<const std::optional<image::DecodedBitmap>> TakePicture() { return std::move(picture_); }

private:
    void Run();

    std::filesystem::path programFile_;
    std::filesystem::path dataFolder_;
    DefaultsCopy copy_;
    std::shared_ptr<const std::optional<image::DecodedBitmap>> picture_;
    std::exception_ptr escaped_;
    std::thread thread_;
};

} // namespace sorvi::startup
