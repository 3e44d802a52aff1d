/*
 * Finds the user's freedesktop desktop entries and tells what each one starts. ShortcutFolders
 * turns a DesktopEnvironment into an ordered list of folders: the desktop through user-dirs.dirs,
 * then the data home and the data dirs. EnumShortcutFiles walks those folders and lists each entry
 * once. AnalyzeShortCut reads one entry under a size bound, takes its [Desktop Entry] group
 * through ParseDesktopEntry and resolves the target with ExecProgram or FileUrlPath. Malformed
 * input gives an empty or absent result rather than a guess.
 */
#include "shell/startup/DesktopShortcuts.h"

#include "common/io/InputFile.h"
#include "common/text/CaseFold.h"
#include "common/text/NumberParse.h"

#include <cstdlib>
#include <set>
#include <system_error>

namespace sorvi::startup {

namespace fs = std::filesystem;

namespace {

std::string EnvText(const char* name)
{
    // An unset variable and one that is set but empty both give the empty text, which callers
    // treat as unset.
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // Only the end loses '\r', so a CR LF line comes out clean; a CR at the start of a line stays.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Calls line(text) for each line of text (LF or CR LF ends).
template <typename F>
void ForEachLine(std::string_view text, F&& line)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On the last piece find gives npos, substr takes the rest and the loop stops. A trailing
        // newline leaves the text empty, so no empty last line is passed on.
        line(Trim(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

// The escapes of a string value: \s \n \t \r \\; any other backslash stays.
std::string UnescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[i + 1];
            // Example: "a\sb" gives "a b". "a\qb" keeps both the backslash and the q. A backslash
            // at the very end stays as it is.
            const char plain = next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
            if (next == 's' || next == 'n' || next == 't' || next == 'r' || next == '\\') {
                out += plain;
                ++i;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// A folder from an XDG variable: only absolute paths count.
std::optional<fs::path> AbsoluteOrNone(std::string_view text)
{
    // An empty (unset) or relative value gives none, so the caller falls back to its default.
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    return fs::path(std::string(text));
}

fs::path ConfigHome(const DesktopEnvironment& environment)
{
    // Example: a relative configHome such as "config" is ignored and home/.config is used.
    return AbsoluteOrNone(environment.configHome).value_or(environment.home / ".config");
}

void WalkFolder(const ShortcutFolder& folder, std::set<std::string>& known, std::vector<std::string>& list)
{
    const auto take = [&](const fs::directory_entry& entry) {
        std::error_code ec;
        // The extension is tested first, so other files need no status call. is_regular_file
        // follows links, so a link to a regular .desktop file counts. A failing status counts as
        // not regular.
        if (entry.path().extension() != ".desktop" || !entry.is_regular_file(ec))
            return;
        // known holds every path listed so far, across all folders and the caller's own, so a file
        // that is reached twice is appended once.
        if (known.insert(entry.path().native()).second)
            list.push_back(entry.path().native());
    };
    std::error_code ec;
    // When a folder cannot be opened, ec is set and the loop never runs. An error part-way through
    // ends this folder's walk and keeps what was taken.
    if (folder.recursive) {
        // Links to folders are not followed (the default), so a loop of links
        // ends the walk like any other entry.
        fs::recursive_directory_iterator it(folder.path, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            take(*it);
    } else {
        fs::directory_iterator it(folder.path, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec))
            take(*it);
    }
}

} // namespace

DesktopEnvironment DesktopEnvironment::FromProcess()
{
    DesktopEnvironment environment;
    environment.home = EnvText("HOME");
    environment.configHome = EnvText("XDG_CONFIG_HOME");
    environment.dataHome = EnvText("XDG_DATA_HOME");
    environment.dataDirs = EnvText("XDG_DATA_DIRS");
    return environment;
}

std::optional<fs::path> ParseUserDirsDesktop(std::string_view text, const fs::path& home)
{
    std::optional<fs::path> found;
    ForEachLine(text, [&](std::string_view line) {
        constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
        // Once a value is found, later lines are ignored. A line of another form leaves found
        // unset, so a later XDG_DESKTOP_DIR line may still count.
        if (found || line.substr(0, kKey.size()) != kKey)
            return;
        std::string_view value = line.substr(kKey.size());
        // The value must be one whole double-quoted string; any text after the closing quote makes
        // the line count as another form.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return;
        value = value.substr(1, value.size() - 2);
        std::string path;
        // A backslash makes the next character literal. An unescaped quote inside the value drops
        // the whole line.
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            else if (value[i] == '"')
                return;
            path += value[i];
        }
        constexpr std::string_view kHome = "$HOME";
        // Example: home "/home/u" with "$HOME/Desk" gives "/home/u/Desk". "$HOMEX" is not the home
        // and, being relative, gives nothing.
        if (std::string_view(path).substr(0, kHome.size()) == kHome &&
            (path.size() == kHome.size() || path[kHome.size()] == '/'))
            found = fs::path(home.native() + path.substr(kHome.size()));
        else if (!path.empty() && path.front() == '/')
            found = fs::path(path);
    });
    return found;
}

fs::path DesktopFolder(const DesktopEnvironment& environment)
{
    // A user-dirs.dirs that is missing, unreadable or over the bound falls through to ~/Desktop,
    // the same as one without a usable line.
    const auto text = io::ReadWholeFileBounded(ConfigHome(environment) / "user-dirs.dirs", kMaxDesktopEntrySize);
    if (text) {
        if (auto folder = ParseUserDirsDesktop(*text, environment.home))
            return *folder;
    }
    return environment.home / "Desktop";
}

std::vector<ShortcutFolder> ShortcutFolders(const DesktopEnvironment& environment)
{
    std::vector<ShortcutFolder> folders;
    // Without an absolute home only the folders named absolutely are known:
    // a relative one would be taken from the working folder.
    const bool haveHome = environment.home.is_absolute();
    if (haveHome)
        folders.push_back({DesktopFolder(environment), false});
    if (auto dataHome = AbsoluteOrNone(environment.dataHome))
        folders.push_back({*dataHome / "applications", true});
    else if (haveHome)
        folders.push_back({environment.home / ".local" / "share" / "applications", true});
    // Only an empty XDG_DATA_DIRS uses the default list; a set value replaces it entirely.
    const std::string dataDirs =
        environment.dataDirs.empty() ? std::string("/usr/local/share/:/usr/share/") : environment.dataDirs;
    std::string_view rest = dataDirs;
    while (true) {
        const std::size_t colon = rest.find(':');
        // Each colon-separated piece is tried, and empty or relative pieces are skipped:
        // "/a::b:/c" gives /a/applications and /c/applications.
        if (auto folder = AbsoluteOrNone(rest.substr(0, colon)))
            folders.push_back({*folder / "applications", true});
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

void EnumShortcutFiles(const DesktopEnvironment& environment, std::vector<std::string>& list)
{
    // Seeding known with the caller's list keeps the paths already there from being appended
    // again.
    std::set<std::string> known(list.begin(), list.end());
    try {
        for (const ShortcutFolder& folder : ShortcutFolders(environment))
            WalkFolder({folder.path.lexically_normal(), folder.recursive}, known, list);
    } catch (const std::exception&) {
        // Out of memory while listing: the list keeps what was found.
    }
}

std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text)
{
    DesktopEntry entry;
    bool seen = false;
    bool inGroup = false;
    bool haveType = false, haveExec = false, haveUrl = false, havePath = false;
    ForEachLine(text, [&](std::string_view line) {
        // Blank lines and comment lines are skipped in every group.
        if (line.empty() || line.front() == '#')
            return;
        if (line.front() == '[') {
            // Only the first group of this name counts.
            inGroup = !seen && line == "[Desktop Entry]";
            seen = seen || inGroup;
            return;
        }
        const std::size_t equals = line.find('=');
        // Lines outside the group, and lines without '=', are ignored.
        if (!inGroup || equals == std::string_view::npos)
            return;
        // Keys are compared whole, so "Exec[de]" never matches "Exec"; this is how localised keys
        // are left out.
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        // Each field comes from the first line with its key only; its have flag skips the lines
        // that repeat the key.
        const auto set = [&](std::string_view name, bool& have, std::string& field) {
            if (key == name && !have) {
                have = true;
                field = UnescapeValue(value);
            }
        };
        set("Type", haveType, entry.type);
        set("Exec", haveExec, entry.exec);
        set("URL", haveUrl, entry.url);
        set("Path", havePath, entry.path);
    });
    // A group that is present but holds none of the four keys still gives an entry, with every
    // field empty.
    if (!seen)
        return std::nullopt;
    return entry;
}

std::string ExecProgram(std::string_view exec)
{
    std::size_t i = 0;
    while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t'))
        ++i;
    std::string word;
    if (i < exec.size() && exec[i] == '"') {
        bool closed = false;
        for (++i; i < exec.size(); ++i) {
            const char c = exec[i];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\' && i + 1 < exec.size() &&
                (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' || exec[i + 1] == '\\'))
                ++i;
            word += exec[i];
        }
        // An unclosed quote leaves no usable word, so the result is empty.
        if (!closed)
            return {};
    } else {
        // An unquoted word ends at the first space or tab: "/usr/bin/x --a" gives /usr/bin/x.
        for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i)
            word += exec[i];
    }
    // "%%" stands for a percent sign.
    std::string program;
    for (std::size_t k = 0; k < word.size(); ++k) {
        program += word[k];
        // Example: "run%%x" gives "run%x", while a single '%' is kept as it is.
        if (word[k] == '%' && k + 1 < word.size() && word[k + 1] == '%')
            ++k;
    }
    return program;
}

std::string FileUrlPath(std::string_view url)
{
    // The scheme is matched without regard to letter case, so "FILE:" counts as well.
    if (!text::StartsWithNoCase(url, "file:"))
        return {};
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        if (text::StartsWithNoCase(rest, "localhost/"))
            rest.remove_prefix(9);
    }
    // No path holds a zero byte, written raw or as "%00": the part after it
    // would be lost when the path reaches the system.
    if (rest.empty() || rest.front() != '/' || rest.find('\0') != std::string_view::npos)
        return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Each '%' needs two hex digits after it. Example: "%2F" gives '/', while a short or bad
        // escape such as "%4" at the end gives an empty result.
        const int high = i + 2 < rest.size() ? text::HexDigitValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? text::HexDigitValue(rest[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return {};
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

bool AnalyzeShortCut(const fs::path& file, std::string& target, std::string& workingDirectory)
{
    try {
        // A file that cannot be read or is over the bound returns false and leaves the outputs
        // untouched.
        const auto text = io::ReadWholeFileBounded(file, kMaxDesktopEntrySize);
        if (!text)
            return false;
        const auto entry = ParseDesktopEntry(*text);
        if (!entry || (entry->type != "Application" && entry->type != "Link"))
            return false;
        // A Link's target comes from its URL, and an Application's target from the program of its
        // Exec.
        const std::string path = entry->type == "Link" ? FileUrlPath(entry->url) : ExecProgram(entry->exec);
        std::error_code ec;
        // Only an absolute path that names an existing regular file is a target; is_regular_file
        // follows links.
        if (path.empty() || path.front() != '/' || !fs::is_regular_file(path, ec)) {
            target.clear();
            workingDirectory.clear();
            return false;
        }
        target = path;
        // The working folder is the Path value as written, so it may be empty or relative.
        workingDirectory = entry->path;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace sorvi::startup
