// The column-order dialog's choice and what its OK does to the explorer:
// the moves at the ends, the new order with each field's width, the list
// read again, and the stored order at the end.
#include "explorer/core/ColumnOrderChoice.h"
#include "explorer/core/SelectEstimFileLogic.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using sorvi::explorer::test::CountingReader;
using sorvi::explorer::test::FakeFolderTree;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;

// Each position holds its own field number, which is the order used when nothing has been moved.
const ExplorerColumnOrder kIdentityOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(ColumnOrderChoiceTest, TheEndsStayAndTheSelectionFollowsTheMovedCaption)
{
    ColumnOrderChoice choice(kIdentityOrder);
    ASSERT_EQ(choice.Captions().size(), 10u);
    EXPECT_EQ(choice.Captions()[0], "工事名称"_sj);
    EXPECT_EQ(choice.Captions()[9], "更新日"_sj);
    EXPECT_EQ(choice.Selected(), 0);
    // At the top, MoveUp refuses and the result stays unchanged.
    EXPECT_FALSE(choice.MoveUp());
    EXPECT_EQ(choice.Result(), kIdentityOrder);
    choice.Select(9);
    EXPECT_FALSE(choice.MoveDown());
    EXPECT_EQ(choice.Result(), kIdentityOrder);
    // With no row selected (-1), both moves refuse.
    choice.Select(-1);
    EXPECT_FALSE(choice.MoveDown());
    EXPECT_FALSE(choice.MoveUp());

    choice.Select(0);
    EXPECT_TRUE(choice.MoveDown());
    // The selection follows the moved caption down to its new row.
    EXPECT_EQ(choice.Selected(), 1);
    EXPECT_EQ(choice.Captions()[0], "顧客名称"_sj);
    EXPECT_EQ(choice.Captions()[1], "工事名称"_sj);
    // The result lists field numbers in caption order, so swapping the first two captions swaps 0
    // and 1.
    EXPECT_EQ(choice.Result(), (ExplorerColumnOrder{1, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(choice.MoveDown());
    EXPECT_TRUE(choice.MoveUp());
    EXPECT_TRUE(choice.MoveUp());
    EXPECT_EQ(choice.Selected(), 0);
    EXPECT_EQ(choice.Result(), (ExplorerColumnOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

class ColumnOrderApplyTest : public sorvi::test::SettingsTestEnvironment {
protected:
    ColumnOrderApplyTest()
    {
        // A change in the fake folder tree drives the explorer logic just as picking a folder in
        // the real view would.
        tree.changed = [this] { logic.FolderView1Change(true, true); };
        // The estimates are written in the order b, a, c, and each customer name matches its
        // project name, so the sort order seen later comes from the sort itself and not from the
        // writing order.
        for (const char* project : {"b", "a", "c"}) {
            KojiInformation h = Header(project);
            std::strcpy(h.customer, project);
            WriteEstimate(folder / (std::string(project) + ".qzDat"), h);
        }
    }

    // Made creates the folder under the settings root and returns its path, so it exists before
    // the constructor writes into it.
    fs::path folder = Made(root_ / "estimates");
    CountingReader counter;
    FakeFolderTree tree;
    SelectEstimFileLogic logic{tree, counter.Reader()};
};

TEST_F(ColumnOrderApplyTest, OkTakesTheOrderKeepsTheWidthsReadsEveryHeaderAgainAndIsStored)
{
    tree.Pick(folder);
    ASSERT_EQ(logic.GetFileCount(), 3);
    // Distinct widths show that, when the order changes, each width stays with its own field
    // rather than its position.
    logic.Columns().Widths() = {100, 80, 10, 11, 12, 13, 14, 15, 16, 17};
    // The rows are sorted by the project name, descending.
    logic.ListView1ColumnClick(0);
    ASSERT_EQ(logic.List().Rows()[0].texts[kProjectName], "c");
    // Resetting the reader's count makes the later count cover only the reread done by
    // ApplyColumnOrder.
    counter.Reset();

    ColumnOrderChoice choice(logic.Columns().Order());
    ASSERT_TRUE(choice.MoveDown());
    logic.ApplyColumnOrder(choice.Result());
    EXPECT_EQ(logic.Columns().Order(), (ExplorerColumnOrder{1, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(logic.Columns().Widths(), (std::array<int, 10>{80, 100, 10, 11, 12, 13, 14, 15, 16, 17}));
    // Applying the order reads all three headers again.
    EXPECT_EQ(counter.Reads(), 3);
    ASSERT_EQ(logic.GetFileCount(), 3);
    // After the reread the descending sort is kept: c first and a last.
    EXPECT_EQ(logic.List().Rows()[0].texts[kProjectName], "c");
    EXPECT_EQ(logic.List().Rows()[2].texts[kProjectName], "a");

    logic.Columns().SaveSettings();
    // The stored value is ten little-endian 32-bit field numbers, 40 bytes in all.
    std::string bytes(40, '\0');
    ASSERT_TRUE(RegReadBinary("SelectEstimFileFormColumnOrder", bytes.data(), bytes.size()));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sorvi::io::LoadI32LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * 4), i == 0   ? 1
                                                                                                     : i == 1 ? 0
                                                                                                              : i)
            << i;
}

TEST_F(ColumnOrderApplyTest, AnOrderThatIsNoPermutationChangesNoColumn)
{
    tree.Pick(folder);
    const auto widths = logic.Columns().Widths();
    // The duplicate 0 makes this no permutation, so both the order and the widths stay exactly as
    // they were.
    logic.Columns().Rearrange({0, 0, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(logic.Columns().Order(), kIdentityOrder);
    EXPECT_EQ(logic.Columns().Widths(), widths);
}

} // namespace
