/*
 * Drives FolderWatch through both of its ways of noticing changes: inotify events, and a rescan of
 * the folder on each Check. Options that switch one way off make each test show what that way sees
 * alone. Check reports Quiet, Changed or Unreachable. Changed holds until Rearm, and Unreachable
 * holds until Forget. Trigger raises the state by hand. Watch must succeed before any change is
 * reported. The last tests count the process's inotify watches through /proc, to show that a watch
 * without subfolders holds a single watch.
 */
#include "platform/FolderWatch.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvi::platform::FolderWatch;
using sorvi::platform::FolderWatchOptions;
using sorvi::platform::FolderWatchState;
using sorvi::platform::MakeFolderWatch;
using sorvi::test::TempFolder;
using sorvi::test::WriteWholeFile;

// inotify alone: the rescan is put off beyond the test, so that whatever
// raises the state was seen by inotify.
FolderWatchOptions InotifyOnly()
{
    // useInotify on, and the rescan put off an hour, far beyond a test's run, so only an inotify
    // event can raise Changed.
    return {true, std::chrono::hours(1)};
}

// The rescan alone, on each look, as on a folder where inotify sees nothing.
FolderWatchOptions RescanOnly()
{
    // A zero delay makes every Check rescan, and no inotify events come in.
    return {false, std::chrono::milliseconds(0)};
}

// Looks until the watch reports state, for at most two seconds; the state
// found last.
FolderWatchState WaitFor(FolderWatch& watch, FolderWatchState state)
{
    // The deadline is on the steady clock, so a change to the wall clock neither shortens nor
    // lengthens the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const FolderWatchState now = watch.Check();
        // Returning the last state seen lets a test expect Quiet after the full two seconds, to
        // show that a change went unnoticed.
        if (now == state || std::chrono::steady_clock::now() >= until)
            return now;
        // A short sleep keeps the loop from spinning while it waits for events.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Sets the access and modification times of path to a moment in the past,
// keeping size and contents.
void SetWriteTime(const fs::path& path, std::time_t seconds)
{
    // The first entry is the access time and the second the modification time, both on whole
    // seconds.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct ChangeCase {
    const char* name;
    std::function<void(const fs::path&)> change;
};

const std::vector<ChangeCase>& Changes()
{
    // Each case makes one kind of change: a new entry, a removal, a rename, new contents, new
    // permission bits, a new write time with size and contents unchanged, and a new subfolder.
    static const std::vector<ChangeCase> cases = {
        {"create", [](const fs::path& f) { WriteWholeFile(f / "new.qzItm", "x"); }},
        {"delete", [](const fs::path& f) { fs::remove(f / "old.qzItm"); }},
        {"rename", [](const fs::path& f) { fs::rename(f / "old.qzItm", f / "renamed.qzItm"); }},
        {"write", [](const fs::path& f) { WriteWholeFile(f / "old.qzItm", "other"); }},
        {"mode",
         [](const fs::path& f) { fs::permissions(f / "old.qzItm", fs::perms::owner_read, fs::perm_options::replace); }},
        {"write time", [](const fs::path& f) { SetWriteTime(f / "old.qzItm", 1100000000); }},
        {"new folder", [](const fs::path& f) { fs::create_directory(f / "sub"); }},
    };
    return cases;
}

TEST(FolderWatch, EachKindOfChangeRaisesChangedUntilRearmed)
{
    TempFolder temp("watch");
    for (const FolderWatchOptions& options : {InotifyOnly(), RescanOnly()}) {
        for (const ChangeCase& c : Changes()) {
            SCOPED_TRACE(std::string(c.name) + (options.useInotify ? " (inotify)" : " (rescan)"));
            // Each way of watching and each case get a folder of their own, so no earlier case's
            // leftovers are seen.
            const fs::path folder = temp / (std::string(c.name) + (options.useInotify ? "-i" : "-r"));
            fs::create_directory(folder);
            WriteWholeFile(folder / "old.qzItm", "old");
            // The old write time differs from the "write time" case's 1100000000, and from any
            // write made now, so the rescan can tell the file was touched even when its size stays
            // the same.
            SetWriteTime(folder / "old.qzItm", 1000000000);
            auto watch = MakeFolderWatch(options);
            ASSERT_TRUE(watch->Watch(folder));
            // Files made before Watch are its starting point, not a change.
            EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);

            c.change(folder);
            EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
            // Raised until re-armed, however often the caller looks.
            EXPECT_EQ(watch->Check(), FolderWatchState::Changed);
            EXPECT_EQ(watch->Check(), FolderWatchState::Changed);
            // Once re-armed, with nothing new, the next Check is Quiet again.
            watch->Rearm();
            EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
        }
    }
}

