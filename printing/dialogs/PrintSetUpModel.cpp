/*
 * Execute readies the model on a job: it loads the job's conditions, gives the device their paper
 * and orientation, selects their target, clamps the job's level position and then reads the labels
 * through UpdateLabels. The job pointer is kept from Execute on, and UpdateLabels, SetMarginsMm,
 * Accept and PrinterSetUpFailed use it unchecked, so they need Execute to have run first. The
 * conditions hold margins in hundredths of a millimetre, while the dialog works in whole
 * millimetres.
 */
#include "printing/dialogs/PrintSetUpModel.h"

#include "common/messages/MessageBox.h"
#include "common/system/BusyCursor.h"
#include "printing/engine/PrinterManager.h"

#include <algorithm>
#include <exception>

namespace sorvi::printing {

namespace {

// The printer could not be read while the dialog was readied / while its
// labels were read.
constexpr const char* kNoPrinterInfo = "プリンターの情報が取得できません.処理を中止します."_sj;
constexpr const char* kNoPrinterLabels = "プリンターの情報が取得できません.\n処理を中止します."_sj;

} // namespace

std::string PaperTypeLabel(int paperCode, int orientation)
{
    std::string label;
    switch (paperCode) {
    case canvas::kPaperA3: label = "A3"; break;
    case canvas::kPaperA4: label = "A4"; break;
    case canvas::kPaperB4: label = "B4"; break;
    case canvas::kPaperB5: label = "B5"; break;
    default: label = "その他"_sj; break;
    }
    label += orientation == canvas::kPortrait ? "縦"_sj : "横"_sj;
    return label;
}

int PrintSetUpModel::Execute(PrinterManager& job)
{
    job_ = &job;
    // The busy cursor is ended on the error path too, before its early return.
    BeginBusyCursor();
    job.Conditions.Load();
    // Reaching the device or setting its paper may throw; the dialog is then refused with 0, and
    // the target and level stay untouched.
    try {
        canvas::PrintDevice& device = job.Device();
        device.SetPaperCode(job.Conditions.PaperSize);
        device.SetOrientation(job.Conditions.Orientation);
    } catch (const std::exception&) {
        MsgErrorBox(kNoPrinterInfo, kPrintSetUpCaption);
        EndBusyCursor();
        return 0;
    }
    SelectTarget(job.Conditions.OutputTarget);
    // A stored level outside the PrintLevel range shows at its nearest end.
    levelPosition_ = std::clamp(job.Level.Position, PrintLevel::kLowest, PrintLevel::kHighest);
    EndBusyCursor();
    // Execute returns UpdateLabels' result, so a device without metrics also gives 0, after the
    // busy cursor has ended.
    return UpdateLabels();
}

int PrintSetUpModel::UpdateLabels()
{
    const canvas::PrintDevice& device = job_->Device();
    if (!device.Metrics()) {
        MsgErrorBox(kNoPrinterLabels, kPrintSetUpCaption);
        return 0;
    }
    paperLabel_ = PaperTypeLabel(device.PaperCode(), device.Orientation());
    printerName_ = device.PrinterName();
    PrintOutCondition& c = job_->Conditions;
    // -1 marks an unset paper or orientation, which takes the device's current value, so Accept
    // saves a real one.
    if (c.PaperSize == -1)
        c.PaperSize = device.PaperCode();
    if (c.Orientation == -1)
        c.Orientation = device.Orientation();
    return 1;
}

void PrintSetUpModel::SelectTarget(int target)
{
    // For example 3 or -5 gives -1, which Accept takes as keeping the conditions' own target.
    target_ = target >= kPrinterMode && target <= kClipboardMode ? target : -1;
}

bool PrintSetUpModel::HasPrinter() const
{
    return job_ != nullptr && job_->Device().HasPrinter();
}

int PrintSetUpModel::TopMarginMm() const
{
    // Integer division truncates: 1250 shows as 12.
    return job_ != nullptr ? job_->Conditions.TopMargin / 100 : 0;
}

int PrintSetUpModel::LeftMarginMm() const
{
    return job_ != nullptr ? job_->Conditions.LeftMargin / 100 : 0;
}

void PrintSetUpModel::SetMarginsMm(int top, int left)
{
    // Clamped to 0..100 mm, then scaled: 150 is stored as 10000 and -3 as 0.
    job_->Conditions.TopMargin = std::clamp(top, 0, kMaxMarginMm) * 100;
    job_->Conditions.LeftMargin = std::clamp(left, 0, kMaxMarginMm) * 100;
}

const std::string& PrintSetUpModel::LevelLabel() const
{
    // A static empty string keeps the returned reference valid when there is no job.
    static const std::string none;
    return job_ != nullptr ? job_->Level.Label : none;
}

void PrintSetUpModel::SetLevelPosition(int position)
{
    levelPosition_ = std::clamp(position, PrintLevel::kLowest, PrintLevel::kHighest);
}

void PrintSetUpModel::Accept()
{
    if (target_ >= 0)
        job_->Conditions.OutputTarget = target_;
    job_->Conditions.Save();
    job_->Level.Position = levelPosition_;
}

void PrintSetUpModel::PrinterSetUpFailed()
{
    job_->Conditions.SetDefaults();
    job_->Conditions.Save();
}

} // namespace sorvi::printing
