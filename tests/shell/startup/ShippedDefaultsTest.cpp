// The defaults shipped with the program fill a new data folder, and the
// program's own readers take every one of them at the first start.
#include "tests/shell/startup/StartupTestSupport.h"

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

using sorvi::test::StartupTest;

TEST_F(StartupTest, TheShippedDefaultsAreReadByTheProgramAtItsFirstStart)
{
    const auto shipped = std::filesystem::path(SORVI_SOURCE_DIR) / "data" / "defaults";
    ASSERT_GE(sorvi::startup::FillDataFolder(shipped, dataFolder_), 6);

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
