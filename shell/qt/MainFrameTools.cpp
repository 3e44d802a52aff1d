// The main window's tool actions: the dialogs of the project information,
// the system settings and the exchanges, the master files, the item-master
// and layout editing.
#include "shell/qt/MainFrameTools.h"

#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/ExchangeForms.h"
#include "shell/qt/KojiInformationForm.h"
#include "shell/qt/MainFrame.h"
#include "shell/qt/ChartWindowHosting.h"
#include "shell/qt/SystemInformationForm.h"
#include "editor/EstimateWindow.h"
#include "estimate/document/KojiEstim.h"
#include "platform/qt/QtText.h"

#include <QCoreApplication>

namespace sorvi::shellqt {

// The active window's document: taken under the slot's mutex, waited for
// only while the document thread handles a key; commands go to the window's
// ring.
class SlotToolDocument final : public sorvi::dialogs::ToolDocument {
public:
    // Keeps the form through a QPointer, so Post can tell when the window has been destroyed. It
    // shares ownership of the slot, so the mailbox that Exchanges returns stays valid while this
    // object lives.
    SlotToolDocument(TAppForm& form, std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot)
        : form_(&form), slot_(std::move(slot))
    {
    }

    // The access lasts until this call returns, so work runs while the access is held. When no
    // document is obtained, work never runs and the caller gets false.
    bool TryUse(const std::function<void(KojiEstim&)>& work) override
    {
        const sorvi::editor::DocumentAccess access(*slot_, sorvi::editor::DocumentAccess::ForCommand{});
        if (access.Document() == nullptr)
            return false;
        work(*access.Document());
        return true;
    }
    // False both when the window is gone and when the window's PostCommand refuses the command.
    bool Post(int command) override { return !form_.isNull() && form_->PostCommand(command); }
    sorvi::commands::ExchangeMailbox& Exchanges() override { return slot_->exchanges; }

private:
    QPointer<TAppForm> form_;
    std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot_;
};

// Members start in declaration order. reloads_ takes the callback first, so settings_ is built
// over an already filled reloads_. tools_ comes last and gets this object as its host.
MainFrameTools::MainFrameTools(TQzMainFrame& frame, std::filesystem::path programFolder,
                               std::function<void()> reloadMasters)
    : frame_(frame), reloads_(std::move(reloadMasters)), settings_(reloads_), tools_(*this, std::move(programFolder))
{
}

// Defaulted here rather than in the header, so the unique_ptr members of forward-declared form
// types are destroyed where those types are complete.
MainFrameTools::~MainFrameTools() = default;

// Made on the first call with the main window as its Qt parent, then kept, so every later call
// returns the same form and the same model.
TKojiInformationForm& MainFrameTools::KojiInformationForm()
{
    if (!kojiForm_)
        kojiForm_ = std::make_unique<TKojiInformationForm>(tools_.ProjectInformationModel(), &frame_);
    return *kojiForm_;
}

TSystemInformationForm& MainFrameTools::SystemInformationForm()
{
    if (!systemForm_)
        systemForm_ = std::make_unique<TSystemInformationForm>(settings_, &frame_);
    return *systemForm_;
}

TSelectBCSTypeForm& MainFrameTools::SelectBCSTypeForm()
{
    if (!bcsForm_)
        bcsForm_ = std::make_unique<TSelectBCSTypeForm>(tools_.BcsType(), &frame_);
    return *bcsForm_;
}

TSendPeltoForm& MainFrameTools::SendPeltoForm()
{
    if (!peltoForm_)
        peltoForm_ = std::make_unique<TSendPeltoForm>(tools_.PeltoTransferDialog(), &frame_);
    return *peltoForm_;
}

// The host is made once. The window is tried again on each call while OpenChartWindow gives null,
// so a later chart can still open it.
ChartWindow* MainFrameTools::ChartForm()
{
    if (!chartHost_)
        chartHost_ = MakeChartWindowHost(tools_.Charts());
    if (!chartForm_)
        chartForm_ = OpenChartWindow(*chartHost_, &frame_);
    return chartForm_.get();
}

// Actions not listed here do nothing. The six master-file edits pass the indexes 0 to 5 in the
// order shown.
void MainFrameTools::Run(sorvi::commands::Action tool)
{
    using enum sorvi::commands::Action;
    switch (tool) {
    case SetKojiInformation: tools_.ProjectInformation(); break;
    case EnvSystemInformation:
        // The settings are loaded before every showing, so the reused dialog starts from the
        // current values rather than from its previous run.
        SystemInformationForm().LoadSettings();
        SystemInformationForm().exec();
        break;
    case ToolBCSSave: tools_.BcsSave(); break;
    case ToolBCSLoad: tools_.BcsLoad(); break;
    case ShowPieChart: tools_.Chart(sorvi::dialogs::ChartPage::Pie); break;
    case ShowBarChart: tools_.Chart(sorvi::dialogs::ChartPage::Compare); break;
    case ShowBarChart2: tools_.Chart(sorvi::dialogs::ChartPage::Profit); break;
    case ToolInputDnKoshu: tools_.DornaTransfer(); break;
    case MakePeltoData: tools_.PeltoTransfer(); break;
    case EnvEditBunrui: tools_.EditMasterFile(0); break;
    case EnvEditTanni: tools_.EditMasterFile(1); break;
    case EnvEditKokyaku: tools_.EditMasterFile(2); break;
    case EnvEditTanto: tools_.EditMasterFile(3); break;
    case EnvEditKeisyo: tools_.EditMasterFile(4); break;
    case EnvEditMitumoriBunrui: tools_.EditMasterFile(5); break;
    case EditEditItem: tools_.EditItemMaster(); break;
    case EnvEditLayoutFile: tools_.EditLayout(); break;
    default: break;
    }
}

// Each call replaces active_, so a pointer returned earlier is valid only until the next call. It
// is null when no window is active or the active window has no slot.
sorvi::dialogs::ToolDocument* MainFrameTools::ActiveDocument()
{
    TAppForm* form = frame_.ActiveForm();
    std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot =
        form != nullptr ? frame_.Documents().SlotOf(form) : nullptr;
    if (slot == nullptr)
        return nullptr;
    active_ = std::make_unique<SlotToolDocument>(*form, std::move(slot));
    return active_.get();
}

// True only when the dialog ends accepted. The form edits the model it was made with in
// KojiInformationForm.
bool MainFrameTools::ShowProjectInformation(sorvi::dialogs::KojiInformationModel&)
{
    return KojiInformationForm().exec() == QDialog::Accepted;
}

bool MainFrameTools::ShowBcsType(sorvi::dialogs::BcsTypeModel&)
{
    return SelectBCSTypeForm().exec() == QDialog::Accepted;
}

void MainFrameTools::ShowPeltoTransfer(sorvi::dialogs::PeltoTransferModel&,
                                       const sorvi::dialogs::PeltoTransferModel::Transfer& transfer)
{
    // The transfer is set only for the modal run and cleared afterwards, so the kept form holds no
    // transfer between uses.
    SendPeltoForm().SetTransfer(transfer);
    SendPeltoForm().exec();
    SendPeltoForm().SetTransfer({});
}

void MainFrameTools::ShowChart(sorvi::dialogs::ChartModel& model)
{
    if (ChartWindow* form = ChartForm())
        form->ShowModal();
    else
        model.Close(); // as the window's close would: nothing is left filled
}

// Goes through the main window, which shows and raises itself before opening the file.
void MainFrameTools::OpenDocument(const std::filesystem::path& file)
{
    frame_.OpenFiles({file});
}

} // namespace sorvi::shellqt

void TQzMainFrame::ToolClick(sorvi::commands::Action tool)
{
    Tools().Run(tool);
}

sorvi::shellqt::MainFrameTools& TQzMainFrame::Tools()
{
    // Made on first use. If the application folder cannot be converted to a path, "." stands in.
    // The reload callback discards the count that ReloadMasters returns.
    if (!tools_) {
        const std::filesystem::path programFolder =
            sorvi::platform::qt::PathFromQString(QCoreApplication::applicationDirPath()).value_or(".");
        tools_ =
            std::make_unique<sorvi::shellqt::MainFrameTools>(*this, programFolder, [this] { (void)ReloadMasters(); });
    }
    return *tools_;
}
