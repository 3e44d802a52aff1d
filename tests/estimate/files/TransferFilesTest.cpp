#include "estimate/document/KojiEstim.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "platform/Services.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using sorvi::platform::MessageIcon;
using sorvi::test::FileWriteFailure;
using sorvi::test::ReadWholeFile;
using sorvi::test::ScopedEnv;
using sorvi::test::TempFolder;
using sorvi::test::WriteWholeFile;

// An estimate whose rows were made in another order than the tree shows
// them (ids in brackets, sequences in the tree):
//   [1] sheet S  (breakdown sheet, 2 x 5000)
//         [2] c1   priced item inside the sheet
//   [0] group G
//         [4] a    item 3 x 1234.5
//         [3] exp  expense row 1234, hidden
//         [5] note comment    [6] sub subtotal    [7] tot total
//         [8] h    hidden item
//   [9] X  a bare item at level 0
// plus one freed row [10].
class TransferFilesTest : public sorvi::estimate::test::EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        SetSettings([](INFORM& r) {
            r.quantityDecimals = 2;
            r.unitPriceDecimals = 1;
        });
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
        KojiInformation& h = doc.header;
        std::strcpy(h.estimateNo, "E-001");
        std::strcpy(h.projectName, "本社改修工事"_sj);
        std::strcpy(h.site, "東京都港区"_sj);
        std::strcpy(h.customer, "山田建設"_sj);
        std::strcpy(h.customer2, "");
        std::strcpy(h.personInCharge, "鈴木"_sj);
        h.submissionDate = {5, 3, 7};
        h.budgetTotal = fixed(152345000);
        h.budgetTax = fixed(7617250);
        h.submittedTotal = fixed(190000000);
        h.submittedTax = fixed(9500000);

        g = Row(0, -1, RowItem, 1, "G");
        s = Row(0, -1, RowItem, 0, "S");
        doc.Row(s)->isBreakdownSheet = 1;
        doc.Row(s)->breakdownQuantity = fixed(20000);
        Priced(s, "K01", "V1", 50000000, 100000000);
        c1 = Row(1, s, RowItem, 0, "c1");
        Priced(c1, "K09", "V9", 25000000, 50000000);
        exp = Row(1, g, RowExpense, 1, "exp");
        Priced(exp, "K03", "V3", 12340000, 12340000);
        a = Row(1, g, RowItem, 0, "a");
        Priced(a, "K02", "V2", 12345000, 37035000);
        Row(1, g, RowComment, 2, "note");
        Row(1, g, RowSubtotal, 3, "sub");
        Row(1, g, RowTotal, 4, "tot");
        const int hidden = Row(1, g, RowItem, 5, "h");
        x = Row(0, -1, RowItem, 2, "X");
        const int freed = Row(0, -1, RowItem, 3, "freed");
        doc.RepairLinks();
        doc.Row(freed)->Clear();
        doc.Row(exp)->hidden = 1;
        doc.Row(hidden)->hidden = 1;
        doc.Row(g)->budgetAmount = fixed(49375000);
    }

    int Row(int level, int parent, int kind, int sequence, const char* name)
    {
        const int id = doc.NewRow(level, parent, kind, sequence);
        doc.Row(id)->name.SetCut(name);
        return id;
    }
    void Priced(int id, const char* workType, const char* vendor, std::int64_t unitPrice, std::int64_t amount)
    {
        KojiEstim_Tag* row = doc.Row(id);
        std::strcpy(row->dnKoshuCode, workType);
        std::strcpy(row->bunruiCode, vendor);
        row->budgetUnitPrice = fixed(unitPrice);
        row->budgetAmount = fixed(amount);
    }
    std::vector<int> View() const { return std::vector<int>(doc.Items, doc.Items + doc.Used); }
    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return services.boxes->Shown(); }

    TempFolder temp{"sorvi-transfer"};
    fs::path dataFolder = temp / "data";
    fs::path configHome = temp / "config";
    bool made = fs::create_directories(dataFolder) && fs::create_directories(configHome);
    ScopedEnv home{"SORVIMAX_HOME", dataFolder.c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", configHome.c_str()};
    sorvi::platform::ScopedRecordingServices services;
    KojiEstim doc;
    int g = -1, s = -1, c1 = -1, exp = -1, a = -1, x = -1;
};

