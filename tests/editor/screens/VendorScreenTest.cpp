// The vendor, remark and work-type screens in the real editor: where their
// titles and columns stand, what a typed vendor or work type passes on to
// the rows below and to the rows of the same item after which question,
// what the budget columns of the vendor screen derive, and that a remark
// leaves the row's changed flag alone. The masters come from a vendor file
// and a Dorna work-type file in the test's data folder, with the Dorna
// link on.
#include "tests/editor/screens/InputScreenFixture.h"

#include "common/text/SjisLiteral.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::MessageAnswer;
using Event = sorvi::platform::RecordingPointer::Event;

constexpr int kVendorColumn = 78;

const std::string kSubtreeVendor = "下位のデータもこの業者に統一しますか？"_sj;
const std::string kSameItemVendor = "他の階層に同じ項目がありますが、この業者に統一しますか？"_sj;
const std::string kVendorCaption = "業者の設定"_sj;
const std::string kSubtreeWorkType = "下位のデータもこのDorna工種に統一しますか？"_sj;
const std::string kWorkTypeCaption = "Dorna工種の設定"_sj;

class VendorScreenTest : public InputScreenTest {
protected:
    void SetUp() override
    {
        InputScreenTest::SetUp();
        // The vendors from 「業者.txt」 of the data folder, read while the
        // Dorna link is off; the work types from 「Dorna工種.txt」, read
        // while it is on.
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(temp.Path(), temp.Path()),
                                    "V1,Kita Kogyo\nV2,Minami Kensetsu\n");
        vendors = std::make_unique<BUNRUI>();
        vendors->Load(1, temp.Path(), temp.Path());
        INFORM record = sorvi::settings::CurrentInform();
        record.linkDorna = 1;
        sorvi::settings::SetInform(record);
        sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(temp.Path()), "101,基礎工事\n102,躯体\n"_sj);
        workTypes = std::make_unique<DNKOSHU>(temp.Path());
    }
    void TearDown() override
    {
        InputScreenTest::TearDown();
        workTypes.reset();
        vendors.reset();
    }

    // Types a code (empty: clears it) over the master cell under the
    // cursor, answering the questions it asks with answers; the boxes shown.
    std::vector<sorvi::platform::MessageBoxRequest> TypeCode(const std::string& code,
                                                             std::vector<MessageAnswer> answers = {})
    {
        services.boxes->Clear();
        for (MessageAnswer answer : answers)
            services.boxes->QueueAnswer(answer);
        std::vector<GETKEY> keys = Chars(code);
        keys.insert(keys.begin(), Char(25)); // Ctrl+Y: the field emptied
        keys.push_back(Char(13));
        Feed(keys);
        return Boxes();
    }
    // The cursor to cell n of the row at the view index.
    void ToRowCell(int index, int n)
    {
        GoTo(index);
        Feed(Key(VK_LEFT, false, true)); // Ctrl+Left: the first cell
        ToCell(n);
    }
    static std::string Vendor(const KojiEstim_Tag* row) { return row->bunruiCode; }
    // Whether a text drawn since the surface forgot its calls holds the
    // text.
    bool DrewText(const std::string& wanted) const
    {
        const auto drawn = surface->CallsOf(sorvi::screen::SurfaceCall::Kind::Text);
        return std::any_of(drawn.begin(), drawn.end(), [&](const sorvi::screen::SurfaceCall& call) {
            return call.bytes.find(wanted) != std::string::npos;
        });
    }
    static std::vector<std::string> Texts(const std::vector<sorvi::platform::MessageBoxRequest>& boxes)
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    std::unique_ptr<BUNRUI> vendors;
    std::unique_ptr<DNKOSHU> workTypes;
};

