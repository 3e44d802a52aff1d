/*
 * Exercises the Pelto transfer and BCS type dialog models against a settings test environment
 * whose message boxes are recorded. A Pelto model takes a folder and a level, and `Ok` either
 * calls the transfer callback or shows a box and keeps the dialog open. It stores the folder when
 * `Ok` is pressed and the level only after a transfer succeeds. A later model reads both back. The
 * BCS model switches its captions by mode, and `Store` persists the budget choice that the next
 * model starts from.
 */
#include "shell/dialogs/ExchangeModels.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "platform/Services.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::dialogs;
using sorvi::platform::MessageIcon;

namespace {

class ExchangeModelsTest : public sorvi::test::SettingsTestEnvironment {
protected:
    std::int32_t StoredLevel() const
    {
        std::int32_t level = -1;
        // Returns -1 whenever the read fails, so the tests can use -1 as "no level stored".
        return RegReadBinary("PeltoLevel", &level, sizeof level) ? level : -1;
    }

    sorvi::platform::ScopedRecordingServices services_;
    std::vector<int> transfers_;
    // Records each level it is handed and always reports success. SetLevel(1) reaches it as 0 (see
    // the level-one test).
    PeltoTransferModel::Transfer transfer_ = [this](int level) {
        transfers_.push_back(level);
        return true;
    };
};

} // namespace

TEST_F(ExchangeModelsTest, FirstPeltoUseAsksForTheFolderAndStaysOpen)
{
    PeltoTransferModel model;
    EXPECT_TRUE(model.FolderLabel().empty());
    EXPECT_EQ(model.Level(), 2);
    // With no folder chosen, `Ok` stops before the transfer and leaves the folder setting empty.
    EXPECT_FALSE(model.Ok(transfer_));
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Peltoのフォルダを設定してください."_sj);
    EXPECT_EQ(shown[0].caption, "Peltoデータ転送"_sj);
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(transfers_.empty());
    EXPECT_EQ(RegReadString("PeltoFolder"), "");
}

TEST_F(ExchangeModelsTest, PeltoLevelOneTransfersTheTopLevelAndIsKept)
{
    PeltoTransferModel model;
    model.ChooseFolder(root_);
    model.SetLevel(1);
    EXPECT_TRUE(model.Ok(transfer_));
    // The dialog's level 1 arrives at the callback as 0.
    EXPECT_EQ(transfers_, std::vector<int>{0});
    EXPECT_EQ(StoredLevel(), 1);
    // The folder is stored with a trailing "/", and that same string comes back as the next
    // model's label.
    EXPECT_EQ(RegReadString("PeltoFolder"), root_.string() + "/");
    EXPECT_EQ(services_.boxes->Count(), 0u);
    // The next showing starts where this one ended.
    PeltoTransferModel next;
    EXPECT_EQ(next.Level(), 1);
    EXPECT_EQ(next.FolderLabel(), root_.string() + "/");
}

TEST_F(ExchangeModelsTest, UnreachablePeltoFolderIsStoredAndReportedAndNothingIsTransferred)
{
    PeltoTransferModel model;
    // The folder does not exist: it is still written to the settings, but no transfer runs.
    model.ChooseFolder(root_ / "gone");
    EXPECT_FALSE(model.Ok(transfer_));
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Peltoフォルダに接続できませんでした.\n\tPeltoフォルダを再指定してください."_sj);
    EXPECT_EQ(shown[0].caption, "Sorvimax Peltoフォルダへの接続"_sj);
    EXPECT_EQ(shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(RegReadString("PeltoFolder"), (root_ / "gone").string() + "/");
    EXPECT_TRUE(transfers_.empty());
    EXPECT_EQ(StoredLevel(), -1);
}

TEST_F(ExchangeModelsTest, BusyDocumentKeepsThePeltoDialogOpenWithoutStoringTheLevel)
{
    PeltoTransferModel model;
    model.ChooseFolder(root_);
    model.SetLevel(3);
    // A transfer that fails keeps the dialog open, and level 3 is never written.
    EXPECT_FALSE(model.Ok([](int) { return false; }));
    EXPECT_EQ(StoredLevel(), -1);
}

TEST_F(ExchangeModelsTest, BcsDialogKeepsItsChoiceAcrossModesAndRuns)
{
    {
        BcsTypeModel model; // no setting: the budget
        EXPECT_TRUE(model.Budget());
        model.SetMode(kBcsSaving);
        EXPECT_EQ(std::string(model.Caption()), "BCS.CSV形式で保存"_sj);
        EXPECT_EQ(std::string(model.BudgetCaption()), "実行予算を保存する"_sj);
        EXPECT_EQ(std::string(model.EstimateCaption()), "提出見積を保存する"_sj);
        model.ChooseBudget(false);
        model.SetMode(kBcsLoading);
        EXPECT_EQ(std::string(model.Caption()), "BCS.CSVファイルの読み込み"_sj);
        EXPECT_EQ(std::string(model.BudgetCaption()), "実行予算として読み込む"_sj);
        EXPECT_EQ(std::string(model.EstimateCaption()), "見積金額として読み込む"_sj);
        EXPECT_EQ(model.AmountKind(), kBcsEstimateAmounts);
        // A mode other than saving or loading is ignored, so the loading captions stay.
        model.SetMode(7); // changes nothing
        EXPECT_EQ(model.Mode(), kBcsLoading);
        model.Store();
    }
    BcsTypeModel next;
    EXPECT_FALSE(next.Budget());
    // A value of another size is no value: the budget again.
    const std::int16_t shortValue = 0;
    // Two bytes are written where `StoredLevel`-style reads expect four.
    RegWriteBinary(BcsTypeModel::kSettingName, &shortValue, sizeof shortValue);
    EXPECT_TRUE(BcsTypeModel().Budget());
}
