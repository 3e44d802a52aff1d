#include "platform/FolderWatch.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace sorvi::platform {

namespace {

namespace fs = std::filesystem;

// What the rescan compares of each entry of the tree: besides name, size and
// modification time the mode, so that it sees a change of attributes too.
struct EntryStamp {
    unsigned mode = 0;
    long long size = 0;
    long long mtimeSeconds = 0;
    long nanoseconds = 0;
    bool operator==(const EntryStamp&) const = default;
};

using Snapshot = std::map<std::string, EntryStamp>;

void Stamp(Snapshot& snapshot, const fs::path& path, bool subfolders)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return;
    // Without subfolders a folder's own times and size change with what is
    // inside it, which is not watched: only its name and mode count.
    if (!subfolders && S_ISDIR(st.st_mode)) {
        snapshot[path.native()] = {static_cast<unsigned>(st.st_mode), 0, 0, 0};
        return;
    }
    snapshot[path.native()] = {static_cast<unsigned>(st.st_mode), static_cast<long long>(st.st_size),
                               static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

// The entries below root (only those of root itself without subfolders)
// with their stamps; nothing when root cannot be read. An entry that
// vanishes during the walk is left out: the next walk differs from this one
// or not, as the tree does.
std::optional<Snapshot> Scan(const fs::path& root, bool subfolders)
{
    std::error_code ec;
    Snapshot snapshot;
    if (!subfolders) {
        fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
        if (ec)
            return std::nullopt;
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec)
                break;
            Stamp(snapshot, it->path(), false);
        }
        return snapshot;
    }
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return std::nullopt;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        Stamp(snapshot, it->path(), true);
    }
    return snapshot;
}

bool Readable(const fs::path& folder)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    return !ec;
}

// The events that raise Changed, and those that tell a watched folder itself
// went away.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

class LinuxFolderWatch final : public FolderWatch {
public:
    explicit LinuxFolderWatch(const FolderWatchOptions& options) : options_(options) {}

    bool Watch(const fs::path& folder) override
    {
        Forget();
        auto snapshot = Scan(folder, options_.subfolders);
        if (!snapshot)
            return false;
        folder_ = folder;
        baseline_ = std::move(*snapshot);
        watching_ = true;
        if (options_.useInotify)
            OpenInotify();
        nextRescan_ = std::chrono::steady_clock::now() + options_.rescanInterval;
        return true;
    }

    void Forget() override
    {
        inotify_.Reset();
        folders_.clear();
        baseline_.clear();
        folder_.clear();
        watching_ = false;
        state_ = FolderWatchState::Quiet;
    }

    const fs::path& Folder() const override { return folder_; }

    FolderWatchState Check() override
    {
        if (!watching_ || state_ == FolderWatchState::Unreachable)
            return state_;
        if (inotify_)
            Drain();
        const auto now = std::chrono::steady_clock::now();
        if (state_ != FolderWatchState::Unreachable && now >= nextRescan_) {
            Rescan();
            nextRescan_ = now + options_.rescanInterval;
        }
        return state_;
    }

    // The events already queued and the tree as it is now describe changes
    // made before the re-arm: they are taken in without raising Changed again,
    // so that a caller that re-arms and then reads the folder is told only of
    // what changes after.
    void Rearm() override
    {
        if (!watching_ || state_ == FolderWatchState::Unreachable)
            return;
        if (inotify_)
            Drain();
        if (state_ == FolderWatchState::Unreachable)
            return;
        state_ = FolderWatchState::Quiet;
        auto snapshot = Scan(folder_, options_.subfolders);
        if (!snapshot) {
            state_ = FolderWatchState::Unreachable;
            return;
        }
        baseline_ = std::move(*snapshot);
    }

    void Trigger() override
    {
        if (watching_ && state_ != FolderWatchState::Unreachable)
            state_ = FolderWatchState::Changed;
    }

private:
    // A fresh inotify descriptor with a watch on each folder of the tree.
    // Without one (no inotify, or no watch on the folder itself) the rescan
    // alone watches.
    void OpenInotify()
    {
        folders_.clear();
        inotify_.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!inotify_)
            return;
        rootWatch_ = AddTree(folder_);
        if (rootWatch_ < 0) {
            inotify_.Reset();
            folders_.clear();
        }
    }

    // Watches folder and the folders below it; the watch of folder, or -1.
    // A subfolder that cannot be watched (the watch limit of the system) is
    // left to the rescan.
    int AddTree(const fs::path& folder)
    {
        const int watch = ::inotify_add_watch(inotify_.Get(), folder.c_str(), kWatchMask);
        if (watch < 0)
            return -1;
        folders_[watch] = folder;
        if (!options_.subfolders)
            return watch;
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            if (!it->is_directory(ec) || it->is_symlink(ec))
                continue;
            const int sub = ::inotify_add_watch(inotify_.Get(), it->path().c_str(), kWatchMask);
            if (sub >= 0)
                folders_[sub] = it->path();
        }
        return watch;
    }

    // Reads the queued events without waiting.
    void Drain()
    {
        alignas(struct inotify_event) char buffer[8192];
        bool rewatch = false;
        bool rootAttributes = false;
        for (;;) {
            const ssize_t n = ::read(inotify_.Get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    // Events were lost, folders created among them too.
                    state_ = FolderWatchState::Changed;
                    rewatch = true;
                    continue;
                }
                if (event->wd == rootWatch_ && (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))) {
                    state_ = FolderWatchState::Unreachable;
                    return;
                }
                if (event->mask & IN_IGNORED) {
                    // The watch of a deleted subfolder; its parent reported
                    // the deletion.
                    folders_.erase(event->wd);
                    continue;
                }
                state_ = FolderWatchState::Changed;
                if (event->wd == rootWatch_ && event->len == 0 && (event->mask & IN_ATTRIB))
                    rootAttributes = true;
                // Without subfolders nothing below the folder is watched.
                if (!options_.subfolders)
                    continue;
                const bool folderEvent = (event->mask & IN_ISDIR) != 0;
                if (event->mask & IN_MOVE_SELF || (folderEvent && (event->mask & IN_MOVED_FROM))) {
                    // A subfolder moved: the paths known for it and its
                    // subfolders are stale, and it may have left the tree.
                    rewatch = true;
                } else if (folderEvent && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
                    const auto parent = folders_.find(event->wd);
                    if (parent != folders_.end())
                        AddTree(fs::path(parent->second) / event->name);
                }
            }
        }
        if (rootAttributes && !Readable(folder_)) {
            state_ = FolderWatchState::Unreachable;
            return;
        }
        if (rewatch)
            OpenInotify();
    }

    void Rescan()
    {
        auto snapshot = Scan(folder_, options_.subfolders);
        if (!snapshot) {
            state_ = FolderWatchState::Unreachable;
            return;
        }
        if (*snapshot != baseline_) {
            state_ = FolderWatchState::Changed;
            baseline_ = std::move(*snapshot);
        }
    }

    FolderWatchOptions options_;
    fs::path folder_;
    bool watching_ = false;
    FolderWatchState state_ = FolderWatchState::Quiet;
    UniqueFd inotify_;
    int rootWatch_ = -1;
    std::unordered_map<int, fs::path> folders_;
    Snapshot baseline_;
    std::chrono::steady_clock::time_point nextRescan_{};
};

} // namespace

std::unique_ptr<FolderWatch> MakeFolderWatch(const FolderWatchOptions& options)
{
    return std::make_unique<LinuxFolderWatch>(options);
}

} // namespace sorvi::platform
