// The estimate print's set-up dialog without its window: first-run
// controls, the stored record, the layout list and choice with the paper it
// gives the fake printer, the closing rules and the target, on a settings
// store and layout folder of the test's own.
#include "common/settings/Registry.h"
#include "platform/Services.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/EstimPrintSetUpModel.h"
#include "printing/estimprint/LayoutFiles.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sorvi::estimprint;
using namespace sorvi::sjis_literal;
using sorvi::test::FakePrintDevice;
using sorvi::test::ScopedEnv;
using sorvi::test::TempFolder;
using sorvi::test::WriteRowLayout;
namespace fs = std::filesystem;

// The members are built in their declared order, so home_ exists before both environment overrides
// take its path. They are destroyed in reverse order, so the variables are restored before the
// folder is removed. Each test thus gets fresh layout files and settings.
class EstimPrintSetUpModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Two landscape layouts of different papers give ChooseLayout two distinct paper results
        // to switch between.
        ASSERT_TRUE(WriteRowLayout(home_ / u8"A4横.qzLay", 2, 10, A4Landscape));
        ASSERT_TRUE(WriteRowLayout(home_ / u8"B5横.qzLay", 2, 10, B5Landscape));
        // The device starts on A4 portrait, so any later paper or orientation change can only come
        // from a chosen layout.
        device_.SetPaperCode(sorvi::canvas::kPaperA4);
        device_.SetOrientation(sorvi::canvas::kPortrait);
    }
    // The record is read as 24 32-bit values, which is 96 bytes. An empty string means
    // RegReadBinary reported failure, and the tests use that to show that nothing was stored.
    static std::string StoredRecord()
    {
        std::array<std::int32_t, 24> values{};
        return RegReadBinary(EstimPrintParam::kValueName, values.data(), sizeof values)
                   ? std::string(reinterpret_cast<const char*>(values.data()), sizeof values)
                   : std::string();
    }
    // These are the boxes the recording services saw, in the order they were shown.
    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return services_.boxes->Shown(); }

    TempFolder home_{"sorvi-estimprint-home"};
    ScopedEnv dataFolder_{"SORVIMAX_HOME", home_.Path().c_str()};
    ScopedEnv configHome_{"XDG_CONFIG_HOME", home_.Path().c_str()};
    sorvi::platform::ScopedRecordingServices services_;
    FakePrintDevice device_;
};

