/*
 * Holds the estimate print set-up dialog's decisions apart from its window. The constructor loads
 * the stored record once. Prepare must run before the rest: it binds the print device, lists the
 * layouts, picks the stored or default layout and copies the record into the controls.
 * ChooseLayout and ApplyLayoutPaper give a layout's paper and orientation to the printer, and
 * ReadPrinter rereads the printer's name after each change. Close checks the layout, merges the
 * controls with the record's reserved values, saves the result and publishes the choice for the
 * print job.
 */
#include "printing/estimprint/EstimPrintSetUpModel.h"

#include "common/canvas/PrintDevice.h"
#include "common/messages/MessageBox.h"
#include "common/settings/Registry.h"
#include "common/system/BusyCursor.h"
#include "layout/model/LayoutFile.h"
#include "layout/model/LayoutHeader.h"
#include "layout/model/LayoutStream.h"
#include "layout/model/PaperType.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/LayoutFiles.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <optional>
#include <span>

namespace sorvi::estimprint {

namespace {

constexpr const char* kNoPrinterInfo = "プリンターの情報が取得できません.\n処理を中止します."_sj;
constexpr const char* kBadLayout = "レイアウトファイルの情報が不正です.選択し直して下さい."_sj;
constexpr const char* kPartlyRead =
    " の一部が読み込めませんでした.\nQzLayoutで開いて確かめるか、選択し直して下さい."_sj;

// The header of a layout file; nothing when the file cannot be read or
// does not begin with a layout header.
std::optional<LayoutHeader> ReadLayoutHeader(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Zero-filled, and the span given to the stream covers only the gcount bytes actually read, so
    // a file shorter than a header offers fewer bytes.
    std::uint8_t bytes[LayoutHeader::Size] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    LayoutStream stream(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(in.gcount())));
    LayoutHeader header;
    if (!header.Read(stream))
        return std::nullopt;
    return header;
}

// Whether the layout file's objects read to its end: a damaged record
// stops the reading, and a print from the objects before it would lack the
// fields and lines after it.
bool ReadsWhole(const std::filesystem::path& path)
{
    LayoutHeader header;
    header.Init();
    LayoutObjectStore objects;
    const LayoutReadResult result = ReadLayoutFile(path, header, objects);
    // Release is called on every object in the store whatever the read's result, before the result
    // is judged.
    for (int id = 0; id < objects.Count; ++id)
        objects.Item(id)->Release();
    return result.ok && result.complete;
}

bool IsCheckBox(int index)
{
    // Indexes 0..8 and 11..13 are check boxes; 9 and 10 are the up-downs and 14..20 the combo
    // boxes.
    return index <= EstimPrintParam::PackFewLines ||
           (index >= EstimPrintParam::BlankQuantity && index <= EstimPrintParam::BlankAmount);
}

} // namespace

EstimPrintSetUpModel::EstimPrintSetUpModel() : record_(EstimPrintParam::Load()), controls_(record_)
{
}

bool EstimPrintSetUpModel::ReadPrinter(bool showError)
{
    bool ok = false;
    try {
        // A null device, an empty Metrics result or a throw from the device all count as no
        // printer information.
        ok = device_ != nullptr && device_->Metrics().has_value();
        if (ok)
            printerName_ = device_->PrinterName();
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok && showError)
        MsgErrorBox(kNoPrinterInfo, kEstimPrintCaption);
    return ok;
}

bool EstimPrintSetUpModel::Prepare(canvas::PrintDevice& device)
{
    device_ = &device;
    BeginBusyCursor();
    if (!ReadPrinter(true)) {
        EndBusyCursor();
        return false;
    }
    ListLayoutFiles(layouts_);
    std::string stored = RegReadString(kLayoutFileValue);
    // Before the first print nothing is stored: the shipped layout, where
    // the folder holds it, else the first one listed, lets a new user print
    // at once. A stored name that is not listed stays unchosen.
    if (stored.empty() && !layouts_.empty())
        stored = std::find(layouts_.begin(), layouts_.end(), kShippedLayoutName) != layouts_.end()
                     ? std::string(kShippedLayoutName)
                     : layouts_.front();
    // A stored name missing from the list leaves the layout text empty. For example, stored "A"
    // with the list {B, C} makes LayoutIndex -1, and Close refuses until a layout is chosen.
    layoutText_ = std::find(layouts_.begin(), layouts_.end(), stored) != layouts_.end() ? stored : std::string();
    // Only indexes below FirstReserved are controls; SetControl also brings each stored value into
    // its range, so a damaged record still shows valid controls.
    for (int i = 0; i < EstimPrintParam::FirstReserved; ++i)
        SetControl(i, record_[i]);
    EndBusyCursor();
    return true;
}