const std::string kDornaHeader = std::string("Sorvimax 3.00\tE-001\t") + "本社改修工事"_sj + "\t" + "東京都港区"_sj +
                                 "\t" + "山田建設"_sj + "\t\t07.03.05\t" + "鈴木"_sj +
                                 "\t15234.5\t761.725\t19000\t950\t" + "鈴木"_sj + "\t\r\n";

TEST_F(TransferFilesTest, DornaFileHoldsThePricedRowsInCreationOrder)
{
    ASSERT_TRUE(RegWriteString("DornaFolder", (temp / "dorna").string()));
    fs::create_directories(temp / "dorna");
    const std::vector<int> viewBefore = View();

    EXPECT_EQ(doc.TransferToDorna(), 1);

    // The sheet goes as one row and its item stays behind; the group G does
    // not go, its priced rows do (hidden rows too), in the order they were
    // made: exp before a, the hidden h before X. The third field is the budget unit price
    // with the quantity decimals, the fourth with the unit-price decimals.
    EXPECT_EQ(ReadWholeFile(temp / "dorna" / "SorviData.txt"), kDornaHeader + "K01\tV1\t5000\t5000\t10000\r\n"
                                                                              "K03\tV3\t1234\t1234\t1234\r\n"
                                                                              "K02\tV2\t1234.50\t1234.5\t3704\r\n"
                                                                              "\t\t0\t0\t0\r\n"
                                                                              "\t\t0\t0\t0\r\n");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes[0].text, "Dornaへデータを転送しました."_sj);
    EXPECT_EQ(boxes[0].caption, "Dornaデータの転送"_sj);
    EXPECT_EQ(View(), viewBefore);
    EXPECT_EQ(fs::directory_iterator(temp / "dorna")->path().filename(), "SorviData.txt") << "no temporary left";
}

TEST_F(TransferFilesTest, DornaFileGoesToTheProgramFolderWhenNoneIsSet)
{
    EXPECT_EQ(doc.TransferToDorna(), 1);
    EXPECT_EQ(ReadWholeFile(dataFolder / "SorviData.txt").substr(0, kDornaHeader.size()), kDornaHeader);
}

TEST_F(TransferFilesTest, DornaFailuresSayWhyAndKeepTheOldFile)
{
    // An unreachable folder is refused before anything is written.
    ASSERT_TRUE(RegWriteString("DornaFolder", (temp / "missing").string()));
    EXPECT_EQ(doc.TransferToDorna(), 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(
        boxes[0].text,
        "Dornaフォルダに接続できませんでした.\n接続するにはシステム情報の設定でDornaフォルダを再指定してください."_sj);
    EXPECT_EQ(boxes[0].caption, "Sorvimax Dornaフォルダへの接続"_sj);
    EXPECT_FALSE(fs::exists(temp / "missing"));

    // The target name is taken by a folder: the file cannot be put there.
    fs::create_directories(temp / "taken" / "SorviData.txt");
    ASSERT_TRUE(RegWriteString("DornaFolder", (temp / "taken").string()));
    services.boxes->Clear();
    EXPECT_EQ(doc.TransferToDorna(), 0);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[0].caption, "Dorna転送ファイルの保存"_sj);
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "taken"), fs::directory_iterator()), 1);

    // A write that fails half way leaves the file of the last transfer.
    const fs::path dorna = temp / "dorna";
    fs::create_directories(dorna);
    WriteWholeFile(dorna / "SorviData.txt", "old transfer\r\n");
    ASSERT_TRUE(RegWriteString("DornaFolder", dorna.string()));
    services.boxes->Clear();
    {
        FileWriteFailure limit(kDornaHeader.size() + 10);
        EXPECT_EQ(doc.TransferToDorna(), 0);
    }
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Dorna転送ファイルの保存"_sj);
    EXPECT_EQ(ReadWholeFile(dorna / "SorviData.txt"), "old transfer\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dorna), fs::directory_iterator()), 1);
}