TEST_F(EstimPrintSetUpModelTest, AFirstRunShowsTheDefaultOptions)
{
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    // These are the first-run values of the 21 dialog controls. Indices 21 to 23 are not controls,
    // and they are checked only in the stored record below.
    const int expected[21] = {1, 1, 1, 1, 0, 1, 1, 1, 0, 7, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(model.Control(i), expected[i]) << i;
    // RowNumberStyle returns an index into kRowNumberItems. By default level 0 uses letters and
    // levels 1 to 6 use decimal numbers.
    EXPECT_EQ(std::string(kRowNumberItems[model.RowNumberStyle(0)]), "A,B,C ...");
    for (int level = 1; level < 7; ++level)
        EXPECT_EQ(std::string(kRowNumberItems[model.RowNumberStyle(level)]), "1,2,3 ...");
    EXPECT_EQ(model.PrinterName(), "fake");
    EXPECT_EQ(model.LayoutNames(), (std::vector<std::string>{"A4横"_sj, "B5横"_sj}));
    // Nothing stored and no shipped layout: the first one listed.
    EXPECT_EQ(model.LayoutText(), "A4横"_sj);
    EXPECT_EQ(model.LayoutIndex(), 0);
    EXPECT_TRUE(Boxes().empty());

    // Closing stores all 96 bytes, the reserved values 1 as they were read.
    model.SetControl(EstimPrintParam::PrintCover, 0);
    model.SetControl(EstimPrintParam::Copies, 9); // the up-down stops at 5
    // A successful Print close writes three things: the record, the layout name under
    // kLayoutFileValue, and the current choice that the print then reads.
    ASSERT_TRUE(model.Close(SetUpButton::Print));
    const std::string stored = StoredRecord();
    ASSERT_EQ(stored.size(), 96u);
    EstimPrintParam read = EstimPrintParam::Load();
    EXPECT_EQ(read[EstimPrintParam::PrintCover], 0);
    EXPECT_EQ(read[EstimPrintParam::Copies], 5);
    for (int i = 21; i < 24; ++i)
        EXPECT_EQ(read[i], 1) << i;
    EXPECT_EQ(RegReadString(kLayoutFileValue), "A4横"_sj);
    // The buttons map to targets as these tests show: Print gives 0, Preview gives 1 and Pdf gives
    // 3.
    EXPECT_EQ(model.Target(), 0);
    const EstimPrintChoice choice = CurrentEstimPrintChoice();
    EXPECT_EQ(choice.layoutName, "A4横"_sj);
    EXPECT_EQ(choice.layoutPath, home_ / u8"A4横.qzLay");
    // The choice carries the clamped options that were stored, not the value of 9 that was
    // entered.
    EXPECT_EQ(choice.options, read);
    EXPECT_EQ(choice.target, 0);
}

TEST_F(EstimPrintSetUpModelTest, AStoredRecordOfAnotherSizeGivesTheDefaults)
{
    const std::array<std::int32_t, 24> zeros{};
    // A record of 95 bytes, one short of 24 values, is not read in part. Load returns the defaults
    // instead.
    ASSERT_TRUE(RegWriteBinary(EstimPrintParam::kValueName, zeros.data(), 95));
    EXPECT_EQ(EstimPrintParam::Load(), EstimPrintParam::Defaults());
    // A record of exactly 96 bytes is taken as it is, even when every value is zero.
    ASSERT_TRUE(RegWriteBinary(EstimPrintParam::kValueName, zeros.data(), 96));
    EXPECT_EQ(EstimPrintParam::Load().values, zeros);
    // A stored record's controls come back; an unknown combo item shows no
    // selection and the up-downs clamp.
    std::array<std::int32_t, 24> values = EstimPrintParam::Defaults().values;
    // The three edits each exercise one rule. At index 9 the value 0 clamps up to 1. At index 10
    // the value 8 clamps down to 5. At index 15 the value 7 is no item of its combo, so it shows
    // -1, and level 1 then has kNoNumbers.
    values[9] = 0;
    values[10] = 8;
    values[15] = 7;
    ASSERT_TRUE(RegWriteBinary(EstimPrintParam::kValueName, values.data(), 96));
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    EXPECT_EQ(model.Control(9), 1);
    EXPECT_EQ(model.Control(10), 5);
    EXPECT_EQ(model.Control(15), -1);
    EXPECT_EQ(model.RowNumberStyle(1), kNoNumbers);
}

TEST_F(EstimPrintSetUpModelTest, ALayoutGivesItsPaperToThePrinterAtOnce)
{
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    // ChooseLayout reads the layout header and sets the device paper at once, before any close.
    model.ChooseLayout("A4横"_sj);
    EXPECT_EQ(device_.PaperCode(), 9);
    // Both landscape layouts give the same orientation. Only the paper code tells them apart.
    EXPECT_EQ(device_.Orientation(), 2);
    model.ChooseLayout("B5横"_sj);
    EXPECT_EQ(device_.PaperCode(), 13);
    EXPECT_EQ(device_.Orientation(), 2);
    EXPECT_EQ(model.LayoutIndex(), 1);
    // A name that is no layout file changes nothing and says nothing yet.
    sorvi::test::WriteWholeFile(home_ / u8"壊れ.qzLay", "not a layout");
    model.ChooseLayout("壊れ"_sj);
    EXPECT_EQ(device_.PaperCode(), 13);
    EXPECT_TRUE(Boxes().empty());
    // The bad choice is reported only at close. Close returns false, which leaves the dialog open.
    EXPECT_FALSE(model.Close(SetUpButton::Print));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "レイアウトファイルの情報が不正です.選択し直して下さい."_sj);
}

