// Any bytes as the user's settings file: every binary record the programs
// keep in it is read through the function that reads it at start or use,
// without a crash, and gives what that function promises. A record whose
// value has its size gives the stored values; any other value, or none,
// gives the defaults; and what the program relies on stays in range: the
// print levels and the set-up dialog's controls within their up-downs and
// combo boxes, a preview that never comes back minimised, the explorer's
// column order a permutation of its fields and its sort keys one per field.
#include "common/canvas/PrintDevice.h"
#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"
#include "common/settings/SettingsFormat.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/WindowPlacement.h"
#include "estimate/document/KojiEstim.h"
#include "explorer/core/ColumnOrderChoice.h"
#include "explorer/core/ExplorerColumns.h"
#include "explorer/core/ExplorerField.h"
#include "explorer/core/ExplorerSettings.h"
#include "fuzz/ScratchFolder.h"
#include "printing/dialogs/PreviewModel.h"
#include "printing/dialogs/PrintSetUpModel.h"
#include "printing/dialogs/SetPrintPageModel.h"
#include "printing/engine/PrintOutCondition.h"
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"
#include "printing/estimprint/EstimPrintParam.h"
#include "printing/estimprint/EstimPrintSetUpModel.h"
#include "printing/estimprint/PdfWriteEndParams.h"
#include "printing/reports/BudgetElementReports.h"
#include "printing/reports/BudgetReports.h"
#include "printing/reports/DetailedReport.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using sorvi::platform::SettingsTree;
using sorvi::platform::SettingValue;

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// The settings file of the input: the store reads $XDG_CONFIG_HOME/Sorvimax/
// settings.ini, and the variable names the scratch folder, which is the same
// for every input of the process, so it is set once.
void WriteSettingsFile(const sorvi::fuzz::ScratchFolder& folder, std::string_view bytes)
{
    static const bool configHomeSet = [&folder] {
        return ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1) == 0;
    }();
    std::error_code ec;
    std::filesystem::create_directories(folder / "config" / "Sorvimax", ec);
    if (!configHomeSet || ec)
        std::abort();
    folder.Write("config/Sorvimax/settings.ini", bytes);
}

// What the file holds for the program's value name, read apart from the
// decoders: its bytes when it is a binary value of exactly the size.
class StoredValues {
public:
    explicit StoredValues(std::string_view text)
        : readable_(text.size() <= sorvi::platform::SettingsStore::kMaxFileSize),
          tree_(readable_ ? sorvi::platform::ParseSettings(text) : SettingsTree())
    {
    }

    bool Readable() const { return readable_; }

    std::optional<std::string> Record(std::string_view name, std::size_t size) const
    {
        const auto at = sorvi::settings::MapValueName(name);
        const SettingValue* value = tree_.Find(at.key, at.name);
        if (value == nullptr || value->kind != SettingValue::Kind::Binary || value->bytes.size() != size)
            return std::nullopt;
        return value->bytes;
    }

private:
    bool readable_;
    SettingsTree tree_;
};

std::int32_t IntegerAt(const std::string& record, std::size_t index)
{
    return sorvi::io::LoadI32LE(reinterpret_cast<const std::uint8_t*>(record.data()) + index * 4);
}

PrinterManager MakeEngine()
{
    return PrinterManager(std::make_shared<sorvi::printing::HeadlessPrintUi>(),
                          std::make_shared<sorvi::canvas::PaperPageDevice>());
}

void CheckEstimPrintParam(const StoredValues& stored)
{
    using sorvi::estimprint::EstimPrintParam;
    const EstimPrintParam loaded = EstimPrintParam::Load();
    if (const auto record = stored.Record(EstimPrintParam::kValueName, EstimPrintParam::kBytes)) {
        for (int i = 0; i < EstimPrintParam::kCount; ++i)
            Require(loaded[i] == IntegerAt(*record, static_cast<std::size_t>(i)));
    } else {
        Require(loaded == EstimPrintParam::Defaults());
    }
    const int total = loaded.TotalLevelValue();
    Require(total >= EstimPrintParam::kMinTotalLevel && total <= EstimPrintParam::kMaxTotalLevel);
    for (int level = -1; level <= EstimPrintParam::kLevels; ++level) {
        const int style = loaded.RowNumberStyle(level);
        Require(style >= sorvi::estimprint::kLetterNumbers && style <= sorvi::estimprint::kNoNumbers);
    }

    // The set-up dialog shows the record in its controls.
    sorvi::estimprint::EstimPrintSetUpModel model;
    Require(model.Record() == loaded);
    sorvi::canvas::PaperPageDevice device;
    Require(model.Prepare(device));
    for (int i = 0; i < EstimPrintParam::FirstReserved; ++i) {
        const int control = model.Control(i);
        if (i == EstimPrintParam::TotalLevel)
            Require(control >= EstimPrintParam::kMinTotalLevel && control <= EstimPrintParam::kMaxTotalLevel);
        else if (i == EstimPrintParam::Copies)
            Require(control >= EstimPrintParam::kMinCopies && control <= EstimPrintParam::kMaxCopies);
        else if (i >= EstimPrintParam::FirstRowNumberStyle)
            Require(control >= -1 && control <= sorvi::estimprint::kNoNumbers);
        else
            Require(control == 0 || control == 1);
    }
    for (int level = 0; level < EstimPrintParam::kLevels; ++level) {
        const int style = model.RowNumberStyle(level);
        Require(style >= sorvi::estimprint::kLetterNumbers && style <= sorvi::estimprint::kNoNumbers);
    }
}