const std::string kPeltoHeader =
    std::string("SorvimaxData\t") + "本社改修工事"_sj + "\t" + "山田建設"_sj + "\t" + "東京都港区"_sj + "\t\r\n";

TEST_F(TransferFilesTest, PeltoFileHoldsTheItemsOfOneLevelInTreeOrder)
{
    const fs::path pelto = temp / "pelto";
    fs::create_directories(pelto);
    ASSERT_TRUE(RegWriteString("PeltoFolder", pelto.string()));
    doc.BuildChildOrder(g, 1);
    const std::vector<int> viewBefore = View();
    ASSERT_FALSE(viewBefore.empty());

    // Level 1: the items only (no expense, comment, subtotal, total or hidden
    // row), each with its parent's name; the sheet's item comes first
    // because the sheet stands first in the tree.
    EXPECT_EQ(doc.TransferToPelto(1), 1);
    EXPECT_EQ(ReadWholeFile(pelto / "SorviLink.txt"), kPeltoHeader + "c1\tS\t5000\t\r\n"
                                                                     "a\tG\t3703.5\t\r\n");
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Peltoへデータを転送しました."_sj);
    EXPECT_EQ(boxes[0].caption, "Peltoへデータ転送"_sj);
    EXPECT_EQ(View(), viewBefore) << "the view is given back";

    // Level 0: no parent names.
    EXPECT_EQ(doc.TransferToPelto(0), 1);
    EXPECT_EQ(ReadWholeFile(pelto / "SorviLink.txt"), kPeltoHeader + "S\t\t10000\t\r\n"
                                                                     "G\t\t4937.5\t\r\n"
                                                                     "X\t\t0\t\r\n");
    EXPECT_EQ(View(), viewBefore);
}

TEST_F(TransferFilesTest, PeltoLevelWithoutItemsLeavesNoFile)
{
    const fs::path pelto = temp / "pelto";
    fs::create_directories(pelto);
    ASSERT_TRUE(RegWriteString("PeltoFolder", pelto.string()));
    WriteWholeFile(pelto / "SorviLink.txt", "an older transfer\r\n");

    EXPECT_EQ(doc.TransferToPelto(3), 1);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes[0].text, "転送するデータがありませんでした."_sj);
    EXPECT_EQ(boxes[0].caption, "Peltoへデータ転送"_sj);
    EXPECT_TRUE(fs::is_empty(pelto));
}

TEST_F(TransferFilesTest, PeltoFailuresLeaveNoPartialFile)
{
    // A folder that does not exist: the file cannot be created.
    ASSERT_TRUE(RegWriteString("PeltoFolder", (temp / "missing").string()));
    EXPECT_EQ(doc.TransferToPelto(1), 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[0].caption, "Pelto転送ファイルの保存"_sj);

    // A write failure after some rows: the last complete file stays, with no
    // half-written one beside it.
    const fs::path pelto = temp / "pelto";
    fs::create_directories(pelto);
    ASSERT_TRUE(RegWriteString("PeltoFolder", pelto.string()));
    WriteWholeFile(pelto / "SorviLink.txt", "an older transfer\r\n");
    doc.BuildChildOrder(-1, 1);
    const std::vector<int> viewBefore = View();
    services.boxes->Clear();
    {
        FileWriteFailure limit(kPeltoHeader.size() + 5);
        EXPECT_EQ(doc.TransferToPelto(0), 0);
    }
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Pelto転送ファイルの保存"_sj);
    EXPECT_EQ(ReadWholeFile(pelto / "SorviLink.txt"), "an older transfer\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(pelto), fs::directory_iterator()), 1);
    EXPECT_EQ(View(), viewBefore);
}

} // namespace
