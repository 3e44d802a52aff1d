#include "common/settings/SettingsStore.h"

#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "platform/UniqueFd.h"
#include "platform/DataFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <utility>

namespace sorvi::platform {

namespace {

// The store's lock: an exclusive flock on a lock file beside it, held for one
// read-change-write. The lock file itself stays.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file)
    {
        const auto path = file.string() + ".lock";
        // Opened for reading only: flock needs no more, and closing a file
        // opened for writing tells folder watchers it was written, so that a
        // watch on a folder that holds the settings would see a change after
        // every change here that wrote nothing.
        fd_.Reset(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
        if (!fd_)
            return;
        const auto deadline = std::chrono::steady_clock::now() + SettingsStore::kLockWait;
        while (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                fd_.Reset();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool Held() const { return static_cast<bool>(fd_); }

private:
    sorvi::platform::UniqueFd fd_; // its close releases the lock
};

} // namespace

std::filesystem::path DefaultSettingsFile()
{
    return ConfigHome() / "Sorvimax" / "settings.ini";
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file))
{
}

SettingsStore::LoadResult SettingsStore::Load(SettingsTree& tree, std::string* text) const
{
    tree = SettingsTree();
    const auto file = sorvi::io::OpenInputFile(file_);
    if (file == nullptr)
        return errno == ENOENT ? LoadResult::Loaded : LoadResult::Unreadable;
    const int fd = ::fileno(file.get());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
        return LoadResult::Unreadable;
    std::string content;
    content.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    bool ok = true;
    // One byte more than the size, to notice a file that grew meanwhile.
    while (done < content.size()) {
        const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (!ok || done > kMaxFileSize)
        return LoadResult::Unreadable;
    content.resize(done);
    tree = ParseSettings(content);
    if (text)
        *text = std::move(content);
    return LoadResult::Loaded;
}

SettingsStore::ReadResult SettingsStore::Read(std::string_view key, std::string_view name, SettingValue& out) const
{
    SettingsTree tree;
    if (Load(tree, nullptr) != LoadResult::Loaded)
        return ReadResult::Unreadable;
    const auto* value = tree.Find(key, name);
    if (!value)
        return ReadResult::Missing;
    out = *value;
    return ReadResult::Found;
}

bool SettingsStore::KeyExists(std::string_view key) const
{
    SettingsTree tree;
    return Load(tree, nullptr) == LoadResult::Loaded && tree.HasKey(key);
}

bool SettingsStore::Write(std::string_view key, std::string_view name, const SettingValue& value)
{
    return Change([&](SettingsTree& tree) { return tree.Set(key, name, value); });
}

bool SettingsStore::DeleteKey(std::string_view key)
{
    return Change([&](SettingsTree& tree) {
        tree.DeleteKey(key);
        return true;
    });
}

bool SettingsStore::ReadTree(SettingsTree& out) const
{
    return Load(out, nullptr) == LoadResult::Loaded;
}

bool SettingsStore::Change(const std::function<bool(SettingsTree&)>& change)
{
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    StoreLock lock(file_);
    if (!lock.Held())
        return false;
    SettingsTree tree;
    std::string old;
    if (Load(tree, &old) != LoadResult::Loaded)
        return false;
    if (!change(tree))
        return false;
    const std::string text = SerializeSettings(tree);
    if (text == old)
        return true;
    return io::WriteFileAtomically(file_, text);
}

} // namespace sorvi::platform