void CheckPrintOutCondition(const StoredValues& stored)
{
    PrintOutCondition loaded;
    loaded.OutputTarget = -7; // whatever was there before is replaced
    loaded.Load();
    const auto record = stored.Record(sorvi::printing::kPrintOutConditionValue, sizeof(PrintOutCondition));
    const std::array<std::int32_t, 5> fields = {loaded.OutputTarget, loaded.TopMargin, loaded.LeftMargin,
                                                loaded.PaperSize, loaded.Orientation};
    const std::array<std::int32_t, 5> expected =
        record ? std::array<std::int32_t, 5>{IntegerAt(*record, 0), IntegerAt(*record, 1), IntegerAt(*record, 2),
                                             IntegerAt(*record, 3), IntegerAt(*record, 4)}
               : std::array<std::int32_t, 5>{0, 0, 0, 9, 2};
    Require(fields == expected);

    // The output-target dialog loads the conditions into the job and gives
    // their paper to the printer.
    PrinterManager job = MakeEngine();
    sorvi::printing::PrintSetUpModel model;
    Require(model.Execute(job) == 1);
    Require(model.Target() >= -1 && model.Target() <= sorvi::printing::kClipboardMode);
    Require(model.Target() == (expected[0] >= 0 && expected[0] <= 2 ? expected[0] : -1));
    Require(sorvi::canvas::PaperSizeOf(job.Device().PaperCode()).has_value());
    Require(job.Device().Orientation() == sorvi::canvas::kPortrait ||
            job.Device().Orientation() == sorvi::canvas::kLandscape);
    Require(job.Conditions.PaperSize != -1 && job.Conditions.Orientation != -1);
    Require(!model.PaperLabel().empty());
}

void CheckPdfWriteEndParams(const StoredValues& stored)
{
    const auto loaded = sorvi::estimprint::LoadPdfWriteEndParams();
    if (const auto record = stored.Record(sorvi::estimprint::kPdfWriteEndSetting, 8))
        Require(loaded.mailer == (IntegerAt(*record, 0) != 0) && loaded.reader == (IntegerAt(*record, 1) != 0));
    else
        Require(loaded.mailer && loaded.reader);
}

void CheckPageChoice(const StoredValues& stored)
{
    constexpr int kPages = 3;
    sorvi::printing::SetPrintPageModel model;
    model.Prepare(kPages);
    const auto record = stored.Record(sorvi::printing::kSetPrintPageSelectValue, 4);
    Require(model.DisplayedPage() == (!record || IntegerAt(*record, 0) != 0));
    Require(model.PageCount() == kPages && model.First() == 1 && model.Last() == kPages);
    const sorvi::printing::PageRange range = model.GetRange();
    Require(model.DisplayedPage() ? range == sorvi::printing::PageRange{0, 0}
                                  : range == sorvi::printing::PageRange{1, kPages});
}

void CheckPreviewPlacement(const StoredValues& stored)
{
    using sorvi::printing::PreviewPlacement;
    using sorvi::settings::WindowPlacement;
    sorvi::printing::PreviewModel model;
    model.LoadPlacement();
    Require(model.Zoom() >= 0 && model.Zoom() <= sorvi::printing::PreviewModel::kMaxZoom);
    const auto& restore = model.PlacementToRestore();
    const auto record = stored.Record(sorvi::printing::kPreviewPlacementValue, PreviewPlacement::kSize);
    if (!record) {
        Require(!restore && model.Zoom() == 0);
        return;
    }
    const auto decoded = PreviewPlacement::FromBytes(*record);
    Require(decoded && decoded->ToBytes() == *record && restore);
    Require(restore->state != PreviewPlacement::kMinimised &&
            restore->window.showState != WindowPlacement::kShowMinimised);
    PreviewPlacement expected = *decoded;
    if (expected.state == PreviewPlacement::kMinimised)
        expected.state = PreviewPlacement::kNormal;
    if (expected.window.showState == WindowPlacement::kShowMinimised)
        expected.window.showState = WindowPlacement::kShowNormal;
    Require(*restore == expected);
    const bool zoomKept = decoded->zoom >= 0 && decoded->zoom <= sorvi::printing::PreviewModel::kMaxZoom;
    Require(model.Zoom() == (zoomKept ? decoded->zoom : 0));
}

