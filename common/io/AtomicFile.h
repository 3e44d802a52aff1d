#pragma once
// Writing a file so that the old one survives any failure: the bytes go to a
// temporary file in the same folder, which replaces the target by rename only
// after every write, the flush to disk and the close succeeded. The folder is
// flushed after the rename, so the new name survives a power loss too.
//
// The temporary file is named "." + the target's name + ".sorvi-" + six
// random letters or digits, and it is locked (flock) from its creation until
// the rename. A save that was killed leaves its temporary file unlocked; the
// next save of the same target removes such files.
//
// A target that is a symbolic link stays one: the save replaces the file at
// the end of the link chain (a relative link read from the link's folder; a
// link to a missing file creates that file), with its temporary file in that
// file's folder, as an editor saves through a link. A chain that loops is
// not written (ELOOP).
//
// A target that its user may not write (no write permission, or, for root,
// no write bit at all: a file marked read-only) is not replaced: Open fails
// with EACCES, although the rename alone would be allowed by the folder.
// The process's umask is only read, never changed: the temporary file is
// created with 0666 less the umask, or gets the target's permissions when the
// target exists.
#include "platform/UniqueFd.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace sorvi::io {

// How many bytes the temporary file's name has beyond the target's name: a
// target's name must stay that much below the file system's limit.
inline constexpr std::size_t kTempNameExtra = 14;

// How far a commit goes. Durable: the file and its folder are flushed to
// disk, and temporaries of killed saves are removed. FileOnly: as Durable,
// but the folder is left for the caller to flush once (FlushFolder) after
// it has written several files into it; until then a power loss can take
// back the new names, never a file's bytes. Scratch: for the throw-away
// files of a private folder of this process (preview pages), which need
// neither.
enum class Durability { Durable, FileOnly, Scratch };

// Flushes a folder's entries, so that the renames in it survive a power
// loss. Some file systems cannot flush a folder; the renames stand anyway.
void FlushFolder(const std::filesystem::path& folder);

class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target, Durability durability = Durability::Durable);
    ~AtomicFile(); // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False when it cannot be created or the
    // target may not be written.
    bool Open();
    // Appends bytes; false (and the file is doomed) when a write fails.
    bool Write(std::string_view bytes);
    bool Write(const void* data, std::size_t size);
    // Appends the pieces in order, many to a system call.
    bool Write(std::span<const std::string_view> pieces);
    // Flushes, closes and renames over the target. False leaves the target as it was.
    bool Commit();
    // Drops the temporary file; the target is untouched.
    void Discard();

    bool Failed() const { return failed_; }
    const std::filesystem::path& Target() const { return target_; }
    // errno of the first failure, 0 when none.
    int Error() const { return error_; }

private:
    bool Fail(int error);

    std::filesystem::path target_;
    std::filesystem::path file_; // the target with its links followed, set by Open
    Durability durability_;
    std::string tempPath_;
    platform::UniqueFd fd_;
    platform::UniqueFd lockFd_; // keeps the temporary file's lock from the close to the rename
    bool failed_ = false;
    int error_ = 0;
};

// Writes the whole content with AtomicFile. False leaves the target as it was.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view content,
                         Durability durability = Durability::Durable);

} // namespace sorvi::io
