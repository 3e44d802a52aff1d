#pragma once
// The desktop's trash: a file moved there can be put back by the user. The
// Qt implementation moves it into the freedesktop trash of the user's data
// folder ($XDG_DATA_HOME/Trash, with its .trashinfo); the recording one of
// the tests only notes the files and takes them or not as told. A program
// without a desktop has no trash: its default takes nothing.
//
// Every implementation must be safe to call from any thread.
#include <filesystem>
#include <mutex>
#include <vector>

namespace sorvi::platform {

class Trash {
public:
    virtual ~Trash() = default;
    // Moves the file into the trash; false when it is still where it was.
    virtual bool MoveToTrash(const std::filesystem::path& file) = 0;
};

// Notes every file handed to it. When it takes files, it removes each from
// its folder (as a trash would) and keeps the list; when it refuses, the
// files stay.
class RecordingTrash final : public Trash {
public:
    explicit RecordingTrash(bool takes = true) : takes_(takes) {}

    bool MoveToTrash(const std::filesystem::path& file) override;

    void SetTakes(bool takes);
    // Every file asked for, taken or not.
    std::vector<std::filesystem::path> Asked() const;

private:
    mutable std::mutex mutex_;
    bool takes_;
    std::vector<std::filesystem::path> asked_;
};

// The trash of a program without a desktop: it takes nothing.
class NoTrash final : public Trash {
public:
    bool MoveToTrash(const std::filesystem::path&) override { return false; }
};

} // namespace sorvi::platform
