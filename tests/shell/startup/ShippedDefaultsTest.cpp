// The defaults shipped with the program fill a new data folder, and the
// program's own readers take every one of them at the first start; a first
// start on a full disk says which it could not copy, and they arrive at the
// next start.
#include "tests/shell/startup/StartupTestSupport.h"

#include "tests/support/FileWriteFailure.h"

#include "shell/startup/DataFolderDefaults.h"
#include "shell/startup/ProgramPicture.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/Kubun.h"
#include "common/settings/StartupOptions.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using sorvi::test::StartupTest;

namespace {

const auto kShipped = std::filesystem::path(SORVI_SOURCE_DIR) / "data" / "defaults";

std::size_t ShippedFileCount()
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kShipped))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

} // namespace

TEST_F(StartupTest, TheShippedDefaultsAreReadByTheProgramAtItsFirstStart)
{
    const auto copy = sorvi::startup::FillDataFolder(kShipped, dataFolder_);
    ASSERT_GE(copy.copied, 6);
    EXPECT_EQ(static_cast<std::size_t>(copy.copied), ShippedFileCount());

    auto session = Session();
    ASSERT_TRUE(session.Begin());
    session.InitialiseOnce();
    for (const auto& box : services_.boxes->Shown())
        ADD_FAILURE() << sorvi::sjis::ToUtf8(box.text).text;

    const auto itemMaster = session.Objects().ItemMaster();
    ASSERT_NE(itemMaster, nullptr);
    EXPECT_EQ(itemMaster->UsedRowCount(), 10);
    EXPECT_FALSE(itemMaster->fileName.empty());

    const auto vendors = BUNRUI::Instance()->Snapshot();
    EXPECT_EQ(vendors->Count(), 7);
    EXPECT_STREQ(vendors->entries[0].name, "山田建材店"_sj);
    const auto units = KUBUN::Instance()->Snapshot();
    EXPECT_STREQ(units->Name(0), "m");
    EXPECT_STREQ(units->Name(10), "箇所"_sj);
    EXPECT_EQ(BUGAKARI::Instance()->LineCount(), 5);
    EXPECT_STREQ(BUGAKARI::Instance()->LongName(1), "大工"_sj);
    EXPECT_EQ(BUGAKARI::Instance()->EstimateUnitPrice(1), fixed::FromUnits(24000));

    EXPECT_EQ(sorvi::settings::ReadItemName1Len(dataFolder_ / "Sorvimax.ini"), 100);
    const auto picture = sorvi::startup::ReadProgramPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 360);
    session.Close({});
}

TEST_F(StartupTest, DefaultsThatAFullDiskKeptOutAreReportedAndArriveAtTheNextStart)
{
    {
        // Every write beyond a few bytes fails, as on a full disk.
        sorvi::test::FileWriteFailure full;
        ASSERT_TRUE(full.Installed());
        const auto copy = sorvi::startup::FillDataFolder(kShipped, dataFolder_);
        EXPECT_EQ(copy.copied, 0);
        EXPECT_EQ(copy.failed.size(), ShippedFileCount());
        sorvi::startup::ReportDefaultsNotCopied(copy, dataFolder_);
        // The first start still makes its (empty) settings record.
        const INFORM record(dataFolder_ / INFORM::kFileName);
        EXPECT_EQ(record.labourColumns, 5);
    }
    ASSERT_EQ(services_.boxes->Count(), 1u);
    const auto box = services_.boxes->Shown()[0];
    EXPECT_EQ(box.icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_NE(box.text.find("  業者.txt ("_sj), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("  Sorvimax.ini ("), std::string::npos) << box.text;
    ASSERT_TRUE(std::filesystem::exists(dataFolder_ / INFORM::kFileName));
    EXPECT_FALSE(std::filesystem::exists(dataFolder_ / "Sorvimax.ini"));

    // Space freed: the next start copies every default, says nothing, and
    // the masters are there.
    const auto copy = sorvi::startup::FillDataFolder(kShipped, dataFolder_);
    EXPECT_EQ(static_cast<std::size_t>(copy.copied), ShippedFileCount());
    sorvi::startup::ReportDefaultsNotCopied(copy, dataFolder_);
    auto session = Session();
    ASSERT_TRUE(session.Begin());
    session.InitialiseOnce();
    EXPECT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(BUNRUI::Instance()->Snapshot()->Count(), 7);
    EXPECT_EQ(KUBUN::Instance()->Snapshot()->Name(0), std::string("m"));
    EXPECT_EQ(sorvi::settings::ReadItemName1Len(dataFolder_ / "Sorvimax.ini"), 100);
    session.Close({});
}