TEST_F(VendorScreenTest, TitlesAndColumnsStandWhereEachScreenHasThem)
{
    // clang-format off
    const Title titles[] = {
        {5, 4, 2, "No."}, {5, 4, 8, "項 目 名 称"_sj}, {5, 4, 44, "数  量"_sj}, {5, 4, 52, "単位"_sj},
        {5, 4, 59, "単  価"_sj}, {5, 4, 67, "実行予算額"_sj}, {5, 4, 80, "業者名称"_sj},
        {5, kTotalLine, 54, "実行予算合計"_sj},
        {6, 4, 2, "No."}, {6, 4, 10, "項 目 名 称"_sj}, {6, 4, 65, "摘  要"_sj}, {6, 4, 94, "コード"_sj},
        {7, 4, 2, "No."}, {7, 4, 8, "項 目 名 称"_sj}, {7, 4, 44, "Dorna 工  種"_sj}, {7, 4, 80, "業者名称"_sj},
    };
    // clang-format on
    const int row = tree->Add(-1, RowItem, Yen(2), Yen(150));
    KojiEstim_Tag& r = *document->Row(row);
    std::strcpy(r.bunruiCode, "V2");
    std::strcpy(r.dnKoshuCode, "102");
    r.remark.SetCut("REMARK");
    std::strcpy(r.itemCode, "C7");
    StartOn(5, 1);
    ExpectTitles(titles);
    // What the rows show, on the screen reached last and back to 5.
    const std::string vendor = vendors->Format(1);
    const int vendorEnd = kVendorColumn - 1 + static_cast<int>(vendor.size());
    EXPECT_EQ(Row(kFirstLine, kVendorColumn, vendorEnd), vendor);
    // The work type's code (as long as the longest code), then its name.
    EXPECT_EQ(Row(kFirstLine, 41, 48), "102 躯体"_sj);
    Feed(Key(VK_LEFT, true));
    ASSERT_EQ(ScreenId(), 6);
    EXPECT_EQ(Row(kFirstLine, 62, 67), "REMARK");
    EXPECT_EQ(Row(kFirstLine, 93, 94), "C7");
    Command(1129); // screen 5 from the menu
    ASSERT_EQ(ScreenId(), 5);
    EXPECT_EQ(Row(kFirstLine, kVendorColumn, vendorEnd), vendor);
    EXPECT_EQ(Row(kFirstLine, 67, 76), "       300");
    EXPECT_EQ(Level()->CurrentScreen()->AmountKind(), 0);
}

TEST_F(VendorScreenTest, UnitPriceDecimalsMoveTheBudgetColumnsAndTheirTitlesLeft)
{
    SetUnitPriceDecimals(2); // the shift is 3
    const int row = tree->Add(-1, RowItem, Yen(2), Yen(150));
    StartOn(5, 1);
    EXPECT_EQ(Row(4, 8, 18), "項 目 名 称"_sj);
    EXPECT_EQ(Row(4, 41, 46), "数  量"_sj);
    EXPECT_EQ(Row(4, 49, 52), "単位"_sj);
    EXPECT_EQ(Row(4, 56, 61), "単  価"_sj);
    EXPECT_EQ(Row(4, 67, 76), "実行予算額"_sj);
    EXPECT_EQ(Row(4, 80, 87), "業者名称"_sj);
    // The unit price takes 12 cells from column 54, a whole price without
    // its decimals.
    EXPECT_EQ(Row(kFirstLine, 54, 65), "      150   ");
    TypeQuantityAndUnitPrice("3", "1.25");
    EXPECT_EQ(document->Row(row)->budgetUnitPrice, sorvi::money::Amount(12500));
    EXPECT_EQ(Row(kFirstLine, 54, 65), "        1.25");
}

TEST_F(VendorScreenTest, ShiftArrowsLeadFromTheVendorScreenAndTheWorkTypeScreenToTheirNeighbours)
{
    tree->Item(-1, 10);
    StartOn(5, 1);
    ASSERT_EQ(ScreenId(), 5);
    Feed(Key(VK_LEFT, true));
    EXPECT_EQ(ScreenId(), 3);
    Feed(Key(VK_RIGHT, true));
    ASSERT_EQ(ScreenId(), 5);
    Feed(Key(VK_RIGHT, true));
    EXPECT_EQ(ScreenId(), 1);
    Command(1131); // screen 7 from the menu
    ASSERT_EQ(ScreenId(), 7);
    Feed(Key(VK_RIGHT, true)); // no screen after it
    EXPECT_EQ(ScreenId(), 7);
    Feed(Key(VK_LEFT, true));
    EXPECT_EQ(ScreenId(), 6);
    Feed(Key(VK_LEFT, true));
    EXPECT_EQ(ScreenId(), 4);
}