int EstimPrintSetUpModel::LayoutIndex() const
{
    const auto it = std::find(layouts_.begin(), layouts_.end(), layoutText_);
    return layoutText_.empty() || it == layouts_.end() ? -1 : static_cast<int>(it - layouts_.begin());
}

void EstimPrintSetUpModel::ChooseLayout(std::string_view name)
{
    layoutText_ = std::string(name);
    // An empty name only clears the choice, and the printer keeps the paper it was last given.
    if (!layoutText_.empty())
        ApplyLayoutPaper();
}

bool EstimPrintSetUpModel::ApplyLayoutPaper()
{
    if (layoutText_.empty() || device_ == nullptr)
        return false;
    const std::optional<LayoutHeader> header = ReadLayoutHeader(LayoutFilePath(layoutText_));
    if (!header)
        return false;
    // The designer writes only the three known papers; a layout naming
    // another cannot be given to the printer and counts as not valid.
    const PaperTypeInfo* paper = FindPaperType(header->paperType);
    // The printer is checked before any change, so a device without information is left untouched;
    // the check is silent because the callers decide whether to show an error.
    if (paper == nullptr || !ReadPrinter(false))
        return false;
    try {
        device_->SetPaperCode(paper->printerPaper);
        device_->SetOrientation(paper->orientation);
    } catch (const std::exception&) {
        return false;
    }
    // Read again after the change, so the name matches the device as now set, and a device that
    // lost its information fails the paper step.
    return ReadPrinter(false);
}

void EstimPrintSetUpModel::SetControl(int index, int value)
{
    if (index < 0 || index >= EstimPrintParam::FirstReserved)
        return;
    // Examples: a TotalLevel of 9 becomes 7, Copies 0 becomes 1, a combo value 4 becomes -1, and a
    // check box 5 becomes 1.
    if (IsCheckBox(index))
        value = value != 0 ? 1 : 0;
    else if (index == EstimPrintParam::TotalLevel)
        value = std::clamp(value, EstimPrintParam::kMinTotalLevel, EstimPrintParam::kMaxTotalLevel);
    else if (index == EstimPrintParam::Copies)
        value = std::clamp(value, EstimPrintParam::kMinCopies, EstimPrintParam::kMaxCopies);
    else if (value < kLetterNumbers || value > kNoNumbers)
        value = -1;
    controls_[index] = value;
}

int EstimPrintSetUpModel::RowNumberStyle(int level) const
{
    return controls_.RowNumberStyle(level);
}

bool EstimPrintSetUpModel::HasPrinter() const
{
    return device_ != nullptr && device_->HasPrinter();
}

bool EstimPrintSetUpModel::PrinterChanged()
{
    return ReadPrinter(true);
}

bool EstimPrintSetUpModel::Close(SetUpButton button)
{
    if (button == SetUpButton::Cancel)
        return true;
    // The paper is applied again at close, so the chosen layout's paper is the printer's even
    // after the printer dialog was confirmed. A failure here also covers an empty layout text.
    if (!ApplyLayoutPaper()) {
        MsgErrorBox(kBadLayout, kEstimPrintCaption);
        return false;
    }
    if (!ReadsWhole(LayoutFilePath(layoutText_))) {
        // The box names the layout file by its name with the .qzLay extension, followed by the
        // partly-read text.
        MsgErrorBox((layoutText_ + ".qzLay" + kPartlyRead).c_str(), kEstimPrintCaption);
        return false;
    }
    RegWriteString(kLayoutFileValue, layoutText_);
    EstimPrintParam gathered = controls_;
    // Reserved values are not controls, so they are taken from the stored record and written back
    // unchanged.
    for (int i = EstimPrintParam::FirstReserved; i < EstimPrintParam::kCount; ++i)
        gathered[i] = record_[i];
    record_ = gathered;
    // Save's result is not checked: the choice below is set whether or not the settings were
    // written.
    record_.Save();
    target_ = button == SetUpButton::Print ? 0 : button == SetUpButton::Pdf ? 3 : 1;
    // The choice is published last, after the record is stored, and carries the layout's path as
    // well as its name.
    SetEstimPrintChoice({record_, layoutText_, LayoutFilePath(layoutText_), target_});
    return true;
}

} // namespace sorvi::estimprint
