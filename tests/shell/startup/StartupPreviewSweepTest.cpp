// The start removes the preview folders that killed runs of the program left
// in the temporary folder, once its window has been painted.
#include "tests/shell/startup/StartupTestSupport.h"

#include "tests/support/TempFolder.h"
#include "printing/engine/PreviewFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

using sorvi::printing::CurrentPreviewOwner;
using sorvi::printing::FormatPreviewOwner;
using sorvi::printing::PreviewOwner;
using sorvi::test::StartupTest;
using sorvi::test::WriteWholeFile;

namespace fs = std::filesystem;

TEST_F(StartupTest, TheFirstPaintedTickRemovesThePreviewFoldersOfEndedRunsOnly)
{
    const PreviewOwner running = CurrentPreviewOwner();
    ASSERT_TRUE(running.startTime.has_value());
    // This process's id, given to it after the run that left the folder ended.
    PreviewOwner ended = running;
    ended.startTime = *running.startTime + 1;
    const auto folder = [&](const char* name, const PreviewOwner& owner) {
        const fs::path path = Made(tmpFolder_ / name);
        WriteWholeFile(path / "Sorvi page000.EMF", "page");
        WriteWholeFile(path / sorvi::printing::kPreviewOwnerFile, FormatPreviewOwner(owner));
        return path;
    };
    const fs::path left = folder("sorvi-preview-Left01", ended);
    const fs::path open = folder("sorvi-preview-Open01", running);

    auto session = Session();
    ASSERT_TRUE(session.Begin());
    EXPECT_TRUE(session.Tick(1200, false));
    EXPECT_TRUE(fs::exists(left)); // nothing before the window shows
    EXPECT_TRUE(session.Tick(1400, true));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(open / "Sorvi page000.EMF"));
}
