/*
 * Copies or moves files into a folder without ever replacing a file there. CopyFilesTo walks the
 * paths from last to first and hands each one to CopyOne. CopyOne opens the source, picks the
 * first free name with FreeTarget and writes the bytes to a temporary file of that folder with
 * CopyToTemporary. NameWithoutReplacing then names the copy, and a name taken meanwhile makes
 * CopyOne try later numbers. A move deletes its source only after CopyOne reports the copy named.
 */
#include "explorer/core/CopyFilesTo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvi::explorer {

namespace {

// The highest number FreeTarget tries; a name whose (1) to (1000) are all taken leaves the file
// skipped.
constexpr int kMaxNumber = 1000;

// lstat rather than stat, so a symbolic link counts as an existing name even when what it points
// to is gone.
bool Exists(const std::filesystem::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The first free name from candidate `from` on: 0 is the name itself, n
// the n-th numbered name; nothing when all are taken.
std::optional<std::pair<std::filesystem::path, int>> FreeTarget(const std::filesystem::path& folder,
                                                                const std::string& name, int from)
{
    // Starting from 0 tries the plain name first; a retry after a taken name starts past the
    // number that failed, so the plain name is not tried again.
    for (int n = from; n <= kMaxNumber; ++n) {
        const std::filesystem::path candidate = folder / (n == 0 ? name : NumberedName(name, n));
        if (!Exists(candidate))
            return std::make_pair(candidate, n);
    }
    return std::nullopt;
}

bool WriteAll(int fd, const char* data, ssize_t size)
{
    // Loops because write may take fewer bytes than asked; EINTR retries, and 0 bytes written
    // counts as failure so the loop cannot spin forever.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The source's bytes, permissions and times in a new temporary file of the
// folder; its path, or nothing (and no file left) on failure.
std::optional<std::filesystem::path> CopyToTemporary(int in, const struct stat& st, const std::filesystem::path& folder)
{
    // mkostemp fills the X's in place, so temp then holds the real name; the file lies in the
    // target folder, so the later rename stays within one filesystem.
    std::string temp = (folder / ".sorvi-copy-XXXXXX").native();
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0)
        return std::nullopt;
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A count of 0 is end of file and a success; a negative count other than EINTR ends the
        // copy as a failure.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!WriteAll(out, buffer, got)) {
            ok = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // 07777 keeps the permission bits with setuid, setgid and sticky; the times are set after the
    // last write, which would otherwise change the modification time again.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::futimens(out, times) == 0;
    // close is evaluated first so the descriptor is closed even after an earlier step failed.
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return std::filesystem::path(temp);
}

// Gives the temporary file the target's name unless that name exists:
// 0 done, EEXIST taken, another errno on failure.
int NameWithoutReplacing(const std::filesystem::path& temp, const std::filesystem::path& target)
{
    // RENAME_NOREPLACE makes the check and the rename one step, giving EEXIST when the name
    // appeared meanwhile.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the no-replace rename is not available here; any other error is
    // returned as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A filesystem without the no-replace rename: a new link fails on a
    // name that exists.
    if (::link(temp.c_str(), target.c_str()) != 0)
        return errno;
    ::unlink(temp.c_str());
    return 0;
}

enum class CopyResult { Copied, Skipped, Failed };

CopyResult CopyOne(const std::filesystem::path& source, const std::filesystem::path& folder,
                   const BeforeNaming& beforeNaming)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return CopyResult::Failed;
    struct stat st {};
    // fstat on the open descriptor checks the very file that will be read; anything but a regular
    // file, folders among them, fails.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return CopyResult::Failed;
    }
    const std::string name = source.filename().native();
    auto target = FreeTarget(folder, name, 0);
    // Nothing free among the thousand numbered names skips the file without an error.
    if (!target || target->first.native() == source.native()) {
        ::close(in);
        return CopyResult::Skipped;
    }
    const std::optional<std::filesystem::path> temp = CopyToTemporary(in, st, folder);
    ::close(in);
    if (!temp)
        return CopyResult::Failed;
    // Each pass tells beforeNaming the name about to be given, then tries it; if (3) is taken
    // meanwhile, the search goes on from 4.
    for (;;) {
        if (beforeNaming)
            beforeNaming(target->first);
        const int result = NameWithoutReplacing(*temp, target->first);
        if (result == 0)
            return CopyResult::Copied;
        if (result == EEXIST)
            target = FreeTarget(folder, name, target->second + 1);
        // Any other error, or no free number left, removes the temporary file; running out of
        // names is a skip, every other error a failure.
        if (result != EEXIST || !target) {
            ::unlink(temp->c_str());
            return result == EEXIST ? CopyResult::Skipped : CopyResult::Failed;
        }
    }
}

} // namespace

bool SameFilesystem(const std::filesystem::path& source, const std::filesystem::path& targetFolder)
{
    struct stat a {};
    struct stat b {};
    // stat follows symbolic links, so the devices compared are those of the files they point to;
    // either stat failing gives false.
    return ::stat(source.c_str(), &a) == 0 && ::stat(targetFolder.c_str(), &b) == 0 && a.st_dev == b.st_dev;
}

std::string NumberedName(const std::string& fileName, int n)
{
    // Example: memo.txt has no "(", so the stem drops .txt and n=2 gives memo(2).txt; a(1).b is
    // cut at the "(" and gives a(2).b; in .cfg the dot is first, so the stem is empty and n=1
    // gives (1).cfg.
    const std::size_t dot = fileName.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    const std::size_t bracket = fileName.find('(');
    const std::string stem = bracket != std::string::npos ? fileName.substr(0, bracket)
                                                          : fileName.substr(0, fileName.size() - extension.size());
    return stem + "(" + std::to_string(n) + ")" + extension;
}

CopyOutcome CopyFilesTo(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& paths,
                        MoveRule rule, const SameFilesystemTest& same, const BeforeNaming& beforeNaming)
{
    CopyOutcome outcome;
    // Walked from the last path; failed paths collect in that reversed order and are turned back
    // into list order at the end.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        const std::filesystem::path& source = *it;
        // Asked before the copy: the copy makes the folder hold the file.
        const bool move =
            rule == MoveRule::Always || (rule == MoveRule::WithinFilesystem && same && same(source, folder));
        // With WithinFilesystem and an empty test, every file is copied, not moved.
        const CopyResult result = CopyOne(source, folder, beforeNaming);
        if (result == CopyResult::Failed) {
            outcome.failed.push_back(source);
            continue;
        }
        // A skipped file counts neither as handled nor as failed, and a skipped move keeps its
        // source.
        if (result == CopyResult::Skipped)
            continue;
        std::error_code ec;
        // A failed removal reports the path as failed although its copy stays in the folder.
        if (move && !std::filesystem::remove(source, ec)) {
            outcome.failed.push_back(source);
            continue;
        }
        ++outcome.handled;
    }
    std::reverse(outcome.failed.begin(), outcome.failed.end());
    return outcome;
}

} // namespace sorvi::explorer
