/*
 * Converts between the settings record and the dialog's control values, edits the labour-rate
 * lines as a grid of TAB fields, and carries out the OK. ValuesOfInform fills the model at
 * LoadSettings. ApplyValues writes the values back, clamping each up-down, both for the restart
 * check and at the OK. The grid holds a copy of the process-wide labour-rate columns' lines and
 * rebuilds a whole line on each cell edit. Ok writes the folders to the registry, then the record,
 * then the columns, and asks SettingsReloads for reloads only when a folder or the Dorna link
 * changed.
 */
#include "shell/dialogs/SystemSettingsModel.h"

#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"
#include "common/messages/MessageBox.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "common/text/StringList.h"
#include "common/text/TextScan.h"

#include <algorithm>
#include <utility>

namespace sorvi::dialogs {

namespace {

int Within(int value, UpDownRange range)
{
    // A value outside its up-down's range is stored at the nearest end: a font size of 20 becomes
    // 14.
    return std::clamp(value, range.minimum, range.maximum);
}

// A radio group's choice: the value when a button of 0..last shows it.
int ChoiceOf(int value, int last)
{
    // A stored value the buttons cannot show checks none of them: roundingKind 5 with last 2 gives
    // kNoChoice.
    return value >= 0 && value <= last ? value : kNoChoice;
}

int ValueOfChoice(int choice)
{
    // A group with no button checked is stored as 0.
    return choice == kNoChoice ? 0 : choice;
}

// A folder as its label shows it: ending in one '/'.
std::filesystem::path FolderLabel(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    // A trailing '/' is added once, and an empty path stays empty: "C:/data" becomes "C:/data/".
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

} // namespace

SystemSettingsValues ValuesOfInform(const INFORM& r)
{
    SystemSettingsValues v;
    v.fontSize = r.fontSize;
    // The record keeps the full row count: 23 rows show as 16 on the up-down.
    v.screenRows = r.screenRows - kScreenRowsOffset;
    v.labourColumns = r.labourColumns;
    // Any nonzero flag shows as 1, and any nonzero mode below shows as 1.
    v.noSubItems = r.noSubItems != 0 ? 1 : 0;
    v.linkDorna = r.linkDorna != 0;
    v.quantityDecimals = r.quantityDecimals;
    v.unitPriceDecimals = r.unitPriceDecimals;
    v.roundingKind = ChoiceOf(r.roundingKind, 2);
    v.amountUnit = ChoiceOf(r.amountUnit, 3);
    v.adjustedPriceUnit = ChoiceOf(r.adjustedPriceUnit, 3);
    v.costRate = r.costRate;
    v.adjustRate = r.adjustRate;
    v.taxRate = r.taxRate;
    v.priorityMode = r.priorityMode == 0 ? 0 : 1;
    return v;
}

void ApplyValues(const SystemSettingsValues& v, INFORM& r)
{
    r.labourColumns = Within(v.labourColumns, kLabourColumnsRange);
    r.fontSize = Within(v.fontSize, kFontSizeRange);
    // The offset is added after clamping: an up-down value of 31 stores 38.
    r.screenRows = Within(v.screenRows, kScreenRowsRange) + kScreenRowsOffset;
    r.quantityDecimals = Within(v.quantityDecimals, kDecimalsRange);
    r.unitPriceDecimals = Within(v.unitPriceDecimals, kDecimalsRange);
    r.linkDorna = v.linkDorna ? 1 : 0;
    r.roundingKind = ValueOfChoice(v.roundingKind);
    r.amountUnit = ValueOfChoice(v.amountUnit);
    r.adjustedPriceUnit = ValueOfChoice(v.adjustedPriceUnit);
    r.noSubItems = v.noSubItems != 0 ? 1 : 0;
    r.costRate = Within(v.costRate, kCostRateRange);
    r.adjustRate = Within(v.adjustRate, kAdjustRateRange);
    r.taxRate = Within(v.taxRate, kTaxRateRange);
    r.priorityMode = v.priorityMode == 0 ? 0 : 1;
}

std::string LabourRateGrid::CellText(int row, int column) const
{
    // Rows beyond the stored lines read as empty, as do bad indices.
    if (row < 1 || row > kRows || column < 1 || column > kColumns || row > static_cast<int>(lines_.size()))
        return {};
    // GetTabField counts fields from 0, the grid counts from 1.
    return GetTabField(lines_[static_cast<std::size_t>(row - 1)].c_str(), column - 1);
}

void LabourRateGrid::SetCellText(int row, int column, std::string_view text)
{
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        return;
    // The list grows with empty lines, so setting row 5 of a 2-line list leaves rows 3 and 4
    // empty.
    if (static_cast<int>(lines_.size()) < row)
        lines_.resize(static_cast<std::size_t>(row));
    std::string line;
    for (int c = 1; c <= kColumns; ++c) {
        // The other three fields are read from the old line before it is replaced; any field past
        // the fourth is dropped, and "a", "b", "c", "d" become "a\tb\tc\td\t".
        line += c == column ? std::string(text) : CellText(row, c);
        line += '\t';
    }
    lines_[static_cast<std::size_t>(row - 1)] = std::move(line);
}

const char* LabourRateGrid::ColumnTitle(int column)
{
    static const char* const titles[kColumns] = {"名称"_sj, "行に設定する文字列"_sj, "予算単価"_sj, "見積単価"_sj};
    // A column outside 1 to 4 gives an empty title.
    return column >= 1 && column <= kColumns ? titles[column - 1] : "";
}

std::optional<LabourRateGrid::Cell> LabourRateGrid::PriceOutOfRange() const
{
    // Only stored lines are checked; rows not stored count as empty cells, which the price field
    // allows.
    for (int row = 1; row <= static_cast<int>(lines_.size()) && row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            if (IsPriceColumn(column) && !NumberInRange(CellText(row, column), kPriceField))
                return Cell{row, column};
    return std::nullopt;
}

std::string LabourRateGrid::PriceRangeMessage(Cell cell)
{
    // Row 3, column 4 gives "3行目の見積単価" followed by the range text.
    return NumberRangeMessage(std::to_string(cell.row) + "行目の"_sj + ColumnTitle(cell.column), kPriceField);
}

std::string LabourRateGrid::ShownText(int row, int column) const
{
    std::string text = CellText(row, column);
    // Thousands separators go only on the price columns 3 and 4, and only on a field that has
    // text.
    if (column >= 3 && !text.empty())
        text = InsertThousands(text.c_str());
    return text;
}

ProgramSettingsReloads::ProgramSettingsReloads(std::function<void()> reloadMasters)
    : reloadMasters_(std::move(reloadMasters))
{
}

void ProgramSettingsReloads::ReloadMasters()
{
    // With no function given, the reload is skipped.
    if (reloadMasters_)
        reloadMasters_();
}

void ProgramSettingsReloads::ReloadVendorsAndWorkTypes()
{
    // A master whose instance is null is not loaded.
    if (BUNRUI* vendors = BUNRUI::Instance())
        vendors->Load(1, GetLayoutFolder(), GetDornaFolder());
    if (DNKOSHU* workTypes = DNKOSHU::Instance())
        workTypes->Load(GetDornaFolder());
}

SystemSettingsModel::SystemSettingsModel(SettingsReloads& reloads)
    : reloads_(reloads), layoutFolder_(FolderLabel(GetLayoutFolder())), dornaFolder_(FolderLabel(GetDornaFolder()))
{
}

void SystemSettingsModel::LoadSettings()
{
    TStringList lines;
    if (const BUGAKARI* columns = BUGAKARI::Instance())
        columns->GetLines(&lines);
    // The lines are copied out of the string list, so grid edits do not touch the master until Ok.
    grid_.SetLines(std::vector<std::string>(lines.begin(), lines.end()));
    values_ = ValuesOfInform(settings::CurrentInform());
}

void SystemSettingsModel::ChooseLayoutFolder(const std::filesystem::path& folder)
{
    layoutFolder_ = FolderLabel(folder);
}

void SystemSettingsModel::ChooseDornaFolder(const std::filesystem::path& folder)
{
    dornaFolder_ = FolderLabel(folder);
}

const char* SystemSettingsModel::LayoutFolderTitle()
{
    return "レイアウトファイルのフォルダを指定してください."_sj;
}

const char* SystemSettingsModel::DornaFolderTitle()
{
    return "Dornaデータファイルのフォルダを指定してください."_sj;
}

bool SystemSettingsModel::NeedsRestart() const
{
    // The shown values are applied to a copy of the current record, so clamping counts: 200 labour
    // columns compare as 100.
    INFORM shown = settings::CurrentInform();
    const INFORM current = shown;
    ApplyValues(values_, shown);
    return shown.quantityDecimals != current.quantityDecimals || shown.unitPriceDecimals != current.unitPriceDecimals ||
           shown.labourColumns != current.labourColumns;
}

void SystemSettingsModel::Ok()
{
    // The notice comes before anything is stored.
    if (NeedsRestart())
        MsgInfo(RestartNoticeText(), SystemSettingsCaption());

    // The chosen label is compared with the current folder as a label, so only a real change
    // writes the registry and reloads the masters.
    if (layoutFolder_ != FolderLabel(GetLayoutFolder())) {
        RegWriteString("LayoutFolder", layoutFolder_.string());
        reloads_.ReloadMasters();
    }

    // The Dorna folder is checked against the registry string before the write, because it is
    // written every time.
    const bool dornaFolderChanged = dornaFolder_.string() != RegReadString("DornaFolder");
    RegWriteString("DornaFolder", dornaFolder_.string());

    INFORM record = settings::CurrentInform();
    // The link is taken before the values are applied, so a change of link can be seen after them.
    const int linkBefore = record.linkDorna;
    ApplyValues(values_, record);
    // The vendors follow the link: the record must say where they come from
    // before they are reloaded.
    settings::SetInform(record);
    if (dornaFolderChanged || record.linkDorna != linkBefore)
        reloads_.ReloadVendorsAndWorkTypes();

    (void)settings::SaveInform(record);

    // The columns are written and saved on every OK, edited or not, but only when the master
    // instance exists.
    if (BUGAKARI* columns = BUGAKARI::Instance()) {
        TStringList lines;
        for (const std::string& line : grid_.Lines())
            lines.Add(line);
        columns->SetLines(&lines);
        (void)columns->Save();
    }
}

const char* RestartNoticeText()
{
    return "Sorviの再起動が必要な設定が変更されました.\n一旦Sorviを終了し、再起動してください."_sj;
}

const char* SystemSettingsCaption()
{
    return "システム情報の設定"_sj;
}

} // namespace sorvi::dialogs
