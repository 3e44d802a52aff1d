/*
 * These tests cover the system-settings dialog model. LoadSettings fills Values() and the
 * labour-rate Grid(); Ok() passes the values through the settings record's validation, writes the
 * 64-byte record file and saves the grid into the process-wide labour-rate columns. It also stores
 * folder choices in the registry and calls the SettingsReloads hooks only when what they depend on
 * changed. The fixture resets the process-wide record and LabourColumnCount around each test,
 * because Ok() changes both. Recording services catch message boxes instead of showing them.
 */
#include "shell/dialogs/SystemSettingsModel.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "platform/Services.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace fs = std::filesystem;
using namespace sorvi::dialogs;
using sorvi::test::ReadWholeFile;

namespace {

// Counting the calls lets a test check that Ok() reloads only after the matching change.
class CountingReloads final : public SettingsReloads {
public:
    void ReloadMasters() override { ++masters; }
    void ReloadVendorsAndWorkTypes() override { ++vendors; }
    int masters = 0;
    int vendors = 0;
};

class SystemSettingsModelTest : public sorvi::test::SettingsTestEnvironment {
protected:
    SystemSettingsModelTest()
    {
        // Validate first, so the starting record keeps the same ranges Ok() applies.
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
        LabourColumnCount = 5;
    }
    ~SystemSettingsModelTest() override
    {
        // Reset again, so this test's Ok() does not carry into the next test through the
        // process-wide record.
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
        LabourColumnCount = 5;
    }

    // The int32 at a byte offset of the saved record.
    std::int32_t Saved(std::size_t offset) const
    {
        const std::string bytes = ReadWholeFile(dataFolder_ / INFORM::kFileName);
        std::int32_t value = 0;
        // A file shorter than offset + 4 bytes reads as 0 instead of past its end. The bytes are
        // copied in host order.
        if (bytes.size() >= offset + 4)
            std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }

    sorvi::platform::ScopedRecordingServices services_;
    BUGAKARI columns_; // the process-wide labour-rate columns
    CountingReloads reloads_;
};

} // namespace

TEST_F(SystemSettingsModelTest, FontSizeAloneIsSavedWithoutRestartNotice)
{
    // Only the font size changes, so Ok() shows no box and the new size reaches the current record
    // at once, saved at offset 4.
    SystemSettingsModel model(reloads_);
    model.LoadSettings();
    model.Values().fontSize = 11;
    model.Ok();
    EXPECT_EQ(services_.boxes->Count(), 0u);
    EXPECT_EQ(ReadWholeFile(dataFolder_ / INFORM::kFileName).size(), 64u);
    EXPECT_EQ(Saved(0), 3000);
    EXPECT_EQ(Saved(4), 11);
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 11);
}

// The running program keeps the count it started with: every row's block
// was sized by it.
TEST_F(SystemSettingsModelTest, LabourColumnCountChangeIsAnnouncedSavedAndLeftForTheRestart)
{
    SystemSettingsModel model(reloads_);
    model.LoadSettings();
    model.Values().labourColumns = 6;
    model.Ok();
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Sorviの再起動が必要な設定が変更されました.\n一旦Sorviを終了し、再起動してください."_sj);
    EXPECT_EQ(shown[0].caption, "システム情報の設定"_sj);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Information);
    EXPECT_EQ(Saved(60), 6);
    // The new count is saved at offset 60, but the global stays 5, and a document made now still
    // gets 5.
    EXPECT_EQ(LabourColumnCount.load(), 5);
    KojiEstim document;
    EXPECT_EQ(document.labourColumnCount, 5);
}

TEST_F(SystemSettingsModelTest, PagesValuesGoThroughTheRecordsValidation)
{
    SystemSettingsModel model(reloads_);
    model.LoadSettings();
    // The page holds 23 for a record of 30 rows. Ok() saves 30 at offset 8, and the tax rate 0,
    // below 3, comes out as 5 at offset 12.
    EXPECT_EQ(model.Values().screenRows, 23); // 30 rows
    model.Values().taxRate = 0;               // outside the record's 3..20
    model.Values().screenRows = 23;
    model.Values().roundingKind = kNoChoice;
    model.Values().adjustedPriceUnit = 1;
    model.Values().priorityMode = 1;
    model.Ok();
    EXPECT_EQ(Saved(12), 5);
    EXPECT_EQ(Saved(8), 30);
    EXPECT_EQ(Saved(16), 1);
    EXPECT_EQ(Saved(28), 0);
    EXPECT_EQ(Saved(36), 1);
}

