/*
 * Tests the startup maintenance that takes over an older installation. It covers moving an old
 * folder's files into the program folder, deciding which folders may be taken over, deleting a
 * leftover update download, rewriting settings that name the old folder, moving older settings,
 * removing shortcuts into the old folder, and the command that resets all settings. The fixture
 * builds on the shared startup test and points a MaintenanceEnvironment at a temporary desktop,
 * the program data folder and an old settings file. The old installation sits in old_, and the
 * last tests drive the same steps through a startup session and its command line.
 */
#include "shell/startup/Maintenance.h"
#include "shell/startup/Update.h"

#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/FileWriteFailure.h"
#include "common/settings/Registry.h"
#include "common/settings/SettingsStore.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace sorvi::startup {
namespace {

namespace fs = std::filesystem;
using platform::MessageAnswer;
using platform::SettingsStore;
using platform::SettingValue;
using test::ReadWholeFile;
using test::WriteWholeFile;

// The key under which the program keeps its own settings; tests read it from the default settings
// file to see what moved.
constexpr const char* kProgramKey = "HKEY_CURRENT_USER\\Software\\Ranvik\\Sorvimax\\3.0";

class MaintenanceTest : public test::StartupTest {
protected:
    MaintenanceTest()
    {
        environment_.desktop = desktop_;
        environment_.programFolder = dataFolder_;
        environment_.oldSettingsFile = OldSettingsFile(configHome_);
    }

    // Writes the file and sets its modification time ageSeconds into the past, so a test can make
    // the old copy newer or older than the program's copy.
    static fs::path Made(const fs::path& file, std::string_view text, int ageSeconds = 0)
    {
        fs::create_directories(file.parent_path());
        WriteWholeFile(file, text);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
        return file;
    }

    // Opens the default settings file afresh, so each read sees what the code under test wrote.
    static SettingsStore Store() { return SettingsStore(platform::DefaultSettingsFile()); }

    MaintenanceEnvironment environment_;
    fs::path old_ = root_ / "old" / "Sorvi";
};

TEST_F(MaintenanceTest, NewerFilesReplaceOlderOnesAndTheOldFolderIsEmptiedAndRemoved)
{
    // a.txt in the old folder is newer and replaces the program's copy. b.txt there is older, so
    // the program's copy stays. Sub-folders move too.
    Made(old_ / "a.txt", "old a, newer", 10);
    Made(dataFolder_ / "a.txt", "program a", 100);
    Made(old_ / "b.txt", "old b, older", 100);
    Made(dataFolder_ / "b.txt", "program b", 10);
    Made(old_ / "sub" / "c.txt", "old c");

    EXPECT_EQ(MigrateOldSettings(old_.native(), environment_), 1);
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "a.txt"), "old a, newer");
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "b.txt"), "program b");
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "sub" / "c.txt"), "old c");
    // Once all its files have moved or been dropped, the old folder is removed, but its parent is
    // kept.
    EXPECT_FALSE(fs::exists(old_));
    EXPECT_TRUE(fs::exists(old_.parent_path()));
}

TEST_F(MaintenanceTest, AFailedCopyKeepsItsSource)
{
    Made(old_ / "data" / "big.txt", std::string(4096, 'x'));
    Made(dataFolder_ / "data" / "keep.txt", "program");
    // The target folder is made read-only, and for a root user the file writes are also made to
    // fail, so copying big.txt cannot succeed.
    fs::permissions(dataFolder_ / "data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        // A read-only folder does not stop root: the writes fail as well.
        test::FileWriteFailure failure;
        ASSERT_TRUE(failure.Installed());
        MigrateOldSettings(old_.native(), environment_);
    }
    fs::permissions(dataFolder_ / "data", fs::perms::owner_all, fs::perm_options::add);
    // The source stays whole, and no partial copy is left beside the kept file.
    EXPECT_EQ(ReadWholeFile(old_ / "data" / "big.txt"), std::string(4096, 'x'));
    EXPECT_FALSE(fs::exists(dataFolder_ / "data" / "big.txt"));
    std::vector<std::string> files;
    FindFilesRecursive(files, dataFolder_ / "data", "");
    EXPECT_EQ(files, std::vector<std::string>{(dataFolder_ / "data" / "keep.txt").native()});
}

