#include "common/io/PathNames.h"
#include "common/messages/MessageBox.h"
#include "common/system/BusyCursor.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <system_error>

std::filesystem::path AddBackslash(const std::filesystem::path& path)
{
    std::string text = path.native();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

std::filesystem::path ReplaceExtension(const std::filesystem::path& path, std::string_view ext)
{
    std::string text = path.native();
    const auto slash = text.rfind('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = text.rfind('.');
    if (dot != std::string::npos && dot >= nameStart)
        text.resize(dot);
    if (!ext.empty()) {
        text += '.';
        text += ext;
    }
    return text;
}

namespace {

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// The directory-search pattern of a name: '*' and '?' are wildcards, every
// other character stands for itself.
std::string SearchPattern(std::string_view name)
{
    std::string pattern;
    for (const char c : name) {
        if (c == '[')
            pattern += "[[]";
        else
            pattern += c;
    }
    return pattern;
}

// The entry of folder that name stands for, in its stored spelling; the name
// itself when several entries match; empty when none does.
std::string LookUp(const std::string& folder, const std::string& name)
{
    struct stat st {};
    const std::string exact = (folder.empty() ? std::string() : folder + (folder.back() == '/' ? "" : "/")) + name;
    if (!HasWildcard(name) && ::lstat(exact.c_str(), &st) == 0)
        return name;
    const std::string pattern = SearchPattern(name);
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(folder.empty() ? std::string(".") : folder), ec);
    std::string found;
    int matches = 0;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().native();
        if (::fnmatch(pattern.c_str(), entry.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0) {
            if (++matches > 1)
                return name;
            found = entry;
        }
    }
    return found;
}

} // namespace

void GetExactPathName(const std::filesystem::path& path, std::filesystem::path& result)
{
    // The file system tells letter case apart, so a folder is listed under its
    // stored spelling: the components are resolved from the first one down.
    // A component that matches nothing leaves the whole path as given, since
    // nothing below it can match either.
    const std::string& given = path.native();
    result = path;
    if (given.empty() || given.back() == '/')
        return;
    std::string resolved = given.front() == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < given.size()) {
        auto end = given.find('/', pos);
        if (end == std::string::npos)
            end = given.size();
        if (end > pos) {
            const std::string component = LookUp(resolved, given.substr(pos, end - pos));
            if (component.empty())
                return;
            if (!resolved.empty() && resolved.back() != '/')
                resolved += '/';
            resolved += component;
        }
        pos = end + 1;
    }
    result = resolved;
}

bool ReconnectNetworkDrive(const std::filesystem::path& path)
{
    // Looking a network or automounted folder up can take a while (it is
    // what mounts it): show the hourglass meanwhile.
    TSetCursor hourglass;
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool SaveNameFitsCp932(const std::filesystem::path& chosen)
{
    if (sorvi::sjis::PathToSjis(chosen.filename()))
        return true;
    WarningMessage(std::string("このファイル名では保存できません.\n"_sj) +
                       "ファイル名に見積書のタイトルに使えない文字(絵文字など)が含まれています.\n"_sj +
                       "別のファイル名を指定してください."_sj,
                   "保存するファイルの指定"_sj);
    return false;
}
