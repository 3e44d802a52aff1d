// The masters shipped with the program as a person types them in the real
// editor: every vendor code of the shipped vendor file into the vendor cell
// of the vendor screen and into the vendor totals field, every unit of the
// shipped unit file into the unit cell. Each is taken as typed, without a
// "not found" warning, and a code is shown whole while it is typed, in a
// field as wide as the longest code of its file; the work-type cell too.
#include "tests/editor/screens/InputScreenFixture.h"

#include "common/text/SjisLiteral.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sorvi::editor::test {
namespace {

const std::filesystem::path kShippedMasters = std::filesystem::path(SORVI_SOURCE_DIR) / "data" / "defaults";
constexpr int kVendorCellColumn = 78;

class ShippedCodesTest : public InputScreenTest {
protected:
    void SetUp() override
    {
        InputScreenTest::SetUp();
        vendors = std::make_unique<BUNRUI>();
        vendors->Load(1, kShippedMasters, kShippedMasters);
        units.Load(1, kShippedMasters);
    }
    void TearDown() override
    {
        InputScreenTest::TearDown();
        workTypes.reset();
        vendors.reset();
    }

    // One item row per entry, each with a name of its own and no item
    // code, so that no question about other rows comes up.
    void ItemRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int id = tree->Item(-1, 100);
            document->Row(id)->name.SetCut("ROW" + std::to_string(i));
            std::strcpy(document->Row(id)->unit, "x");
        }
    }
    // Empties the field under the cursor (Ctrl+Y) and types the text
    // without ending the input.
    void TypeOver(const std::string& typed)
    {
        Feed(Char(25));
        Feed(Chars(typed));
    }
    // The text right-aligned in width columns, as a code field shows it.
    static std::string RightAligned(const std::string& code, int width)
    {
        return std::string(static_cast<std::size_t>(width) - code.size(), ' ') + code;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : Boxes())
            texts.push_back(box.text);
        return texts;
    }

    std::unique_ptr<BUNRUI> vendors;
    std::unique_ptr<DNKOSHU> workTypes;
};

TEST_F(ShippedCodesTest, EveryShippedVendorCodeTypedIntoTheVendorCellTakesItsVendor)
{
    const auto table = vendors->Snapshot();
    ASSERT_GT(table->Count(), 0);
    const int width = table->longestCode;
    ItemRows(table->Count());
    StartOn(5, 1);
    for (int i = 0; i < table->Count(); ++i) {
        const std::string code = table->entries[static_cast<std::size_t>(i)].code;
        SCOPED_TRACE("vendor code " + code);
        GoTo(i);
        Feed(Key(VK_RIGHT, false, true)); // Ctrl+Right: the vendor cell
        services.boxes->Clear();
        TypeOver(code);
        EXPECT_EQ(Row(kFirstLine + i, kVendorCellColumn, kVendorCellColumn + width - 1), RightAligned(code, width));
        Feed(Char(13));
        // A refused code keeps the cell editing: the walk ends there.
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_STREQ(RowAt(i).bunruiCode, code.c_str());
        const std::string shown = vendors->Format(i);
        EXPECT_EQ(Row(kFirstLine + i, kVendorCellColumn, kVendorCellColumn - 1 + static_cast<int>(shown.size())),
                  shown);
    }
}

TEST_F(ShippedCodesTest, EveryShippedVendorCodeTypedIntoTheVendorTotalsChoosesItsVendor)
{
    const auto table = vendors->Snapshot();
    ASSERT_GT(table->Count(), 0);
    const int width = table->longestCode;
    ItemRows(1);
    StartOn(5, 1);
    const int line = Level()->headerLine - 1;
    const int column = Level()->tabColumn + 46;
    for (const BUNRUI_TAG& entry : table->entries) {
        const std::string code = entry.code;
        SCOPED_TRACE("vendor code " + code);
        services.boxes->Clear();
        Command(1050);
        TypeOver(code);
        EXPECT_EQ(Row(line, column, column + width - 1), RightAligned(code, width));
        Feed(Char(13));
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_STREQ(document->vendorFilterCode, code.c_str());
    }
}

TEST_F(ShippedCodesTest, EveryShippedUnitTypedIntoTheUnitCellIsTakenAsTyped)
{
    const auto table = units.Snapshot();
    std::vector<std::string> shipped;
    for (int n = 0; n < TanniTable::kUnits && table->Name(n)[0] != '\0'; ++n)
        shipped.emplace_back(table->Name(n));
    ASSERT_GT(shipped.size(), 10u);
    ItemRows(static_cast<int>(shipped.size()));
    StartOn(5, 1);
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        SCOPED_TRACE("unit " + std::to_string(i + 1));
        GoTo(static_cast<int>(i));
        Feed(Key(VK_LEFT, false, true)); // Ctrl+Left: the first cell
        ToCell(3);                       // the unit
        services.boxes->Clear();
        TypeOver(shipped[i]);
        Feed(Char(13));
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(std::string(RowAt(static_cast<int>(i)).unit), shipped[i]);
    }
}

TEST_F(ShippedCodesTest, TheWorkTypeCellIsAsWideAsTheLongestWorkTypeCode)
{
    INFORM record = sorvi::settings::CurrentInform();
    record.linkDorna = 1;
    sorvi::settings::SetInform(record);
    sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(temp.Path()), "1,Kiso\n12345,Kutai\n"_sj);
    workTypes = std::make_unique<DNKOSHU>(temp.Path());
    ASSERT_EQ(workTypes->LongestCode(), 5);
    ItemRows(1);
    StartOn(7, 1);
    Feed(Key(VK_LEFT, false, true));
    ToCell(2); // the work type
    TypeOver("12345");
    EXPECT_EQ(Row(kFirstLine, 41, 45), "12345");
    Feed(Char(13));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_STREQ(RowAt(0).dnKoshuCode, "12345");
    EXPECT_EQ(Row(kFirstLine, 41, 51), "12345 Kutai");
}

} // namespace
} // namespace sorvi::editor::test
