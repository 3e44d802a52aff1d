/*
 * Works out from the stored program path whether this is a first run or a re-registration. A first
 * run sets the screen settings from the screen width. Registration writes the desktop entry and
 * MIME info for the two file types, and only then records the program's path. RegisterFileTypes
 * returns the cache-update tools for the caller to run.
 */
#include "shell/startup/FileTypes.h"

#include "common/io/AtomicFile.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/SettingsStore.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <system_error>

namespace sorvi::startup {

namespace {

platform::SettingsStore Store()
{
    return platform::SettingsStore(platform::DefaultSettingsFile());
}

// A desktop entry's Exec argument: in double quotes, '%' doubled (it starts
// field codes), and the characters special inside the quotes escaped with a
// backslash, which the file's string escaping doubles once more.
std::string QuotedExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        // A backslash becomes four: one for the Exec quoting, doubled by the file's string escape.
        // '"', '`' and '$' get an escaped backslash before them. Example: a$b becomes "a\\$b".
        if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// Texts made for the desktop are UTF-8; the program's own texts are CP932.
std::string Utf8(const char* cp932)
{
    return sjis::ToUtf8(cp932).text;
}

} // namespace

FileTypeState ReadFileTypeState(const std::filesystem::path& programPath)
{
    platform::SettingValue value;
    FileTypeState state;
    // A missing value, a failed read or a value that is not a string keep both flags true, so a
    // first run is assumed and registration is repeated.
    if (Store().Read(kFileTypeKey, kRegisteredProgramPath, value) == platform::SettingsStore::ReadResult::Found &&
        value.kind == platform::SettingValue::Kind::String) {
        // An empty stored path marks a first run; any path other than this program's calls for
        // re-registration.
        state.firstRun = value.bytes.empty();
        state.reregister = value.bytes != programPath.native();
    }
    return state;
}

ScreenSettings FirstRunScreenSettings(int screenWidth)
{
    // Example: a width of 1280 or more gives font 9 and 30 rows. Exactly 1024 fails the first band
    // test and gives 7 and 25. A width of 640 or less gives 6 and 20.
    if (screenWidth >= 1280)
        return {9, 30};
    if (screenWidth > 1024)
        return {8, 25};
    if (screenWidth > 800)
        return {7, 25};
    if (screenWidth > 640)
        return {6, 23};
    return {6, 20};
}

void ApplyFirstRunScreenSettings(int screenWidth)
{
    const ScreenSettings screen = FirstRunScreenSettings(screenWidth);
    // The current record is read, changed in two fields and saved whole, so its other settings are
    // kept.
    INFORM record = settings::CurrentInform();
    record.fontSize = screen.fontSize;
    record.screenRows = screen.screenRows;
    settings::SaveInform(record);
}

std::string DesktopEntryText(const std::filesystem::path& programPath)
{
    // The program path is quoted so that spaces and special characters survive, and %f lets the
    // desktop pass a single file.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Sorvimax\n"
           "Comment=" +
           Utf8("建築積算見積"_sj) +
           "\n"
           "Exec=" +
           QuotedExecArgument(programPath.native()) +
           " %f\n"
           "Terminal=false\n"
           "Categories=Office;\n"
           "MimeType=" +
           kEstimateMimeType + ";" + kItemMasterMimeType + ";\n";
}

std::string MimeInfoText()
{
    struct Type {
        const char* mime;
        const char* comment;
        const char* glob;
    } const types[] = {
        {kEstimateMimeType, "Sorvi見積書ﾌｧｲﾙ"_sj, "*.qzDat"},
        {kItemMasterMimeType, "Sorvi項目ﾏｽﾀｰﾌｧｲﾙ"_sj, "*.qzItm"},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const Type& t : types) {
        xml += std::string("  <mime-type type=\"") + t.mime + "\">\n";
        xml += "    <comment>" + Utf8(t.comment) + "</comment>\n";
        xml += std::string("    <glob pattern=\"") + t.glob + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    return xml + "</mime-info>\n";
}

std::vector<ToolRun> RegisterFileTypes(const std::filesystem::path& programPath, const std::filesystem::path& dataHome)
{
    const auto applications = dataHome / "applications";
    const auto mime = dataHome / "mime";
    std::error_code ec;
    // Errors in making the folders are ignored here; a missing folder shows up as a failed write
    // below.
    std::filesystem::create_directories(applications, ec);
    std::filesystem::create_directories(mime / "packages", ec);
    // The path is recorded only when both files were written. Otherwise the old setting stays, and
    // the next start registers again.
    if (!io::WriteFileAtomically(applications / "sorvimax.desktop", DesktopEntryText(programPath)) ||
        !io::WriteFileAtomically(mime / "packages" / "sorvimax.xml", MimeInfoText()))
        return {};
    Store().Write(kFileTypeKey, kRegisteredProgramPath, platform::SettingValue::String(programPath.native()));
    // Each folder reaches its tool as a single argument, so no shell parses the paths.
    return {{"update-mime-database", {mime.native()}}, {"update-desktop-database", {applications.native()}}};
}

} // namespace sorvi::startup
