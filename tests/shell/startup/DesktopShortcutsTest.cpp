/*
 * Tests how desktop entry files are found and how their contents are read. The fixture builds a
 * home folder, a desktop, a user applications folder and one system data folder inside a temporary
 * folder. It points a DesktopEnvironment at them, so EnumShortcutFiles only sees files the tests
 * create. The listing tests check which folders are searched and how links and duplicates are
 * handled. The other tests cover DesktopFolder and ParseUserDirsDesktop for the user-dirs desktop
 * setting, and AnalyzeShortCut, ExecProgram and FileUrlPath for an entry's target program and
 * working folder, including which failures clear the outputs and which leave them untouched.
 */
#include "shell/startup/DesktopShortcuts.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace sorvi::startup {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteWholeFile;

class DesktopShortcutsTest : public testing::Test {
protected:
    DesktopShortcutsTest()
    {
        environment_.home = home_;
        // The data folder list is colon-separated; its second item is a relative folder, and the
        // first test expects no entry from it.
        environment_.dataDirs = (folder_ / "system").native() + ":relative/ignored";
        fs::create_directories(desktop_);
        fs::create_directories(applications_);
        fs::create_directories(systemApplications_);
    }

    // Writes the file, creating its parent folders, with a minimal application entry by default,
    // and returns the path so tests can compare it with the listing.
    static fs::path Made(const fs::path& file, std::string_view text = "[Desktop Entry]\nType=Application\n")
    {
        fs::create_directories(file.parent_path());
        WriteWholeFile(file, text);
        return file;
    }

    // Enumerates into an empty list; tests that expect several paths sort both sides before
    // comparing.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> list;
        EnumShortcutFiles(environment_, list);
        return list;
    }

    TempFolder folder_{"sorvi-shortcuts"};
    fs::path home_ = folder_ / "home";
    fs::path desktop_ = home_ / "Desktop";
    fs::path applications_ = home_ / ".local" / "share" / "applications";
    fs::path systemApplications_ = folder_ / "system" / "applications";
    DesktopEnvironment environment_;
};

TEST_F(DesktopShortcutsTest, DesktopTopLevelAndApplicationFoldersWithSubFoldersAreListed)
{
    const auto onDesktop = Made(desktop_ / "top.desktop");
    // Desktop sub-folders are not searched, so this entry must be missing from the list.
    Made(desktop_ / "sub" / "hidden.desktop");
    Made(desktop_ / "notes.txt");
    // Application folders are searched through nested sub-folders, so this entry two levels down
    // is listed.
    const auto inMenu = Made(applications_ / "Office" / "Estimates" / "menu.desktop");
    const auto inSystem = Made(systemApplications_ / "system.desktop");
    fs::create_directories(applications_ / "folder.desktop"); // a folder, not an entry

    std::vector<std::string> list = Listed();
    std::sort(list.begin(), list.end());
    std::vector<std::string> expected{onDesktop.native(), inMenu.native(), inSystem.native()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list, expected);
}

