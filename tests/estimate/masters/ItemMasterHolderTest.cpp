// The process-wide item master: what a load of a file read only in part
// tells the user, who meets the warning while working in an estimate.
#include "estimate/masters/ItemMasterHolder.h"

#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/TempFolder.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using sorvi::estimate::test::EstimateTest;

class ItemMasterHolderTest : public EstimateTest {
protected:
    sorvi::test::TempFolder folder_{"item-master"};
    sorvi::platform::ScopedRecordingServices services_;
    ItemMasterHolder holder_;
};

// The shipped item master cut after its fourth row: the warning says it is
// the item master that was read in part and names its file, in CP932.
TEST_F(ItemMasterHolderTest, AFileReadInPartIsNamedInTheWarning)
{
    const fs::path shipped =
        fs::path(SORVI_SOURCE_DIR) / "data" / "defaults" / *sorvi::sjis::PathFromSjis("建築項目マスター.qzItm"_sj);
    const std::string whole = sorvi::test::ReadWholeFile(shipped);
    std::size_t end = 0;
    for (int line = 0; line < 6; ++line) // the mark, the header and four rows
        end = whole.find('\n', end) + 1;
    const fs::path folder = folder_ / *sorvi::sjis::PathFromSjis("項目"_sj);
    fs::create_directory(folder);
    const fs::path file = folder / shipped.filename();
    sorvi::test::WriteWholeFile(file, whole.substr(0, end));

    EXPECT_EQ(holder_.Load(file), 1);
    EXPECT_EQ(holder_.Snapshot()->UsedRowCount(), 4);
    const auto boxes = services_.boxes->Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_EQ(boxes[0].caption, "Sorvi 項目マスターの読み込み"_sj);
    EXPECT_EQ(boxes[0].text, "項目マスターファイル "_sj + folder_.Path().string() + "/項目/建築項目マスター.qzItm"_sj +
                                 " を最後まで読み込めませんでした.\n10 行中 4 行を読み込みました."_sj);
}

} // namespace
