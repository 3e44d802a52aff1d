#include "printing/engine/PreviewFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using sorvi::printing::CurrentPreviewOwner;
using sorvi::printing::FormatPreviewOwner;
using sorvi::printing::PreviewOwner;
using sorvi::printing::SweepStalePreviewFolders;

namespace fs = std::filesystem;

namespace {

// A process of the test's own that has ended and been reaped: its id names
// no process now, or a later one with another start time.
PreviewOwner EndedProcess()
{
    PreviewOwner owner = CurrentPreviewOwner();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    EXPECT_GT(child, 0);
    owner.pid = child;
    // Until it is reaped, its entry in /proc stays.
    owner.startTime = sorvi::printing::ProcessStartTime(child);
    EXPECT_TRUE(owner.startTime.has_value());
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return owner;
}

} // namespace

class PreviewFolderSweepTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without these the sweep can tell no owner at all.
        ASSERT_TRUE(self_.startTime.has_value());
        ASSERT_FALSE(self_.boot.empty());
        ASSERT_FALSE(self_.pidNamespace.empty());
    }

    // A folder in the temporary folder with an owner file holding owner
    // (none: no owner file) and a page file, last changed hoursAgo.
    fs::path MakeFolder(const std::string& name, const std::optional<std::string>& owner, int hoursAgo = 0)
    {
        const fs::path folder = tmp_ / name;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        sorvi::test::WriteWholeFile(folder / "Sorvi page000.EMF", "page");
        if (owner)
            sorvi::test::WriteWholeFile(folder / sorvi::printing::kPreviewOwnerFile, *owner);
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
        return folder;
    }

    sorvi::test::TempFolder tmp_{"sorvi-preview-sweep"};
    const PreviewOwner self_ = CurrentPreviewOwner();
};

TEST_F(PreviewFolderSweepTest, TheFoldersOfEndedProcessesGoAndThoseOfRunningOnesStay)
{
    const std::string ended = FormatPreviewOwner(EndedProcess());
    const std::string running = FormatPreviewOwner(self_);
    PreviewOwner reused = self_; // this process's id, given to it after the owner ended
    reused.startTime = *self_.startTime + 1;
    PreviewOwner startUnknown = self_;
    startUnknown.startTime.reset();
    PreviewOwner earlierBoot = EndedProcess();
    earlierBoot.boot = "00000000-0000-0000-0000-000000000000";
    PreviewOwner otherNamespace = EndedProcess();
    otherNamespace.pidNamespace = "pid:[1]";

    struct Case {
        const char* what;
        std::optional<std::string> owner;
        int hoursAgo;
        bool stays;
    };
    const Case cases[] = {
        {"a process that ended", ended, 0, false},
        {"a running process", running, 0, true},
        {"a running process, changed long ago", running, 48, true},
        {"a running process of whose start nothing was known", FormatPreviewOwner(startUnknown), 0, true},
        {"the id of a process that started later", FormatPreviewOwner(reused), 0, false},
        // Owners that cannot be looked up here, and folders without one:
        // they go only once they have not changed for a day.
        {"an earlier boot's process, just changed", FormatPreviewOwner(earlierBoot), 0, true},
        {"an earlier boot's process, changed two days ago", FormatPreviewOwner(earlierBoot), 48, false},
        {"another namespace's process, just changed", FormatPreviewOwner(otherNamespace), 0, true},
        {"another namespace's process, changed two days ago", FormatPreviewOwner(otherNamespace), 48, false},
        {"no owner file yet", std::nullopt, 0, true},
        {"no owner file, changed 23 hours ago", std::nullopt, 23, true},
        {"no owner file, changed 25 hours ago", std::nullopt, 25, false},
        {"an owner file of another form", std::string("12 ab\n"), 0, true},
        {"an owner file of another form, changed two days ago", std::string("12 ab\n"), 48, false},
        {"an empty owner file", std::string(), 0, true},
    };
    std::vector<fs::path> folders;
    int going = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Six characters after the prefix, as mkdtemp makes them.
        const std::string name = "sorvi-preview-Case" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        folders.push_back(MakeFolder(name, cases[i].owner, cases[i].hoursAgo));
        going += cases[i].stays ? 0 : 1;
    }

    EXPECT_EQ(SweepStalePreviewFolders(tmp_.Path()), going);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fs::exists(folders[i]), cases[i].stays) << cases[i].what;
    // Nothing is left to go at the next start.
    EXPECT_EQ(SweepStalePreviewFolders(tmp_.Path()), 0);
}

TEST_F(PreviewFolderSweepTest, OnlyThisUsersFoldersOfTheExactNameAreTouchedAndNoLinkIsFollowed)
{
    const std::string ended = FormatPreviewOwner(EndedProcess());
    // Names that mkdtemp never gives to a preview folder.
    const std::vector<std::string> otherNames = {
        "sorvi-preview-Case1",   "sorvi-preview-Case001", "sorvi-preview-Cas_01",    "sorvi-preview-",
        "xsorvi-preview-Case01", "sorvi-print-Case01",    "sorvi-preview-Case01.old"};
    for (const std::string& name : otherNames)
        MakeFolder(name, ended, 48);
    // A link named like a preview folder, to a folder that looks like one.
    const fs::path target = MakeFolder("elsewhere", ended, 48);
    fs::create_directory_symlink(target, tmp_ / "sorvi-preview-Link01");
    // A file named like one.
    sorvi::test::WriteWholeFile(tmp_ / "sorvi-preview-File01", ended);
    // Another user's folder, which only root can make here.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        const fs::path theirs = MakeFolder("sorvi-preview-Them01", ended, 48);
        ASSERT_EQ(::lchown(theirs.c_str(), 65534, 65534), 0);
    }

    EXPECT_EQ(SweepStalePreviewFolders(tmp_.Path()), 0);
    for (const std::string& name : otherNames)
        EXPECT_TRUE(fs::exists(tmp_ / name / "Sorvi page000.EMF")) << name;
    EXPECT_TRUE(fs::is_symlink(tmp_ / "sorvi-preview-Link01"));
    EXPECT_TRUE(fs::exists(target / "Sorvi page000.EMF"));
    EXPECT_TRUE(fs::is_regular_file(tmp_ / "sorvi-preview-File01"));
    if (asRoot) {
        EXPECT_TRUE(fs::exists(tmp_ / "sorvi-preview-Them01" / "Sorvi page000.EMF"));
    }
}

TEST_F(PreviewFolderSweepTest, AProcessNamedWithParenthesesAndBlanksIsStillFoundRunning)
{
    // The program's name is the second field of /proc/<pid>/stat: one that
    // looks like more fields must not shift the start time read after it.
    // (The fields around it are 0 for this process; the start time is not.)
    EXPECT_GT(*self_.startTime, 0u);
    const fs::path mine = MakeFolder("sorvi-preview-Mine01", FormatPreviewOwner(self_));
    char name[17] = {};
    ASSERT_EQ(::prctl(PR_GET_NAME, name), 0);
    ASSERT_EQ(::prctl(PR_SET_NAME, "x) 1 (2) 3 4 5"), 0);
    const int removed = SweepStalePreviewFolders(tmp_.Path());
    ::prctl(PR_SET_NAME, name);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(fs::exists(mine));
}
