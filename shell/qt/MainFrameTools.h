#pragma once
// The main window's tools on Qt: the dialogs, made once on first use and
// kept for the program's life, the active document window's document as the
// tools reach it (its slot, tried and never waited for), the save dialog
// and the opening of a document.
#include "shell/dialogs/MainTools.h"
#include "shell/dialogs/SystemSettingsModel.h"
#include "shell/commands/MainActions.h"

#include <filesystem>
#include <memory>

class TKojiInformationForm;
class TQzMainFrame;
class TSelectBCSTypeForm;
class TSendPeltoForm;
class TSystemInformationForm;

namespace sorvi::shellqt {

class ChartWindow;
class ChartWindowHost;
class SlotToolDocument;

class MainFrameTools final : public sorvi::dialogs::ToolHost {
public:
    // reloadMasters: the main window's reload after the layout folder changed.
    MainFrameTools(TQzMainFrame& frame, std::filesystem::path programFolder, std::function<void()> reloadMasters);
    ~MainFrameTools() override;

    // Carries out a tool action.
    void Run(sorvi::commands::Action tool);

    sorvi::dialogs::MainTools& Tools() { return tools_; }
    TKojiInformationForm& KojiInformationForm();
    TSystemInformationForm& SystemInformationForm();
    TSelectBCSTypeForm& SelectBCSTypeForm();
    TSendPeltoForm& SendPeltoForm();
    // The chart window of the charts module, opened at the first chart;
    // null while the module cannot be opened.
    ChartWindow* ChartForm();

    // ToolHost
    sorvi::dialogs::ToolDocument* ActiveDocument() override;
    bool ShowProjectInformation(sorvi::dialogs::KojiInformationModel& model) override;
    bool ShowBcsType(sorvi::dialogs::BcsTypeModel& model) override;
    void ShowPeltoTransfer(sorvi::dialogs::PeltoTransferModel& model,
                           const sorvi::dialogs::PeltoTransferModel::Transfer& transfer) override;
    void OpenDocument(const std::filesystem::path& file) override;
    void ShowChart(sorvi::dialogs::ChartModel& model) override;

private:
    TQzMainFrame& frame_;
    sorvi::dialogs::ProgramSettingsReloads reloads_;
    sorvi::dialogs::SystemSettingsModel settings_;
    sorvi::dialogs::MainTools tools_;
    std::unique_ptr<SlotToolDocument> active_;
    std::unique_ptr<TKojiInformationForm> kojiForm_;
    std::unique_ptr<TSystemInformationForm> systemForm_;
    std::unique_ptr<TSelectBCSTypeForm> bcsForm_;
    std::unique_ptr<TSendPeltoForm> peltoForm_;
    std::unique_ptr<ChartWindowHost> chartHost_;
    std::unique_ptr<ChartWindow> chartForm_;
};

} // namespace sorvi::shellqt