TEST_F(MaintenanceTest, NoFileMovesOutOfARootTheHomeOrAFolderAroundTheProgramFolder)
{
    // A folder may be taken over only if it is absolute and is not a root in any spelling, the
    // home folder with or without a trailing slash, the program folder, its parent, or a folder
    // inside it.
    const struct {
        fs::path folder;
        bool mayTakeOver;
    } cases[] = {
        {"/", false},
        {"//", false},
        {"/usr/..", false},
        {"relative/folder", false},
        {desktop_.home, false},
        {desktop_.home / "", false},
        {dataFolder_, false},
        {dataFolder_.parent_path(), false},
        {dataFolder_ / "sub", false},
        {old_, true},
        {root_ / "data-old", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayTakeOverFolder(c.folder, environment_), c.mayTakeOver) << c.folder;

    // Taking over the home folder: its files stay, the update file is still
    // cleared and the older settings still move.
    const auto file = Made(desktop_.home / "notes.txt", "mine");
    // The program has no settings yet; the older ones name the update file.
    const auto update = Made(update::DownloadFolder(dataFolder_) / "Ab12Cd" / "setup.bin", "update");
    SettingsStore old(environment_.oldSettingsFile);
    old.Write(kOldSettingsKey, "Old", SettingValue::String("v"));
    old.Write(kOldSettingsKey, "UpdateFile", SettingValue::String(update.native()));
    // Home cannot be taken over, so notes.txt stays. The other steps still run: the download named
    // by UpdateFile is deleted with its emptied folder, the setting is cleared, and the older
    // settings are copied in because the program had none.
    MigrateOldSettings(desktop_.home.native(), environment_);
    EXPECT_EQ(ReadWholeFile(file), "mine");
    EXPECT_FALSE(fs::exists(dataFolder_ / "notes.txt"));
    EXPECT_FALSE(fs::exists(update));
    EXPECT_FALSE(fs::exists(update.parent_path()));
    EXPECT_EQ(RegReadString("UpdateFile"), "");
    EXPECT_EQ(RegReadString("Old"), "v");
}

TEST_F(MaintenanceTest, OnlyAnUpdateFileInTheDownloadFolderIsDeleted)
{
    const fs::path downloads = update::DownloadFolder(dataFolder_);
    const fs::path rates = Made(dataFolder_ / "Bugakari.txt", "user's rates");
    const fs::path notes = Made(desktop_.home / "notes.txt", "mine");
    fs::create_directories(downloads / "Ab12Cd");
    fs::create_directory_symlink(dataFolder_, downloads / "linked");
    fs::create_symlink(rates, downloads / "Ab12Cd" / "rates-link");
    // Each case sets UpdateFile and says whether the named file is deleted. Only a regular file
    // inside the download folder goes. A path outside it, one that leaves it through .. or a
    // folder link, a file link inside it, and a relative name are all kept. In every case the
    // setting is cleared.
    const struct {
        std::string setting;
        fs::path file; // the file the setting names
        bool deleted;
    } cases[] = {
        {rates.native(), rates, false},
        {notes.native(), notes, false},
        {(downloads / ".." / "Bugakari.txt").native(), rates, false},
        {(downloads / "linked" / "Bugakari.txt").native(), rates, false},
        {(downloads / "Ab12Cd" / "rates-link").native(), downloads / "Ab12Cd" / "rates-link", false},
        {"Bugakari.txt", rates, false},
        {(downloads / "Ab12Cd" / "setup.bin").native(), downloads / "Ab12Cd" / "setup.bin", true},
        {(downloads / "setup.bin").native(), downloads / "setup.bin", true},
    };
    // The relative case resolves against the working folder, which is set to the program folder so
    // that Bugakari.txt would be found there; it is restored afterwards.
    const fs::path cwd = fs::current_path();
    fs::current_path(dataFolder_);
    for (const auto& c : cases) {
        if (c.deleted)
            Made(c.file, "update");
        RegWriteString("UpdateFile", c.setting);
        MigrateOldSettings("", environment_);
        // symlink_status checks the link itself, so a kept link counts as present without being
        // followed.
        EXPECT_EQ(fs::exists(fs::symlink_status(c.file)), !c.deleted) << c.setting;
        EXPECT_EQ(RegReadString("UpdateFile"), "") << c.setting;
    }
    fs::current_path(cwd);
    EXPECT_EQ(ReadWholeFile(rates), "user's rates");
    EXPECT_EQ(ReadWholeFile(notes), "mine");
    // The folder of the download went with it once empty; the others stay.
    EXPECT_TRUE(fs::is_directory(downloads / "Ab12Cd"));
    // Removing the link leaves a folder holding only the download, which then goes with it while
    // the download folder stays.
    fs::remove(downloads / "Ab12Cd" / "rates-link");
    Made(downloads / "Ab12Cd" / "setup.bin", "update");
    RegWriteString("UpdateFile", (downloads / "Ab12Cd" / "setup.bin").native());
    MigrateOldSettings("", environment_);
    EXPECT_FALSE(fs::exists(downloads / "Ab12Cd"));
    EXPECT_TRUE(fs::is_directory(downloads));
}

TEST_F(MaintenanceTest, StringSettingsNamingTheOldFolderNameTheProgramFolder)
{
    const std::string program = dataFolder_.native();
    RegWriteString("LayoutFolder", "/OLD/Sorvi/data");
    RegWriteString("Twice", "/old/sorvi/a;/old/sorvi/b");
    RegWriteString("Other", "/elsewhere/x");
    RegWriteString("Sub\\Folder", "/old/sorvi/sub");
    RegWriteBinary("Raw", "/old/sorvi/raw", 14);

    // The old folder is given with a trailing slash and matched without regard to letter case.
    // Only the first occurrence in a string value is replaced, so Twice keeps its second path,
    // while Sub\\Folder and the binary Raw value keep their old text.
    MigrateOldSettings("/old/sorvi/", environment_);
    EXPECT_EQ(RegReadString("LayoutFolder"), program + "/data");
    EXPECT_EQ(RegReadString("Twice"), program + "/a;/old/sorvi/b");
    EXPECT_EQ(RegReadString("Other"), "/elsewhere/x");
    EXPECT_EQ(RegReadString("Sub\\Folder"), "/old/sorvi/sub");
    char raw[14] = {};
    ASSERT_TRUE(RegReadBinary("Raw", raw, sizeof raw));
    EXPECT_EQ(std::string(raw, sizeof raw), "/old/sorvi/raw");
}

TEST_F(MaintenanceTest, TheOlderSettingsMoveOnlyWhenTheProgramHasNone)
{
    SettingsStore old(environment_.oldSettingsFile);
    ASSERT_TRUE(old.Write(kOldSettingsKey, "ClearReg", SettingValue::String("")));
    ASSERT_TRUE(old.Write(std::string(kOldSettingsKey) + "\\QzLayout", "ToolBar", SettingValue::Binary("\x01\x02", 2)));
    RegWriteString("Mine", "kept");

    // The program already has a setting, so nothing moves and the old key stays.
    MigrateOldSettings("", environment_);
    EXPECT_EQ(RegReadString("Mine"), "kept");
    EXPECT_TRUE(old.KeyExists(kOldSettingsKey));
    SettingValue value;
    EXPECT_EQ(Store().Read(std::string(kProgramKey) + "\\QzLayout", "ToolBar", value),
              SettingsStore::ReadResult::Missing);

    // With the program's key deleted, the older settings move under the program key, sub-keys and
    // binary values included, and the old key is removed.
    ASSERT_TRUE(DeleteSettingsKey());
    MigrateOldSettings("", environment_);
    EXPECT_FALSE(old.KeyExists(kOldSettingsKey));
    ASSERT_EQ(Store().Read(std::string(kProgramKey) + "\\QzLayout", "ToolBar", value),
              SettingsStore::ReadResult::Found);
    EXPECT_EQ(value, SettingValue::Binary("\x01\x02", 2));
    EXPECT_TRUE(Store().KeyExists(kProgramKey));
}

TEST_F(MaintenanceTest, ShortcutsIntoTheOldFolderGoWithTheirEmptiedMenuFolder)
{
    const auto program = Made(old_ / "bin" / "sorvimax", "program");
    const auto elsewhere = Made(root_ / "other" / "tool", "tool");
    // Builds an application entry whose Exec runs the given target with a field code.
    const auto entry = [](const fs::path& target) {
        return "[Desktop Entry]\nType=Application\nExec=\"" + target.native() + "\" %f\n";
    };
    const fs::path desktop = desktop_.home / "Desktop";
    const fs::path menu = dataHome_ / "applications";
    const auto onDesktop = Made(desktop / "sorvi.desktop", entry(program));
    const auto inMenu = Made(menu / "Sorvi" / "sorvi.desktop", entry(program));
    const auto other = Made(menu / "Tools" / "tool.desktop", entry(elsewhere));
    const auto dangling = Made(menu / "Gone" / "gone.desktop", entry(old_ / "bin" / "gone"));
    const auto beside = Made(menu / "Mixed" / "a.desktop", entry(program));
    Made(menu / "Mixed" / "b.desktop", entry(elsewhere));
    const auto topLevel = Made(menu / "top.desktop", entry(program));

    // Entries whose program lies in the old folder are deleted, and a menu folder left empty goes
    // with them. Entries that point elsewhere, point at a missing file in the old folder, or share
    // a folder with a kept entry stay, as do the desktop and menu folders themselves.
    MigrateOldSettings(old_.native(), environment_);
    EXPECT_FALSE(fs::exists(onDesktop));
    EXPECT_TRUE(fs::is_directory(desktop));
    EXPECT_FALSE(fs::exists(inMenu.parent_path()));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(dangling));
    EXPECT_FALSE(fs::exists(beside));
    EXPECT_TRUE(fs::is_directory(beside.parent_path()));
    EXPECT_FALSE(fs::exists(topLevel));
    EXPECT_TRUE(fs::is_directory(menu));
    // The program itself moved into the program folder.
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "bin" / "sorvimax"), "program");
}