TEST_F(VendorScreenTest, BudgetQuantityAndUnitPriceOfTheVendorScreenPriceTheRowAndTheLevel)
{
    const int row = tree->Add(-1, RowItem);
    const int same = tree->Add(-1, RowItem, Yen(1), Yen(100));
    const int uncoded = tree->Add(-1, RowItem, Yen(1), Yen(100));
    for (int id : {row, same}) {
        std::strcpy(document->Row(id)->itemCode, "A");
        document->Row(id)->itemPathCode.SetCut("P");
    }
    StartOn(5, 1);
    TypeQuantityAndUnitPrice("3", "1000");
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.budgetAmount, Yen(3000));
    EXPECT_EQ(Row(kFirstLine, 67, 76), "      3000");
    // Budget first: the standard and submitted sets follow at the cost rate
    // of 80 %.
    EXPECT_EQ(r.standardUnitPrice, Yen(1250));
    EXPECT_EQ(r.submittedAmount, Yen(3750));
    EXPECT_EQ(r.costRate, Yen(80));
    // The other row of the same item takes the unit price; standing in this
    // level, it is priced again with the level.
    EXPECT_EQ(document->Row(same)->budgetUnitPrice, Yen(1000));
    EXPECT_EQ(document->Row(same)->budgetAmount, Yen(1000));
    EXPECT_EQ(Row(kFirstLine + 1, 67, 76), "      1000");
    EXPECT_EQ(Row(kTotalLine, 67, 76), "      4100");

    // A row without an item code gives its price to no other row.
    ToRowCell(2, 4);
    Enter("500");
    EXPECT_EQ(document->Row(uncoded)->budgetUnitPrice, Yen(500));
    EXPECT_EQ(r.budgetUnitPrice, Yen(1000));
    EXPECT_EQ(document->Row(same)->budgetUnitPrice, Yen(1000));

    // Under standard priority a new unit price sets the cost rate from the
    // standard price instead.
    document->header.priorityMode = 0;
    ToRowCell(0, 4);
    Enter("1125");
    EXPECT_EQ(r.standardUnitPrice, Yen(1250));
    EXPECT_EQ(r.costRate, Yen(90));

    // A vendor given to the same item in this level shows there at once.
    Feed(Key(VK_RIGHT, false, true)); // Ctrl+Right: the vendor cell
    EXPECT_EQ(Texts(TypeCode("V1", {MessageAnswer::Yes})), std::vector<std::string>{kSameItemVendor});
    const std::string vendor = vendors->Format(0);
    EXPECT_EQ(Row(kFirstLine + 1, kVendorColumn, kVendorColumn - 1 + static_cast<int>(vendor.size())), vendor);
}

TEST_F(VendorScreenTest, VendorOfARowWithChildrenGoesToEveryVisibleRowBelowItOnlyAfterYes)
{
    const int parent = tree->Add(-1, RowItem);
    const int child = tree->Add(parent, RowItem);
    const int grandchild = tree->Add(child, RowItem, Yen(1), Yen(100));
    const int hidden = tree->Add(child, RowItem, Yen(1), Yen(100));
    const int comment = tree->Add(parent, RowComment);
    const int sibling = tree->Add(-1, RowItem, Yen(1), Yen(100));
    document->Row(hidden)->hidden = 1;
    StartOn(5, 1);
    struct Case {
        const char* code;
        MessageAnswer answer;
        const char* below; // the vendor of the rows below afterwards
    };
    const Case cases[] = {{"V1", MessageAnswer::No, ""}, {"V2", MessageAnswer::Yes, "V2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ToRowCell(0, 5);
        surface->Forget();
        const std::size_t pointerEvents = services.pointer->Events().size();
        const auto boxes = TypeCode(c.code, {c.answer});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kSubtreeVendor);
        EXPECT_EQ(boxes[0].caption, kVendorCaption);
        EXPECT_EQ(Vendor(document->Row(parent)), c.code);
        // While the rows below take it, the message line asks to wait and
        // the pointer is busy.
        const bool passed = c.answer == MessageAnswer::Yes;
        EXPECT_EQ(DrewText("お待ちください..."_sj), passed);
        const auto events = services.pointer->Events();
        const Event busy{Event::MainWindowBusy, sorvi::platform::CursorShape::Default, true};
        EXPECT_EQ(std::find(events.begin() + static_cast<std::ptrdiff_t>(pointerEvents), events.end(), busy) !=
                      events.end(),
                  passed);
        EXPECT_FALSE(services.pointer->MainWindowBusy());
        for (int id : {child, grandchild, comment})
            EXPECT_EQ(Vendor(document->Row(id)), c.below) << id;
        EXPECT_EQ(Vendor(document->Row(hidden)), "");
        EXPECT_EQ(Vendor(document->Row(sibling)), "");
    }
    // The vendor's name stands on the row; the level's view is the level's
    // rows again.
    const std::string name = vendors->Format(1);
    EXPECT_EQ(Row(kFirstLine, kVendorColumn, kVendorColumn - 1 + static_cast<int>(name.size())), name);
    ASSERT_EQ(document->Used, 2);
    EXPECT_EQ(document->Items[0], parent);
    EXPECT_EQ(document->Items[1], sibling);

    // A row without children asks nothing.
    ToRowCell(1, 5);
    EXPECT_TRUE(TypeCode("V1").empty());
    EXPECT_EQ(Vendor(document->Row(sibling)), "V1");
}