TEST_F(SystemSettingsModelTest, GridEditsGrowTheListAndAreSavedWithTheColumns)
{
    TStringList five;
    for (int i = 1; i <= 5; ++i)
        five.Add("歩"_sj + std::to_string(i) + "\t\t1000\t2000");
    columns_.SetLines(&five);
    SystemSettingsModel model(reloads_);
    model.LoadSettings();
    LabourRateGrid& grid = model.Grid();
    // Whatever the file holds, the loaded grid has 100 lines; SetLines trims it to the five for
    // the checks below.
    ASSERT_EQ(grid.Lines().size(), 100u); // the columns always hold 100 lines
    grid.SetLines({five[0], five[1], five[2], five[3], five[4]});

    // CellText gives the raw text, while ShownText adds thousands separators. Row 3 is Lines()[2],
    // which is rebuilt with a trailing tab.
    grid.SetCellText(3, 3, "12500");
    EXPECT_EQ(grid.CellText(3, 3), "12500");
    EXPECT_EQ(grid.ShownText(3, 3), "12,500");
    EXPECT_EQ(grid.ShownText(3, 4), "2,000");
    EXPECT_EQ(grid.Lines()[2], "歩3\t\t12500\t2000\t"_sj);
    // Setting row 50 grows the list to 50 lines with empty fillers. Reading row 60 past the end
    // gives empty text.
    grid.SetCellText(50, 2, "鉄筋工"_sj);
    EXPECT_EQ(grid.Lines().size(), 50u);
    EXPECT_EQ(grid.Lines()[48], "");
    EXPECT_EQ(grid.CellText(50, 2), "鉄筋工"_sj);
    EXPECT_EQ(grid.ShownText(60, 3), "");

    // Row 3's price 12500 reaches column index 2 as raw 125000000, that is 12500 × 10000. The
    // saved file ends the line with CRLF and drops the trailing tab.
    model.Ok();
    // Row r is the line of column index r - 1.
    EXPECT_EQ(columns_.BudgetUnitPrice(2).Raw(), 125000000);
    EXPECT_EQ(std::string(columns_.LongName(49)), "鉄筋工"_sj);
    const std::string saved = ReadWholeFile(BUGAKARI::FilePath());
    EXPECT_NE(saved.find("歩3\t\t12500\t2000\r\n"_sj), std::string::npos);
}

// The first Ok() stores the folder label in the empty registry value and reloads vendors once. A
// repeat with nothing changed reloads nothing, turning linkDorna on reloads again, and masters are
// never reloaded.
TEST_F(SystemSettingsModelTest, DornaFolderIsStoredAndReloadsVendorsOnlyWhenItOrTheLinkChanged)
{
    ASSERT_EQ(RegReadString("DornaFolder"), "");
    SystemSettingsModel model(reloads_);
    model.LoadSettings();
    model.Ok();
    EXPECT_EQ(RegReadString("DornaFolder"), model.DornaFolderLabel().string());
    EXPECT_EQ(reloads_.vendors, 1);
    model.LoadSettings();
    model.Ok();
    EXPECT_EQ(reloads_.vendors, 1);
    model.LoadSettings();
    model.Values().linkDorna = true;
    model.Ok();
    EXPECT_EQ(reloads_.vendors, 2);
    EXPECT_EQ(sorvi::settings::CurrentInform().linkDorna, 1);
    EXPECT_EQ(reloads_.masters, 0);
}

TEST_F(SystemSettingsModelTest, LayoutFolderIsWrittenAndReloadedOnlyWhenAnotherIsChosen)
{
    const fs::path other = root_ / "shared";
    fs::create_directories(other);
    SystemSettingsModel model(reloads_);
    model.LoadSettings();
    // Choosing the folder already shown counts as no change: nothing is written and nothing
    // reloads.
    model.ChooseLayoutFolder(model.LayoutFolderLabel()); // the same again
    model.Ok();
    EXPECT_EQ(reloads_.masters, 0);
    EXPECT_EQ(RegReadString("LayoutFolder"), "");

    // Cancel after choosing: the label keeps the choice, nothing is written.
    model.ChooseLayoutFolder(other);
    EXPECT_EQ(model.LayoutFolderLabel(), other.string() + "/");
    EXPECT_EQ(RegReadString("LayoutFolder"), "");

    // The pending choice survives LoadSettings. This Ok() writes it with a trailing slash and
    // reloads masters once.
    model.LoadSettings();
    model.Ok();
    EXPECT_EQ(RegReadString("LayoutFolder"), other.string() + "/");
    EXPECT_EQ(reloads_.masters, 1);
}
