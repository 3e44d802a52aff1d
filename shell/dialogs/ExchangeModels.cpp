/*
 * Implements the two dialog models used before an exchange with another program. The BCS.CSV model
 * reads its 4-byte budget choice from the registry, writes it back, and picks CP932 captions by
 * mode. The Pelto model holds a folder and a level kept within 1 to 7. Its OK runs in a fixed
 * order: an empty folder stops it, the folder is saved before the reach check, the transfer gets
 * the 0-based level, and the level is saved only after a transfer that ran.
 */
#include "shell/dialogs/ExchangeModels.h"

#include "common/io/PathNames.h"
#include "common/messages/MessageBox.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstdint>

namespace sorvi::dialogs {

BcsTypeModel::BcsTypeModel()
{
    std::int32_t value = 0;
    // A failed read leaves budget_ at its initial true, so a missing setting chooses the budget.
    if (RegReadBinary(kSettingName, &value, sizeof value))
        budget_ = value != 0;
}

void BcsTypeModel::Store() const
{
    const std::int32_t value = budget_ ? 1 : 0;
    (void)RegWriteBinary(kSettingName, &value, sizeof value);
}

void BcsTypeModel::SetMode(int mode)
{
    if (mode == kBcsSaving || mode == kBcsLoading)
        mode_ = mode;
}

const char* BcsTypeModel::Caption() const
{
    return mode_ == kBcsLoading ? "BCS.CSVファイルの読み込み"_sj : "BCS.CSV形式で保存"_sj;
}

const char* BcsTypeModel::BudgetCaption() const
{
    return mode_ == kBcsLoading ? "実行予算として読み込む"_sj : "実行予算を保存する"_sj;
}

const char* BcsTypeModel::EstimateCaption() const
{
    return mode_ == kBcsLoading ? "見積金額として読み込む"_sj : "提出見積を保存する"_sj;
}

PeltoTransferModel::PeltoTransferModel() : folder_(GetPeltoFolder())
{
    std::int32_t level = 0;
    if (RegReadBinary("PeltoLevel", &level, sizeof level))
        SetLevel(level);
}

void PeltoTransferModel::ChooseFolder(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    // Only non-empty text gets the '/', so an empty choice stays empty and the OK refuses it.
    if (!text.empty() && text.back() != '/')
        text += '/';
    folder_ = text;
}

const char* PeltoTransferModel::FolderTitle()
{
    return "Peltoデータファイルのフォルダを指定してください."_sj;
}

void PeltoTransferModel::SetLevel(int level)
{
    // Stored or given levels outside the range are pulled to the nearest end, e.g. 0 becomes 1 and
    // 9 becomes 7.
    level_ = std::clamp(level, kMinLevel, kMaxLevel);
}

bool PeltoTransferModel::Ok(const Transfer& transfer)
{
    if (folder_.empty()) {
        MsgError("Peltoのフォルダを設定してください."_sj, "Peltoデータ転送"_sj);
        return false;
    }
    (void)RegWriteString("PeltoFolder", folder_.string());
    if (!ReconnectNetworkDrive(GetPeltoFolder())) {
        MsgInfo("Peltoフォルダに接続できませんでした.\n\tPeltoフォルダを再指定してください."_sj,
                "Sorvimax Peltoフォルダへの接続"_sj);
        return false;
    }
    // The dialog's levels 1 to 7 reach the transfer as tree levels 0 to 6, so level 2 is passed as
    // 1.
    if (!transfer || !transfer(level_ - 1))
        return false;
    const std::int32_t level = level_;
    (void)RegWriteBinary("PeltoLevel", &level, sizeof level);
    return true;
}

} // namespace sorvi::dialogs