TEST_F(VendorScreenTest, VendorGoesToTheRowsOfTheSameItemButNotBelowThem)
{
    // One item, "A" on path "P", at the top and in a group, each with a row
    // below it; the same code on another path is another item.
    const int item = tree->Add(-1, RowItem);
    const int itemChild = tree->Add(item, RowItem, Yen(1), Yen(100));
    const int group = tree->Add(-1, RowItem);
    const int same = tree->Add(group, RowItem);
    const int sameChild = tree->Add(same, RowItem, Yen(1), Yen(100));
    const int otherPath = tree->Add(group, RowItem, Yen(1), Yen(100));
    const int uncoded = tree->Add(-1, RowItem);
    tree->Add(uncoded, RowItem, Yen(1), Yen(100));
    // Item "B" on path "P" twice, without children.
    const int leaf = tree->Add(-1, RowItem, Yen(1), Yen(100));
    const int sameLeaf = tree->Add(group, RowItem, Yen(1), Yen(100));
    for (int id : {item, same, otherPath})
        std::strcpy(document->Row(id)->itemCode, "A");
    for (int id : {leaf, sameLeaf})
        std::strcpy(document->Row(id)->itemCode, "B");
    for (int id : {item, same, leaf, sameLeaf})
        document->Row(id)->itemPathCode.SetCut("P");
    document->Row(otherPath)->itemPathCode.SetCut("Q");
    StartOn(5, 1);

    struct Case {
        int index; // of the edited row
        const char* code;
        std::vector<MessageAnswer> answers;
        std::vector<std::string> questions;
        const char* itemChildVendor;
        const char* sameVendor;
    };
    const Case cases[] = {
        // A known vendor: first the rows below, then the same item.
        {0, "V1", {MessageAnswer::Yes, MessageAnswer::Yes}, {kSubtreeVendor, kSameItemVendor}, "V1", "V1"},
        // No to the same item keeps it.
        {0, "V2", {MessageAnswer::Yes, MessageAnswer::No}, {kSubtreeVendor, kSameItemVendor}, "V2", "V1"},
        // A cleared vendor is not passed down; the same item is still asked.
        {0, "", {MessageAnswer::Yes}, {kSameItemVendor}, "V2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ToRowCell(c.index, 5);
        const auto boxes = TypeCode(c.code, c.answers);
        EXPECT_EQ(Texts(boxes), c.questions);
        for (const auto& box : boxes)
            EXPECT_EQ(box.caption, kVendorCaption);
        EXPECT_EQ(Vendor(document->Row(item)), c.code);
        EXPECT_EQ(Vendor(document->Row(itemChild)), c.itemChildVendor);
        EXPECT_EQ(Vendor(document->Row(same)), c.sameVendor);
        EXPECT_EQ(Vendor(document->Row(sameChild)), "");
        EXPECT_EQ(Vendor(document->Row(otherPath)), "");
    }

    // A row without children asks only about the same item.
    ToRowCell(3, 5);
    EXPECT_EQ(Texts(TypeCode("V2", {MessageAnswer::Yes})), std::vector<std::string>{kSameItemVendor});
    EXPECT_EQ(Vendor(document->Row(sameLeaf)), "V2");

    // A row without an item code has no same items: a cleared vendor asks
    // nothing.
    ToRowCell(2, 5);
    EXPECT_TRUE(TypeCode("").empty());
}

TEST_F(VendorScreenTest, WorkTypeGoesDownAfterYesAndAnUnknownCodeAsksNothing)
{
    const int parent = tree->Add(-1, RowItem);
    const int child = tree->Add(parent, RowItem, Yen(1), Yen(100));
    const int leaf = tree->Add(-1, RowItem, Yen(1), Yen(100));
    std::strcpy(document->Row(leaf)->itemCode, "A");
    StartOn(7, 1);
    ASSERT_EQ(ScreenId(), 7);

    ToRowCell(0, 2);
    auto boxes = TypeCode("101", {MessageAnswer::Yes});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kSubtreeWorkType);
    EXPECT_EQ(boxes[0].caption, kWorkTypeCaption);
    EXPECT_STREQ(document->Row(parent)->dnKoshuCode, "101");
    EXPECT_STREQ(document->Row(child)->dnKoshuCode, "101");

    // A code the master does not hold is refused by the code input; cleared
    // instead, the row asks nothing and the rows below keep theirs.
    ToRowCell(0, 2);
    boxes = TypeCode("999");
    Feed(Char(25));
    Feed(Char(13));
    for (const auto& box : Boxes())
        EXPECT_NE(box.caption, kWorkTypeCaption);
    EXPECT_STREQ(document->Row(parent)->dnKoshuCode, "");
    EXPECT_STREQ(document->Row(child)->dnKoshuCode, "101");

    // A row without children asks nothing.
    ToRowCell(1, 2);
    EXPECT_TRUE(TypeCode("102").empty());
    EXPECT_STREQ(document->Row(leaf)->dnKoshuCode, "102");

    // The vendor of this screen asks as on the vendor screen.
    ToRowCell(0, 3);
    boxes = TypeCode("V1", {MessageAnswer::Yes});
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSubtreeVendor});
    EXPECT_EQ(Vendor(document->Row(child)), "V1");
}

