#include "shell/startup/DataFolderDefaults.h"

#include "common/io/AtomicFile.h"
#include "common/io/FdLog.h"
#include "common/io/InputFile.h"
#include "common/messages/MessageBox.h"
#include "common/system/LastError.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace sorvi::startup {

namespace fs = std::filesystem;

namespace {

// Copies one default through a temporary file in the target's folder; 0, or
// the errno of the failure. The file is on disk when it has its name; the
// caller flushes the folder once after all copies. A name lost before that
// flush is a default missing, which the next start copies again.
int CopyDefault(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec)
        return ec.value();
    // The shipped files are the program's own: read whole, without a bound.
    errno = 0;
    const std::optional<std::string> bytes = io::ReadWholeFileBounded(source, std::numeric_limits<std::size_t>::max());
    if (!bytes)
        return errno != 0 ? errno : EIO;
    io::AtomicFile out(target, io::Durability::FileOnly);
    if (!out.Open() || !out.Write(*bytes) || !out.Commit())
        return out.Error() != 0 ? out.Error() : EIO;
    return 0;
}

// The warning names at most this many files; the rest are counted.
constexpr std::size_t kNamedFiles = 10;

} // namespace

std::filesystem::path ShippedDefaultsFolder(const std::filesystem::path& programFile)
{
    return programFile.parent_path() / "defaults";
}

DefaultsCopy FillDataFolder(const std::filesystem::path& defaults, const std::filesystem::path& dataFolder)
{
    DefaultsCopy result;
    std::vector<fs::path> copiedInto; // the folders to flush once at the end
    std::error_code ec;
    if (!fs::is_directory(defaults, ec))
        return result;
    for (auto it = fs::recursive_directory_iterator(defaults, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code entry;
        if (!it->is_regular_file(entry))
            continue;
        const fs::path relative = fs::relative(it->path(), defaults, entry);
        if (entry)
            continue;
        const fs::path target = dataFolder / relative;
        // A target that cannot even be looked up cannot be copied either.
        const bool present = fs::exists(fs::symlink_status(target, entry));
        if (entry && entry != std::errc::no_such_file_or_directory) {
            result.failed.push_back({relative, entry.value()});
            continue;
        }
        if (present)
            continue;
        if (const int error = CopyDefault(it->path(), target); error != 0) {
            result.failed.push_back({relative, error});
        } else {
            ++result.copied;
            if (std::find(copiedInto.begin(), copiedInto.end(), target.parent_path()) == copiedInto.end())
                copiedInto.push_back(target.parent_path());
        }
    }
    for (const fs::path& folder : copiedInto)
        io::FlushFolder(folder);
    return result;
}

std::string DefaultsNotCopiedText(const DefaultsCopy& copy, const std::filesystem::path& dataFolder)
{
    if (copy.failed.empty())
        return {};
    std::string text = "次の既定のファイルをデータフォルダ "_sj;
    text += io::PathForLog(dataFolder);
    text += " にコピーできませんでした."_sj;
    std::size_t named = 0;
    for (const DefaultNotCopied& failure : copy.failed) {
        if (named == kNamedFiles)
            break;
        text += "\n  ";
        text += io::PathForLog(failure.file);
        text += " (";
        text += SystemErrorText(failure.error);
        text += ")";
        ++named;
    }
    if (copy.failed.size() > named)
        text += "\n  ほか"_sj + std::to_string(copy.failed.size() - named) + "個"_sj;
    text += "\nディスクの空きと書き込みの許可を確かめてください.\n足りないファイルは次の起動でもう一度コピーします."_sj;
    return text;
}

void ReportDefaultsNotCopied(const DefaultsCopy& copy, const std::filesystem::path& dataFolder)
{
    const std::string text = DefaultsNotCopiedText(copy, dataFolder);
    if (!text.empty())
        MsgWarning(text.c_str(), "Sorvimax データフォルダの準備"_sj);
}

} // namespace sorvi::startup
