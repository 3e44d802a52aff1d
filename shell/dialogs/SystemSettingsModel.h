#pragma once
// The system-settings dialog without its window: the values its four pages
// show, the labour-rate grid over the line list of the labour-rate columns,
// and the OK's steps in their order (restart notice, layout folder with the
// master reload, Dorna folder, the settings record, the vendor and work-type
// reload, the record's save, the labour-rate columns' save).
//
// The labour-rate count of the record sizes every row's labour-rate block
// only at start-up (LabourColumnCount); a count changed here is stored for
// the next start and announced as needing a restart, never applied to the
// running program.
#include "common/settings/Inform.h"
#include "shell/dialogs/NumberField.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::dialogs {

// The ranges of the up-downs.
struct UpDownRange {
    int minimum;
    int maximum;
};
inline constexpr UpDownRange kFontSizeRange{6, 14};
inline constexpr UpDownRange kScreenRowsRange{10, 31}; // screenRows - 7
inline constexpr UpDownRange kLabourColumnsRange{5, 100};
inline constexpr UpDownRange kDecimalsRange{0, 3};
inline constexpr UpDownRange kCostRateRange{50, 120};
inline constexpr UpDownRange kAdjustRateRange{50, 150};
inline constexpr UpDownRange kTaxRateRange{0, 20};
inline constexpr int kScreenRowsOffset = 7;

// A radio group with no button checked.
inline constexpr int kNoChoice = -1;

// What the controls hold.
struct SystemSettingsValues {
    // 「基本設定」
    int fontSize = 8;
    int screenRows = 16; // the up-down: the record's screenRows - 7
    int labourColumns = 5;
    int noSubItems = 0; // 1: 「下層の項目は選択しない」
    bool linkDorna = false;
    // 「端数設定」
    int quantityDecimals = 2;
    int unitPriceDecimals = 0;
    int roundingKind = 0;      // 0..2, kNoChoice
    int amountUnit = 0;        // 0..3, kNoChoice
    int adjustedPriceUnit = 3; // 0..3, kNoChoice
    // 「新規工事初期設定」
    int costRate = 80;
    int adjustRate = 100;
    int taxRate = 5;
    int priorityMode = 0;
};

// The values of a record (LoadSettings). A rounding kind or unit outside
// its range checks no button.
SystemSettingsValues ValuesOfInform(const INFORM& record);
// The values into a record: the up-down values kept within their ranges,
// screenRows + 7, an unchecked radio group as 0.
void ApplyValues(const SystemSettingsValues& values, INFORM& record);

// The labour-rate grid: rows 1 to 100 are the columns 1 to 100; cell columns
// 1 to 4 are the four TAB-separated fields of a line (short name, row text,
// budget unit price, estimate unit price).
class LabourRateGrid {
public:
    static constexpr int kRows = 100;
    static constexpr int kColumns = 4;
    // What a price cell takes: a price of up to four decimals in the ten
    // bytes of its field, never negative; an empty cell has no price.
    static constexpr NumberField kPriceField{0, 9'999'999'999LL, 4, 10, true};
    static constexpr bool IsPriceColumn(int column) { return column >= 3; }
    // A column's title (CP932).
    static const char* ColumnTitle(int column);

    struct Cell {
        int row;
        int column;
    };
    // The first price cell, row by row, whose text is no price; the OK
    // stores nothing while there is one.
    std::optional<Cell> PriceOutOfRange() const;
    // The message naming that cell and the range of a price (CP932).
    static std::string PriceRangeMessage(Cell cell);

    void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    const std::vector<std::string>& Lines() const { return lines_; }

    // The field of a cell; empty beyond the list.
    std::string CellText(int row, int column) const;
    // A typed text: the list first grows with empty lines to the row, then
    // the row's line is rebuilt from its four fields, each followed by a TAB.
    void SetCellText(int row, int column, std::string_view text);
    // The text drawn: the price columns with a ',' every three digits, an
    // empty field as nothing.
    std::string ShownText(int row, int column) const;

private:
    std::vector<std::string> lines_;
};

// The reloads the OK can ask for.
class SettingsReloads {
public:
    virtual ~SettingsReloads() = default;
    // The main window's reload of the item-master list, the masters of the
    // layout folder and the folder watch.
    virtual void ReloadMasters() = 0;
    // The vendor master, forced, and the Dorna work types.
    virtual void ReloadVendorsAndWorkTypes() = 0;
};

// The reloads of the running program: reloadMasters is the main window's;
// the vendors and work types are the process-wide masters (none is skipped).
class ProgramSettingsReloads final : public SettingsReloads {
public:
    explicit ProgramSettingsReloads(std::function<void()> reloadMasters);
    void ReloadMasters() override;
    void ReloadVendorsAndWorkTypes() override;

private:
    std::function<void()> reloadMasters_;
};

class SystemSettingsModel {
public:
    // The folder labels come from the settings now, and only now.
    explicit SystemSettingsModel(SettingsReloads& reloads);

    // Before each showing: the labour-rate lines of the process-wide
    // columns and the values of the current record.
    void LoadSettings();

    SystemSettingsValues& Values() { return values_; }
    LabourRateGrid& Grid() { return grid_; }
    // The folder labels: the folder's path ending in '/'.
    const std::filesystem::path& LayoutFolderLabel() const { return layoutFolder_; }
    const std::filesystem::path& DornaFolderLabel() const { return dornaFolder_; }
    // A folder chosen with its button (kept for later showings, also after
    // Cancel).
    void ChooseLayoutFolder(const std::filesystem::path& folder);
    void ChooseDornaFolder(const std::filesystem::path& folder);
    // The folder dialogs' titles (CP932).
    static const char* LayoutFolderTitle();
    static const char* DornaFolderTitle();

    // True when the OK will show the restart notice.
    bool NeedsRestart() const;
    // The OK, in order. Cancel is to do nothing.
    void Ok();

private:
    SettingsReloads& reloads_;
    SystemSettingsValues values_;
    LabourRateGrid grid_;
    std::filesystem::path layoutFolder_;
    std::filesystem::path dornaFolder_;
};

// The texts of the restart notice (CP932).
const char* RestartNoticeText();
const char* SystemSettingsCaption();

} // namespace sorvi::dialogs