TEST_F(MaintenanceTest, FindFilesRecursiveMatchesTheExtensionWithoutCase)
{
    Made(old_ / "a.qzDat", "");
    Made(old_ / "deep" / "b.QZDAT", "");
    Made(old_ / "c.qzItm", "");
    fs::create_directories(old_ / "d.qzDat");
    std::vector<std::string> list;
    // The extension is matched without regard to case and at any depth, and a folder with the
    // extension is not listed. An empty extension lists all three files.
    FindFilesRecursive(list, old_, ".qzdat");
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{(old_ / "a.qzDat").native(), (old_ / "deep" / "b.QZDAT").native()}));
    list.clear();
    FindFilesRecursive(list, old_, "");
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(MaintenanceTest, TheMenuResetAsksRefusesWithOpenEstimatesAndTheNextStartHasNoSettings)
{
    RegWriteString("OpendFileName  1", "/one.qzDat");
    settings::UseLayoutDesignerKey(true);
    RegWriteString("Directory", "/layouts/");
    settings::UseLayoutDesignerKey(false);
    int closed = 0;
    const auto close = [&] { ++closed; };

    EXPECT_FALSE(ResetSettings(1, 0, close)); // No
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    // A Yes with two estimates open is still refused, with a message asking to close them.
    EXPECT_FALSE(ResetSettings(1, 2, close));
    const auto shown = services_.boxes->Shown();
    // Three boxes were shown: the declined question, the question answered Yes, and the refusal.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "アプリケーションを初期状態へ戻しますか?"_sj);
    EXPECT_EQ(shown[0].caption, "初期状態へ戻す"_sj);
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(shown[2].text, "開いている見積書を全て閉じてください."_sj);
    EXPECT_EQ(shown[2].caption, "初期状態へ戻す"_sj);
    EXPECT_EQ(RegReadString("ClearReg"), "");
    EXPECT_EQ(closed, 0);

    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    // With no estimate open, Yes calls the close callback once and stores ClearReg as 1.
    EXPECT_TRUE(ResetSettings(1, 0, close));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(RegReadString("ClearReg"), "1");

    // The next session start acts on ClearReg by deleting the program's settings key.
    auto session = Session();
    EXPECT_TRUE(session.Begin());
    EXPECT_FALSE(Store().KeyExists(kProgramKey));
}

TEST_F(MaintenanceTest, OnlyTheMigrationSwitchTakesOverAtTheStart)
{
    // Other switches followed by the old folder must leave its files where they are.
    for (const char* other : {"/x", "/install", "-iu"}) {
        Made(old_ / "a.txt", "old");
        auto session = Session({other, old_.native()});
        session.Begin();
        EXPECT_TRUE(fs::exists(old_ / "a.txt")) << other;
        EXPECT_FALSE(fs::exists(dataFolder_ / "a.txt")) << other;
    }
    // Only /I takes over: the old folder's files move and the folder is removed.
    auto session = Session({"/I", old_.native()});
    EXPECT_TRUE(session.Begin());
    EXPECT_FALSE(fs::exists(old_));
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "a.txt"), "old");
}

} // namespace
} // namespace sorvi::startup