TEST(FolderWatch, FilesInFoldersCreatedLaterRaiseIt)
{
    TempFolder temp("watch");
    auto watch = MakeFolderWatch(InotifyOnly());
    ASSERT_TRUE(watch->Watch(temp.Path()));

    // The new subfolder is a change in itself; the write into it afterwards is seen only if the
    // watch took the new folder in.
    fs::create_directory(temp / "sub");
    ASSERT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
    watch->Rearm();
    WriteWholeFile(temp / "sub" / "a.qzItm", "a");
    EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);

    // A tree made in one go, and a folder moved in from outside.
    watch->Rearm();
    // The whole tree may appear before any of x, y or z is watched, yet the write three levels
    // down must still raise Changed.
    fs::create_directories(temp / "x" / "y" / "z");
    ASSERT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
    watch->Rearm();
    WriteWholeFile(temp / "x" / "y" / "z" / "b.txt", "b");
    EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);

    TempFolder outside("watch-outside");
    fs::create_directory(outside / "moved");
    // A folder renamed in arrives whole, with no create event for it, and it must still be
    // watched.
    fs::rename(outside / "moved", temp / "moved");
    ASSERT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
    watch->Rearm();
    WriteWholeFile(temp / "moved" / "c.txt", "c");
    EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);

    // A subfolder renamed within the tree is still watched under its new name.
    watch->Rearm();
    // The watch must follow the new name, sub2, not keep looking at sub.
    fs::rename(temp / "sub", temp / "sub2");
    ASSERT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
    watch->Rearm();
    WriteWholeFile(temp / "sub2" / "d.txt", "d");
    EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
}

TEST(FolderWatch, ChangesMadeBeforeTheRearmDoNotRaiseItAgain)
{
    TempFolder temp("watch");
    for (const FolderWatchOptions& options : {InotifyOnly(), RescanOnly()}) {
        SCOPED_TRACE(options.useInotify ? "inotify" : "rescan");
        auto watch = MakeFolderWatch(options);
        ASSERT_TRUE(watch->Watch(temp.Path()));
        // Trigger raises Changed with no change on disk.
        watch->Trigger();
        EXPECT_EQ(watch->Check(), FolderWatchState::Changed);
        // Made while the caller is about to re-arm, and read by it after.
        WriteWholeFile(temp / (options.useInotify ? "i.txt" : "r.txt"), "x");
        watch->Rearm();
        EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
        EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
    }
}

struct LossCase {
    const char* name;
    std::function<void(const fs::path&)> lose;
};

TEST(FolderWatch, AFolderThatGoesAwayIsReportedUnreachableUntilForgotten)
{
    const std::vector<LossCase> losses = {
        {"renamed away", [](const fs::path& f) { fs::rename(f, fs::path(f).concat("-away")); }},
        {"deleted", [](const fs::path& f) { fs::remove_all(f); }},
    };
    TempFolder temp("watch");
    for (const FolderWatchOptions& options : {InotifyOnly(), RescanOnly()}) {
        for (const LossCase& loss : losses) {
            SCOPED_TRACE(std::string(loss.name) + (options.useInotify ? " (inotify)" : " (rescan)"));
            const fs::path folder = temp / (std::string(loss.name) + (options.useInotify ? "-i" : "-r"));
            fs::create_directories(folder / "sub");
            auto watch = MakeFolderWatch(options);
            ASSERT_TRUE(watch->Watch(folder));

            loss.lose(folder);
            EXPECT_EQ(WaitFor(*watch, FolderWatchState::Unreachable), FolderWatchState::Unreachable);
            // Neither Rearm nor Trigger moves the state off Unreachable.
            watch->Rearm();
            watch->Trigger();
            EXPECT_EQ(watch->Check(), FolderWatchState::Unreachable);

            // Forget alone clears Unreachable, and it empties Folder too.
            watch->Forget();
            EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
            EXPECT_TRUE(watch->Folder().empty());
            // Back again, it can be watched again.
            fs::create_directories(folder);
            ASSERT_TRUE(watch->Watch(folder));
            EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
            WriteWholeFile(folder / "back.txt", "b");
            EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed);
        }
    }
}

