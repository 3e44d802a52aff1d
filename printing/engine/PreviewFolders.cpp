#include "printing/engine/PreviewFolders.h"

#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace sorvi::printing {

namespace fs = std::filesystem;

namespace {

// An owner file holds one short line; /proc/<pid>/stat a few hundred bytes.
constexpr std::size_t kMaxOwnerFileBytes = 256;
constexpr std::size_t kMaxProcStatBytes = 4096;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> SplitAtBlanks(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

template <typename Number>
std::optional<Number> WholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A field of the owner file: one word, or empty when there is none.
std::string OwnerField(std::string_view text)
{
    const std::vector<std::string_view> words = SplitAtBlanks(text);
    return words.size() == 1 ? std::string(words[0]) : std::string();
}

std::string ProcStatPath(long pid)
{
    return "/proc/" + std::to_string(pid) + "/stat";
}

// Field 22 of a /proc/<pid>/stat line. The second field, the program's name
// in parentheses, may itself hold blanks and parentheses: the fields are
// counted from the last ')'.
std::optional<std::uint64_t> StartTimeInStat(std::string_view stat)
{
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::vector<std::string_view> fields = SplitAtBlanks(stat.substr(close + 1));
    constexpr std::size_t kStartTime = 22 - 3; // the first field after the name is field 3
    if (fields.size() <= kStartTime)
        return std::nullopt;
    return WholeNumber<std::uint64_t>(fields[kStartTime]);
}

enum class OwnerState { Running, Gone, Unknown };

// Whether the process that wrote an owner file still runs. Its id is looked
// up only among the processes it could be one of, those of this boot in
// this process-id namespace; else it cannot be told.
OwnerState StateOfOwner(const PreviewOwner& owner, const PreviewOwner& self)
{
    if (self.boot.empty() || self.pidNamespace.empty() || owner.boot != self.boot ||
        owner.pidNamespace != self.pidNamespace)
        return OwnerState::Unknown;
    errno = 0;
    const std::optional<std::string> stat = io::ReadWholeFileBounded(ProcStatPath(owner.pid), kMaxProcStatBytes);
    if (!stat) {
        // No such process (ESRCH: it ended while being read). Any other
        // failure says nothing: the process is taken to run.
        return errno == ENOENT || errno == ESRCH ? OwnerState::Gone : OwnerState::Running;
    }
    const std::optional<std::uint64_t> start = StartTimeInStat(*stat);
    if (!start || !owner.startTime)
        return OwnerState::Running;
    // Another start time: the id has been given to a later process.
    return *start == *owner.startTime ? OwnerState::Running : OwnerState::Gone;
}

bool PreviewFolderIsStale(const fs::path& folder, std::time_t changed, const PreviewOwner& self, std::time_t now)
{
    const std::optional<std::string> text = io::ReadWholeFileBounded(folder / kPreviewOwnerFile, kMaxOwnerFileBytes);
    if (const std::optional<PreviewOwner> owner = text ? ParsePreviewOwner(*text) : std::nullopt) {
        switch (StateOfOwner(*owner, self)) {
        case OwnerState::Running: return false;
        case OwnerState::Gone: return true;
        case OwnerState::Unknown: break;
        }
    }
    const auto age = std::chrono::seconds(now - changed);
    return age >= kUnownedPreviewFolderAge;
}

} // namespace

PreviewOwner CurrentPreviewOwner()
{
    PreviewOwner self;
    self.pid = static_cast<long>(::getpid());
    self.startTime = ProcessStartTime(self.pid);
    if (const std::optional<std::string> boot = io::ReadWholeFileBounded("/proc/sys/kernel/random/boot_id", 128))
        self.boot = OwnerField(*boot);
    char link[128];
    const ssize_t length = ::readlink("/proc/self/ns/pid", link, sizeof link);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof link)
        self.pidNamespace = OwnerField(std::string_view(link, static_cast<std::size_t>(length)));
    return self;
}

std::string FormatPreviewOwner(const PreviewOwner& owner)
{
    const auto field = [](const std::string& value) { return value.empty() ? std::string("-") : value; };
    return std::to_string(owner.pid) + " " + (owner.startTime ? std::to_string(*owner.startTime) : "-") + " " +
           field(owner.boot) + " " + field(owner.pidNamespace) + "\n";
}

std::optional<PreviewOwner> ParsePreviewOwner(std::string_view text)
{
    const std::vector<std::string_view> fields = SplitAtBlanks(text);
    if (fields.size() != 4)
        return std::nullopt;
    PreviewOwner owner;
    const std::optional<long> pid = WholeNumber<long>(fields[0]);
    if (!pid || *pid <= 0)
        return std::nullopt;
    owner.pid = *pid;
    if (fields[1] != "-") {
        owner.startTime = WholeNumber<std::uint64_t>(fields[1]);
        if (!owner.startTime)
            return std::nullopt;
    }
    if (fields[2] != "-")
        owner.boot = std::string(fields[2]);
    if (fields[3] != "-")
        owner.pidNamespace = std::string(fields[3]);
    return owner;
}

std::optional<std::uint64_t> ProcessStartTime(long pid)
{
    const std::optional<std::string> stat = io::ReadWholeFileBounded(ProcStatPath(pid), kMaxProcStatBytes);
    return stat ? StartTimeInStat(*stat) : std::nullopt;
}

bool IsPreviewFolderName(std::string_view name)
{
    constexpr std::size_t kRandomPart = 6;
    if (!name.starts_with(kPreviewFolderPrefix) || name.size() != kPreviewFolderPrefix.size() + kRandomPart)
        return false;
    for (const char c : name.substr(kPreviewFolderPrefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

fs::path PreviewTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return (tmp != nullptr && *tmp != '\0') ? fs::path(tmp) : fs::path("/tmp");
}

fs::path MakePreviewFolder(const fs::path& tempFolder)
{
    std::string pattern = (tempFolder / kPreviewFolderPrefix).native() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    fs::path folder(std::move(pattern));
    // Without its owner file the folder could only be told stale by its age:
    // a folder that cannot have one is not used.
    if (!io::WriteFileAtomically(folder / kPreviewOwnerFile, FormatPreviewOwner(CurrentPreviewOwner()),
                                 io::Durability::Scratch)) {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return {};
    }
    return folder;
}

int SweepStalePreviewFolders(const fs::path& tempFolder)
{
    // The names first: the folder is not changed while it is read.
    std::vector<fs::path> candidates;
    std::error_code ec;
    for (fs::directory_iterator it(tempFolder, ec), end; !ec && it != end; it.increment(ec))
        if (IsPreviewFolderName(it->path().filename().native()))
            candidates.push_back(it->path());
    if (candidates.empty())
        return 0;
    const PreviewOwner self = CurrentPreviewOwner();
    const uid_t user = ::geteuid();
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    for (const fs::path& folder : candidates) {
        // The entry itself: a link named like a preview folder is none and is
        // not followed, and the temporary folder is shared with other users.
        struct stat entry {};
        if (::lstat(folder.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode) || entry.st_uid != user)
            continue;
        if (!PreviewFolderIsStale(folder, entry.st_mtime, self, now))
            continue;
        std::error_code removeError;
        fs::remove_all(folder, removeError);
        if (!removeError)
            ++removed;
    }
    return removed;
}

} // namespace sorvi::printing
