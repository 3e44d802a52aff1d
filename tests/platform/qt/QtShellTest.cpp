/*
 * Checks the Qt shell's opening of files and web addresses and the starting of detached programs.
 * MakeQtShell is given a recording launcher, so Open is judged only by what it would start:
 * xdg-open with exactly one argument. StartDetachedProcess is run for real, and its failure cases
 * return false.
 */
#include "platform/qt/QtShell.h"

#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvi::platform::qt::MakeQtShell;
using sorvi::platform::qt::StartDetachedProcess;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::ProcessEventsUntil;
using sorvi::test::TempFolder;
using sorvi::test::WriteWholeFile;

struct Started {
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const Started&, const Started&) = default;
};

TEST(QtShell, OpensWithXdgOpenAndOneArgumentAndOnlyWhatMayBeOpened)
{
    TempFolder temp("sorvi-qt-shell");
    // The file is named like an option. The recorded call shows that it reaches xdg-open as an
    // absolute path, so it cannot be read as an option.
    WriteWholeFile(temp / "--help", "x");
    std::mutex mutex;
    std::vector<Started> started;
    const auto shell = MakeQtShell([&](const std::string& program, const std::vector<std::string>& arguments) {
        const std::lock_guard lock(mutex);
        started.push_back({program, arguments});
        return true;
    });

    const fs::path before = fs::current_path();
    // The working directory is changed only around this call, so the relative name resolves to the
    // temp file.
    fs::current_path(temp.Path());
    const bool openedFile = shell->Open("--help");
    fs::current_path(before);
    EXPECT_TRUE(openedFile);
    EXPECT_TRUE(shell->Open("https://example.com/a b;$(x)"));
    // These are refused: smb and file addresses, a dash-led name with no such file in the restored
    // working directory, and the empty string. None of them are recorded as started.
    for (const char* refused : {"smb://server/share/setup.bin", "file:///etc/passwd", "-rf", ""})
        EXPECT_FALSE(shell->Open(refused)) << refused;

    const std::vector<Started> expected = {{"xdg-open", {(temp / "--help").string()}},
                                           {"xdg-open", {"https://example.com/a b;$(x)"}}};
    EXPECT_EQ(started, expected);
}

TEST(QtShell, StartsTheProgramFromAnyThreadWithAnArgumentVectorNoShellReads)
{
    TempFolder temp("sorvi-qt-shell");
    // The name is full of quotes and shell substitutions. If a shell read the argument, the touch
    // commands inside it would create extra files in the working directory.
    const fs::path made = temp / "it's \"a\" $(touch pwned) `touch pwned2`; & | > x";
    // A document thread opens a file it has written.
    ASSERT_TRUE(CallOnWorkerThread([&] { return StartDetachedProcess("touch", {made.string()}); }));
    // The process is detached, so events are processed until the file appears rather than waiting
    // on the process.
    EXPECT_TRUE(ProcessEventsUntil([&] { return fs::exists(made); }));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned2"));

    EXPECT_FALSE(StartDetachedProcess("sorvi-no-such-program", {}));
    // Bytes that are no UTF-8 would reach the program changed.
    EXPECT_FALSE(StartDetachedProcess("touch", {(temp / "bad\xff").string()}));
    EXPECT_FALSE(StartDetachedProcess("", {}));
}

} // namespace