TEST(FolderWatch, NothingIsWatchedWithoutAReadableFolder)
{
    TempFolder temp("watch");
    // Default options.
    auto watch = MakeFolderWatch();
    // With no folder watched, Trigger raises nothing.
    watch->Trigger();
    EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
    EXPECT_FALSE(watch->Watch(temp / "missing"));
    EXPECT_TRUE(watch->Folder().empty());
    watch->Trigger();
    EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);

    // A failed Watch also drops the folder watched before.
    ASSERT_TRUE(watch->Watch(temp.Path()));
    EXPECT_EQ(watch->Folder(), temp.Path());
    // The second Watch fails, so temp is no longer watched, and the write into it leaves Check
    // Quiet.
    EXPECT_FALSE(watch->Watch(temp / "missing"));
    WriteWholeFile(temp / "a.txt", "a");
    EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
}

} // namespace

namespace {

// The inotify descriptors of this process.
std::set<std::string> InotifyDescriptors()
{
    std::set<std::string> found;
    // The inotify descriptors are the entries of /proc/self/fd whose link reads
    // anon_inode:inotify; an entry that cannot be read gives an empty path and is left out.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec).native() == "anon_inode:inotify")
            found.insert(entry.path().filename().native());
    }
    return found;
}

// The watches an inotify descriptor holds, from /proc/self/fdinfo.
int WatchesOf(const std::string& fd)
{
    std::ifstream in("/proc/self/fdinfo/" + fd);
    int watches = 0;
    // The fdinfo of an inotify descriptor holds one "inotify wd:" line per watch.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("inotify wd:", 0) == 0)
            ++watches;
    return watches;
}

FolderWatchOptions Flat(FolderWatchOptions options)
{
    // The same options, but without the subfolders.
    options.subfolders = false;
    return options;
}

TEST(FolderWatch, WithoutSubfoldersTheFolderAloneIsWatched)
{
    TempFolder temp("watch-flat");
    // With 100 subfolders, a watch that took them in would hold 101 watches, which is far from the
    // one expected below.
    for (int i = 0; i < 100; ++i)
        fs::create_directory(temp / ("sub" + std::to_string(i)));
    WriteWholeFile(temp / "a.qzDat", "a");

    // Comparing descriptors before and after Watch finds the one this watch opened, whatever other
    // inotify descriptors the process holds.
    const std::set<std::string> before = InotifyDescriptors();
    auto watch = MakeFolderWatch(Flat(InotifyOnly()));
    ASSERT_TRUE(watch->Watch(temp.Path()));
    std::vector<std::string> added;
    for (const std::string& fd : InotifyDescriptors())
        if (!before.count(fd))
            added.push_back(fd);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(WatchesOf(added.front()), 1) << "one watch, not one per subfolder";

    // Inside a subfolder: nothing.
    WriteWholeFile(temp / "sub7" / "x.qzDat", "x");
    // Nothing is reported for the write in sub7: WaitFor runs the full two seconds and finds the
    // watch still Quiet.
    EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Quiet);

    const std::function<void()> changes[] = {
        [&] { WriteWholeFile(temp / "b.qzDat", "b"); },
        [&] {
            std::ofstream out(temp / "a.qzDat", std::ios::binary | std::ios::app);
            out << "more";
        },
        [&] { fs::rename(temp / "b.qzDat", temp / "c.qzDat"); },
    };
    // Each change, a new file, an append and a rename, is checked on its own from a Quiet state.
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        watch->Rearm();
        ASSERT_EQ(watch->Check(), FolderWatchState::Quiet) << i;
        changes[i]();
        EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Changed) << i;
    }

    // Reading the files is no change.
    watch->Rearm();
    (void)sorvi::test::ReadWholeFile(temp / "a.qzDat");
    // Reading a file only changes its access time, and that is not reported.
    EXPECT_EQ(WaitFor(*watch, FolderWatchState::Changed), FolderWatchState::Quiet);
}

TEST(FolderWatch, WithoutSubfoldersTheRescanSeesATouchOfAFileButNotOfASubfolder)
{
    TempFolder temp("watch-flat-rescan");
    fs::create_directory(temp / "sub");
    WriteWholeFile(temp / "a.qzDat", "a");
    SetWriteTime(temp / "a.qzDat", 1000000000);
    auto watch = MakeFolderWatch(Flat(RescanOnly()));
    ASSERT_TRUE(watch->Watch(temp.Path()));
    // The new file also changes sub's own write time, yet a flat rescan stays Quiet.
    WriteWholeFile(temp / "sub" / "inner.txt", "i");
    EXPECT_EQ(watch->Check(), FolderWatchState::Quiet);
    // The file's time moves by 100 seconds while its size and contents stay the same, and the
    // rescan reports it.
    SetWriteTime(temp / "a.qzDat", 1000000100);
    EXPECT_EQ(watch->Check(), FolderWatchState::Changed);
}

} // namespace