TEST_F(DesktopShortcutsTest, LinkLoopsEndAndAnEntryInTwoListedFoldersAppearsOnce)
{
    const auto entry = Made(applications_ / "one.desktop");
    // The data home also named among the system folders, a link from a
    // sub-folder back up, and a loop of file links.
    environment_.dataDirs = (home_ / ".local" / "share").native() + ":" + environment_.dataDirs;
    // A folder link back to its own parent would make a plain walk recurse without end; the test
    // expects the walk to finish with the one real entry.
    fs::create_directory_symlink(applications_, applications_ / "loop");
    // a.desktop and b.desktop point at each other, so neither resolves to a file and neither is
    // listed.
    fs::create_symlink(applications_ / "b.desktop", applications_ / "a.desktop");
    fs::create_symlink(applications_ / "a.desktop", applications_ / "b.desktop");

    // The data home is both the user folder and the first system data folder, yet one.desktop is
    // listed once.
    EXPECT_EQ(Listed(), std::vector<std::string>{entry.native()});
    // Already listed paths are not added again.
    std::vector<std::string> list{entry.native()};
    // Enumeration appends to the caller's list, so a size of one shows the existing entry was
    // neither duplicated nor removed.
    EnumShortcutFiles(environment_, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(DesktopShortcutsTest, TheDesktopFolderComesFromUserDirs)
{
    const fs::path config = folder_ / "config";
    environment_.configHome = config.native();
    // The user-dirs file moves the desktop away from Desktop, so the entry left in the default
    // Desktop folder must be ignored.
    Made(config / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const auto entry = Made(home_ / "Schreibtisch" / "x.desktop");
    Made(desktop_ / "y.desktop");
    // $HOME in the value is replaced by the environment's home.
    EXPECT_EQ(DesktopFolder(environment_), home_ / "Schreibtisch");
    EXPECT_EQ(Listed(), std::vector<std::string>{entry.native()});

    // Each case gives a user-dirs text and the expected desktop for home /h, or nullopt. Accepted:
    // a quoted absolute value, or $HOME followed by a slash or the end, with a trailing carriage
    // return allowed and backslash escapes undone. Rejected: $HOMEWORK, a relative path, an
    // unquoted value, another key, and an unclosed quote.
    const struct {
        const char* text;
        std::optional<fs::path> desktop;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", fs::path("/h/Desktop")},
        {"XDG_DESKTOP_DIR=\"/srv/desk\"\r\n", fs::path("/srv/desk")},
        {"XDG_DESKTOP_DIR=\"$HOME\"", fs::path("/h")},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/x\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"desk\"", std::nullopt},
        {"XDG_DESKTOP_DIR=$HOME/Desktop", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", std::nullopt},
        {"XDG_DESKTOP_DIR=\"/a\\\"b\"", fs::path("/a\"b")},
        {"XDG_DESKTOP_DIR=\"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseUserDirsDesktop(c.text, "/h"), c.desktop) << c.text;
}

TEST_F(DesktopShortcutsTest, AnalyzeReadsTheTargetAndWorkingFolder)
{
    // The folder name holds a space, so each way of naming the program must decode it: quotes in
    // Exec and %20 in a file URL.
    const auto program = Made(folder_ / "old install" / "bin" / "sorvimax", "program");
    const struct {
        const char* name;
        std::string text;
    } entries[] = {
        {"app.desktop",
         "[Desktop Entry]\nName=Sorvimax\nType=Application\nExec=\"" + program.native() + "\" %f\nPath=/work/dir\n"},
        {"spaced.desktop", "[Desktop Entry]\n Type = Application\nExec = \"" + program.native() +
                               "\"\nPath=/work\\sdir\n[Desktop Action New]\nPath=/other\n"},
        {"link.desktop", "[Desktop Entry]\nType=Link\nURL=file://" + (folder_ / "old%20install").native() +
                             "/bin/sorvimax\nPath=/work/dir\n"},
    };
    // All three entries must give the same target: a quoted Exec with a field code, spaced keys
    // with a Path escaped as \s and a later action group whose Path must not count, and a Link
    // whose file URL names the program.
    for (const auto& e : entries) {
        const auto file = Made(folder_ / e.name, e.text);
        std::string target, working;
        EXPECT_TRUE(AnalyzeShortCut(file, target, working)) << e.name;
        EXPECT_EQ(target, program.native()) << e.name;
        EXPECT_EQ(working, std::string(e.name) == "spaced.desktop" ? "/work dir" : "/work/dir") << e.name;
    }
}

TEST_F(DesktopShortcutsTest, AnalyzeFailsWithEmptyOutputsWhenTheTargetIsNoFile)
{
    const auto program = Made(folder_ / "gone", "program");
    const auto entry =
        Made(desktop_ / "gone.desktop", "[Desktop Entry]\nType=Application\nExec=" + program.native() + "\nPath=/w\n");
    std::string target, working;
    // The entry succeeds first, which shows the later failure comes only from removing the target.
    ASSERT_TRUE(AnalyzeShortCut(entry, target, working));
    fs::remove(program);
    // When the target is gone, both outputs are cleared rather than left with the earlier values.
    EXPECT_FALSE(AnalyzeShortCut(entry, target, working));
    EXPECT_EQ(target, "");
    EXPECT_EQ(working, "");

    // Each text is an application or link entry whose target fails: a folder, a relative program
    // name, a non-file URL and an unclosed quote. The outputs are preset to non-empty values so
    // that the clearing can be seen.
    for (const std::string& text : {
             "[Desktop Entry]\nType=Application\nExec=" + folder_.Path().native() + "\n", // a folder
             std::string("[Desktop Entry]\nType=Application\nExec=sorvimax\n"),           // not absolute
             std::string("[Desktop Entry]\nType=Link\nURL=https://example.org/x\n"),      // no file URL
             "[Desktop Entry]\nType=Application\nExec=\"" + program.native() + "\n",      // open quote
         }) {
        target = "t";
        working = "w";
        EXPECT_FALSE(AnalyzeShortCut(Made(folder_ / "x.desktop", text), target, working)) << text;
        EXPECT_EQ(target, "") << text;
        EXPECT_EQ(working, "") << text;
    }
}

TEST_F(DesktopShortcutsTest, AnalyzeLeavesTheOutputsOfAFileThatIsNoEntry)
{
    const auto program = Made(folder_ / "program", "program");
    // None of these is an application or link entry: no Desktop Entry group, a different group
    // name, a Directory type, and an empty file.
    for (const std::string& text : {
             std::string("just some notes\nExec=") + program.native() + "\n",
             "[Desktop Action]\nType=Application\nExec=" + program.native() + "\n",
             "[Desktop Entry]\nType=Directory\nExec=" + program.native() + "\n",
             std::string(),
         }) {
        std::string target = "t", working = "w";
        EXPECT_FALSE(AnalyzeShortCut(Made(folder_ / "notes.desktop", text), target, working)) << text;
        // Unlike an entry with a bad target, these leave the outputs as they were.
        EXPECT_EQ(target, "t");
        EXPECT_EQ(working, "w");
    }
    std::string target = "t", working = "w";
    // A missing file and a folder also fail without touching the outputs.
    EXPECT_FALSE(AnalyzeShortCut(folder_ / "missing.desktop", target, working));
    EXPECT_FALSE(AnalyzeShortCut(folder_.Path(), target, working));
    EXPECT_EQ(target, "t");
    EXPECT_EQ(working, "w");
}

TEST(DesktopEntryText, ExecProgramAndFileUrls)
{
    // ExecProgram takes the first word of an Exec line. It skips leading spaces, and a quoted word
    // may hold spaces. Inside quotes, a backslash before a quote, a dollar or a backslash gives
    // that character, while before e the backslash stays. %% gives one percent. An unclosed quote
    // or an empty line gives an empty program.
    const struct {
        const char* exec;
        const char* program;
    } execs[] = {
        {"/opt/s/sorvimax %f", "/opt/s/sorvimax"},
        {"  \"/opt/my s/sorvimax\" --x", "/opt/my s/sorvimax"},
        {"\"/opt/a\\\"b\\$c\\\\d\\e\"", "/opt/a\"b$c\\d\\e"},
        {"/opt/100%%/run", "/opt/100%/run"},
        {"\"/opt/unclosed", ""},
        {"", ""},
    };
    for (const auto& e : execs)
        EXPECT_EQ(ExecProgram(e.exec), e.program) << e.exec;

    // The scheme is matched in any letter case, the host may be empty, localhost or absent, and
    // percent escapes are decoded. Another host, a bad or cut-off escape, an escaped or raw zero
    // byte, and a non-file scheme all give an empty path.
    const struct {
        std::string_view url;
        const char* path;
    } urls[] = {
        {"file:///opt/a%20b/x", "/opt/a b/x"},
        {"FILE://localhost/opt/x", "/opt/x"},
        {"file:/opt/x", "/opt/x"},
        {"file://server/opt/x", ""},
        {"file:///opt/%zz", ""},
        {"file:///opt/%00x", ""},
        {std::string_view("file:/\0", 7), ""}, // a raw zero byte ends no path either
        {std::string_view("file:///opt/a\0b", 15), ""},
        {"file:///opt/%4", ""},
        {"http://example.org/x", ""},
    };
    for (const auto& u : urls)
        EXPECT_EQ(FileUrlPath(u.url), u.path) << u.url;
}

} // namespace
} // namespace sorvi::startup