// The first print of a new installation: nothing is stored, and the
// shipped layout in the folder is chosen, so that every button prints.
TEST_F(EstimPrintSetUpModelTest, TheFirstPrintTakesTheShippedLayout)
{
    // The shipped layout is copied from data/defaults in the source tree, as the third file beside
    // the two written in SetUp.
    const fs::path shipped = fs::path(SORVI_SOURCE_DIR) / "data" / "defaults" / u8"見積書A4縦.qzLay";
    fs::copy_file(shipped, home_ / u8"見積書A4縦.qzLay");
    for (const SetUpButton button : {SetUpButton::Print, SetUpButton::Pdf, SetUpButton::Preview}) {
        // The previous round's close stored the shipped name. Clearing it gives each button a
        // first-run start.
        ASSERT_TRUE(RegWriteString(kLayoutFileValue, ""));
        EstimPrintSetUpModel model;
        ASSERT_TRUE(model.Prepare(device_));
        ASSERT_EQ(model.LayoutNames().size(), 3u);
        EXPECT_EQ(model.LayoutText(), "見積書A4縦"_sj);
        EXPECT_EQ(model.LayoutIndex(), 2);
        EXPECT_TRUE(model.Close(button));
        EXPECT_EQ(RegReadString(kLayoutFileValue), "見積書A4縦"_sj);
        EXPECT_EQ(CurrentEstimPrintChoice().layoutPath, home_ / u8"見積書A4縦.qzLay");
        // The shipped layout's paper reaches the device. Its orientation differs from that of the
        // landscape layouts.
        EXPECT_EQ(device_.PaperCode(), 9);
        EXPECT_EQ(device_.Orientation(), 1);
    }
    EXPECT_TRUE(Boxes().empty());
    // A stored choice is kept over the shipped one.
    ASSERT_TRUE(RegWriteString(kLayoutFileValue, "B5横"_sj));
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    EXPECT_EQ(model.LayoutText(), "B5横"_sj);
}

TEST_F(EstimPrintSetUpModelTest, AStoredLayoutThatIsGoneLeavesNoChoiceAndPrintStaysOpen)
{
    ASSERT_TRUE(RegWriteString(kLayoutFileValue, "消えた"_sj));
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    // The stored name matches no file, so no item is selected and the text is empty.
    EXPECT_EQ(model.LayoutText(), "");
    EXPECT_EQ(model.LayoutIndex(), -1);
    EXPECT_FALSE(model.Close(SetUpButton::Print));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "レイアウトファイルの情報が不正です.選択し直して下さい."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvimax 見積書の印刷"_sj);
    // A refused close writes neither the record nor the layout name. The store is left as it was
    // before the dialog.
    EXPECT_EQ(StoredRecord(), "");
    EXPECT_EQ(RegReadString(kLayoutFileValue), "消えた"_sj);
}

// A layout whose objects stop at a damaged record has a good header: its
// paper is taken, but no button prints from the objects before the damage.
TEST_F(EstimPrintSetUpModelTest, ALayoutReadOnlyInPartIsRefusedWithItsName)
{
    // Record 6 is damaged after a good file is written. The header stays readable, but the objects
    // stop at that record.
    ASSERT_TRUE(WriteRowLayout(home_ / u8"途中まで.qzLay", 2, 10, A4Landscape));
    ASSERT_TRUE(sorvi::test::DamageLayoutRecord(home_ / u8"途中まで.qzLay", 6));
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    model.ChooseLayout("B5横"_sj);
    // A good Preview close first stores B5, the record and target 1. This is the state the
    // refusals below must leave untouched.
    ASSERT_TRUE(model.Close(SetUpButton::Preview));
    const std::string record = StoredRecord();

    model.ChooseLayout("途中まで"_sj);
    // The damaged file's header paper is still applied to the device.
    EXPECT_EQ(device_.PaperCode(), 9);
    // All three buttons are refused, and each refusal shows its own box, which gives three boxes.
    for (const SetUpButton button : {SetUpButton::Print, SetUpButton::Pdf, SetUpButton::Preview})
        EXPECT_FALSE(model.Close(button));
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0].text,
              "途中まで.qzLay の一部が読み込めませんでした.\nQzLayoutで開いて確かめるか、選択し直して下さい."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvimax 見積書の印刷"_sj);
    EXPECT_EQ(RegReadString(kLayoutFileValue), "B5横"_sj);
    EXPECT_EQ(StoredRecord(), record);
    EXPECT_EQ(model.Target(), 1);
    EXPECT_EQ(CurrentEstimPrintChoice().layoutName, "B5横"_sj);
}