TEST_F(VendorScreenTest, RemarkAndItemCodeLeaveTheRowsChangedFlagAndMarkTheDocumentModified)
{
    const int first = tree->Add(-1, RowItem, Yen(1), Yen(100));
    const int second = tree->Add(-1, RowItem, Yen(1), Yen(100));
    StartOn(6, 1);
    ASSERT_EQ(ScreenId(), 6);
    struct Case {
        int id;
        int index;
        int changed;
    };
    for (const Case& c : {Case{first, 0, 0}, Case{second, 1, 1}}) {
        document->Row(c.id)->changed = c.changed;
        document->changed = 0;
        ToRowCell(c.index, 2);
        Enter("NOTE");
        EXPECT_STREQ(document->Row(c.id)->remark, "NOTE");
        EXPECT_EQ(Cell(), 3);
        Enter("X12");
        EXPECT_STREQ(document->Row(c.id)->itemCode, "X12");
        EXPECT_EQ(document->Row(c.id)->changed, c.changed);
        EXPECT_EQ(document->changed, 1);
    }
    EXPECT_EQ(Row(kFirstLine, 62, 65), "NOTE");
    EXPECT_EQ(Row(kFirstLine + 1, 93, 95), "X12");
}

TEST_F(VendorScreenTest, CalculatorOnTheRemarkAndWorkTypeScreensStoresNothing)
{
    const int row = tree->Add(-1, RowItem, Yen(2), Yen(100));
    StartOn(6, 1);
    for (int screenId : {6, 7}) {
        SCOPED_TRACE(screenId);
        if (ScreenId() != screenId)
            Feed(Key(VK_RIGHT, true));
        ASSERT_EQ(ScreenId(), screenId);
        for (int cell = 0; cell < 4; ++cell) {
            ToRowCell(0, cell);
            Feed(F(8, true));
            const Popup p = FindCalculator();
            ASSERT_NE(p.line, 0) << cell;
            EXPECT_EQ(Row(p.line + 1, p.column + 1, p.column + 4), "    ");
            Feed(Chars("7"));
            Feed(Char(13));
            Feed(Char(13));
            EXPECT_EQ(FindCalculator().line, 0);
        }
    }
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.budgetQuantity, Yen(2));
    EXPECT_EQ(r.budgetUnitPrice, Yen(100));
    EXPECT_STREQ(r.remark, "");
    EXPECT_STREQ(r.itemCode, "");
    EXPECT_STREQ(r.bunruiCode, "");
    EXPECT_STREQ(r.dnKoshuCode, "");
}

} // namespace
} // namespace sorvi::editor::test