// The report's level as the output-target dialog is offered it: the report
// stops there, as its dialog is cancelled.
void CheckReportLevel(const StoredValues& stored, const char* valueName, void (*report)(PrinterManager&, KojiEstim&))
{
    static KojiEstim estimate;
    PrinterManager engine = MakeEngine();
    engine.Level.Position = -1;
    report(engine, estimate);
    Require(engine.Level.Position >= PrintLevel::kLowest && engine.Level.Position <= PrintLevel::kHighest);
    Require(!engine.Level.Label.empty());
    const auto record = stored.Record(valueName, 4);
    // A missing value reads as 0.
    const std::int32_t level = record ? IntegerAt(*record, 0) : 0;
    if (stored.Readable())
        Require(engine.Level.Position == std::clamp<int>(level, PrintLevel::kLowest, PrintLevel::kHighest));
}

bool IsPermutation(const sorvi::explorer::ExplorerColumnOrder& order)
{
    std::array<bool, sorvi::explorer::kFieldCount> seen{};
    for (const int field : order) {
        if (field < 0 || field >= sorvi::explorer::kFieldCount || seen[static_cast<std::size_t>(field)])
            return false;
        seen[static_cast<std::size_t>(field)] = true;
    }
    return true;
}

void CheckExplorerColumns(const StoredValues& stored)
{
    using namespace sorvi::explorer;
    ExplorerColumns columns;
    columns.LoadSettings();
    Require(IsPermutation(columns.Order()));
    const auto order = stored.Record(ExplorerSettingName("ColumnOrder"), 40);
    ExplorerColumnOrder identity{};
    for (int field = 0; field < kFieldCount; ++field)
        identity[static_cast<std::size_t>(field)] = field;
    const bool orderKept = order && IsPermutation(IntegersOfValue(*order));
    Require(columns.Order() == (orderKept ? IntegersOfValue(*order) : identity));
    Require(ColumnOrderChoice(columns.Order()).Captions().size() == static_cast<std::size_t>(kFieldCount));

    const auto widths = stored.Record(ExplorerSettingName("ColumnWidth"), 40);
    if (columns.WidthsStored())
        Require(widths && columns.Widths() == IntegersOfValue(*widths));
    else
        Require(std::all_of(columns.Widths().begin(), columns.Widths().end(),
                            [](int width) { return width == kDefaultColumnWidth; }));

    const ExplorerSortKeys& keys = columns.SortKeys();
    Require(!keys.empty() && keys.size() <= static_cast<std::size_t>(kFieldCount));
    std::array<bool, kFieldCount> seen{};
    for (const int key : keys) {
        const int field = (key < 0 ? -key : key) - 1;
        Require(key != 0 && field >= 0 && field < kFieldCount && !seen[static_cast<std::size_t>(field)]);
        seen[static_cast<std::size_t>(field)] = true;
    }
    if (!stored.Record(ExplorerSettingName("SortOrder"), 40))
        Require(keys == ExplorerSortKeys{1});
}

void CheckExplorerWindow(const StoredValues& stored)
{
    using namespace sorvi::explorer;
    using sorvi::settings::WindowPlacement;
    const auto placement = LoadExplorerPlacement();
    const auto record = stored.Record(ExplorerSettingName("Placement"), WindowPlacement::kSize);
    Require(placement.has_value() == record.has_value());
    if (placement)
        Require(placement->ToBytes() == *record);
    for (const char* suffix : {"Splitter", "MemoHeight"}) {
        const auto loaded = LoadExplorerInteger(suffix);
        const auto integer = stored.Record(ExplorerSettingName(suffix), 4);
        Require(loaded.has_value() == integer.has_value());
        if (loaded)
            Require(*loaded == IntegerAt(*integer, 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sorvi::fuzz::ScratchFolder folder;
    WriteSettingsFile(folder, text);
    const StoredValues stored(text);

    CheckEstimPrintParam(stored);
    CheckPrintOutCondition(stored);
    CheckPdfWriteEndParams(stored);
    CheckPageChoice(stored);
    CheckPreviewPlacement(stored);
    CheckReportLevel(stored, sorvi::reports::kBudgetLevelValue, sorvi::reports::PrintBudgetReport);
    CheckReportLevel(stored, sorvi::reports::kDetailedLevelValue, sorvi::reports::PrintDetailedReport);
    CheckReportLevel(stored, sorvi::reports::kWorkTypeLevelValue, sorvi::reports::PrintBudgetElementSummary);
    CheckExplorerColumns(stored);
    CheckExplorerWindow(stored);
    return 0;
}