TEST_F(EstimPrintSetUpModelTest, TheButtonsSetTheTargetAndCancelKeepsEverything)
{
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    model.ChooseLayout("B5横"_sj);
    ASSERT_TRUE(model.Close(SetUpButton::Pdf));
    EXPECT_EQ(model.Target(), 3);
    const std::string record = StoredRecord();

    // Prepare can be called again on the same model. It reloads the dialog state from the store.
    ASSERT_TRUE(model.Prepare(device_));
    EXPECT_EQ(model.LayoutText(), "B5横"_sj);
    model.ChooseLayout("A4横"_sj);
    model.SetControl(EstimPrintParam::PrintCover, 0);
    model.SetControl(EstimPrintParam::Copies, 2);
    // Cancel still closes, so it returns true. It stores nothing and leaves the target and the
    // choice at their Pdf values, dropping the layout and control edits made above.
    ASSERT_TRUE(model.Close(SetUpButton::Cancel));
    EXPECT_EQ(model.Target(), 3);
    EXPECT_EQ(StoredRecord(), record);
    EXPECT_EQ(RegReadString(kLayoutFileValue), "B5横"_sj);
    EXPECT_EQ(CurrentEstimPrintChoice().target, 3);
    // Shown again, the controls are the stored ones.
    ASSERT_TRUE(model.Prepare(device_));
    EXPECT_EQ(model.Control(EstimPrintParam::PrintCover), 1);
    EXPECT_EQ(model.Control(EstimPrintParam::Copies), 1);
    EXPECT_EQ(model.LayoutText(), "B5横"_sj);

    ASSERT_TRUE(model.Close(SetUpButton::Preview));
    EXPECT_EQ(model.Target(), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EstimPrintSetUpModelTest, WithoutPrinterInformationTheDialogIsNotShown)
{
    // The fake device is made to fail its metrics. Prepare then returns false and shows a box, so
    // the dialog is not shown.
    device_.failMetrics = true;
    EstimPrintSetUpModel model;
    EXPECT_FALSE(model.Prepare(device_));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "プリンターの情報が取得できません.\n処理を中止します."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvimax 見積書の印刷"_sj);

    // A default PaperPageDevice has no printer, yet Prepare accepts it. Choosing a layout still
    // writes the paper into it.
    sorvi::canvas::PaperPageDevice none;
    EXPECT_TRUE(model.Prepare(none));
    EXPECT_FALSE(model.HasPrinter());
    model.ChooseLayout("B5横"_sj);
    EXPECT_EQ(none.PaperCode(), 13);
}

TEST_F(EstimPrintSetUpModelTest, TheListHoldsRegularLayoutFilesInAnyCaseWithoutTheirEnding)
{
    fs::remove(home_ / u8"A4横.qzLay");
    fs::remove(home_ / u8"B5横.qzLay");
    // An inner dot and an upper-case ending are both accepted. The ending is cut off in either
    // case.
    ASSERT_TRUE(WriteRowLayout(home_ / u8"見積.2.qzLay", 1, 1, A4Landscape));
    ASSERT_TRUE(WriteRowLayout(home_ / u8"見積.QZLAY", 1, 1, B5Landscape));
    // A folder with the ending, a file with another ending and a file named only by the ending are
    // all left out of the list.
    fs::create_directory(home_ / "x.qzLay");
    sorvi::test::WriteWholeFile(home_ / "memo.txt", "x");
    sorvi::test::WriteWholeFile(home_ / ".qzLay", "x");
    std::vector<std::string> names = {"old"};
    // ListLayoutFiles replaces the vector's contents, so "old" is gone. It returns the number of
    // names listed.
    EXPECT_EQ(ListLayoutFiles(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"見積"_sj, "見積.2"_sj}));
    // Each opens under its own name.
    EstimPrintSetUpModel model;
    ASSERT_TRUE(model.Prepare(device_));
    // Each name leads back to its own file, as the paper shows. "見積" is the upper-case file
    // written with B5, and "見積.2" is the one written with A4.
    model.ChooseLayout("見積"_sj);
    EXPECT_EQ(device_.PaperCode(), 13);
    model.ChooseLayout("見積.2"_sj);
    EXPECT_EQ(device_.PaperCode(), 9);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EstimPrintSetUpModelTest, AMissingLayoutFolderIsWarnedAboutAndListsNothing)
{
    // A stored LayoutFolder that does not exist empties the list, returns 0 and shows a single
    // warning.
    ASSERT_TRUE(RegWriteString("LayoutFolder", (home_ / "gone").string()));
    std::vector<std::string> names = {"old"};
    EXPECT_EQ(ListLayoutFiles(names), 0);
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(
        Boxes()[0].text,
        "レイアウトファイルフォルダに接続できませんでした.\n接続するにはシステム情報の設定でレイアウトファイルフォルダを再指定してください."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvimax レイアウトファイルフォルダへの接続"_sj);
    EXPECT_EQ(Boxes()[0].icon, sorvi::platform::MessageIcon::Warning);
}

} // namespace
