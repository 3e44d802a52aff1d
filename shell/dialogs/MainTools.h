#pragma once
// The main window's tools without their windows: the project information
// and the Pelto transfer on the active document (taken only when its thread
// does not hold it), the BCS.CSV file choice with the amount choice queued
// with its command, the charts of the active document's listed rows, the Dorna transfer
// question, the six master files, the item-master and layout editing, and
// the layout designer's start.
#include "screen/program/ExchangeMailbox.h"
#include "shell/dialogs/ChartModel.h"
#include "shell/dialogs/ExchangeModels.h"
#include "shell/dialogs/KojiInformationModel.h"

#include "platform/FileDialogs.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class KojiEstim;

namespace sorvi::dialogs {

// The active estimate window's document as the tools reach it.
class ToolDocument {
public:
    virtual ~ToolDocument() = default;
    // Runs work on the document when its thread does not hold it; false
    // (work not run) while the thread works on it or before it has one.
    virtual bool TryUse(const std::function<void(KojiEstim&)>& work) = 0;
    // Queues a command to the window; true when it was queued.
    virtual bool Post(int command) = 0;
    // The window's mailbox of BCS.CSV requests.
    virtual sorvi::commands::ExchangeMailbox& Exchanges() = 0;
};

// What the tools need of the windows.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // The active estimate window's document; null when there is none.
    virtual ToolDocument* ActiveDocument() = 0;
    // The modal dialogs; true when they end with OK.
    virtual bool ShowProjectInformation(KojiInformationModel& model) = 0;
    virtual bool ShowBcsType(BcsTypeModel& model) = 0;
    virtual void ShowPeltoTransfer(PeltoTransferModel& model, const PeltoTransferModel::Transfer& transfer) = 0;
    // The chart window, filled, shown modally; its close empties the model.
    virtual void ShowChart(ChartModel& model) = 0;
    // Opens a file in a document window (or brings its window to the front).
    virtual void OpenDocument(const std::filesystem::path& file) = 0;
};

// The filter of the BCS.CSV dialogs (CP932).
const char* BcsFilter();

// The master files of the environment menu by tag (0 to 5); null for
// another tag.
const char* MasterFileName(int tag);

// The text telling the document is busy (CP932).
const char* DocumentBusyText();

class MainTools {
public:
    // programFolder: where the layout designer is. The dialogs' models are
    // made here, once, and keep what the user chose from one showing to the
    // next; the BCS.CSV amount choice is stored when the tools go.
    MainTools(ToolHost& host, std::filesystem::path programFolder);
    ~MainTools();
    MainTools(const MainTools&) = delete;
    MainTools& operator=(const MainTools&) = delete;

    // Project information: OK stores the header, marks the document changed
    // and queues the header's recalculation; Cancel changes nothing.
    void ProjectInformation();
    // The BCS.CSV save and load: a file, then the amount choice; with OK the
    // request goes into the window's mailbox and its command is queued.
    void BcsSave();
    void BcsLoad();
    // The chart of the page asked for (the comparison, profit or composition
    // action), filled from a copy of the rows the active document lists and
    // shown; an empty view is refused with a warning.
    void Chart(ChartPage page);
    // The Dorna transfer after its question.
    void DornaTransfer();
    // The Pelto dialog on the active document.
    void PeltoTransfer();
    // A master file with the desktop's program, created empty (after a
    // warning) when missing.
    void EditMasterFile(int tag);
    // An item master opened as a document.
    void EditItemMaster();
    // A layout in the designer.
    void EditLayout();

    // The designer's start: "<program folder>/QzLayout" with the layout's
    // path (".qzLay" added when it has no extension) as its one argument;
    // a start that fails is reported. True when it started.
    bool StartLayoutDesigner(std::filesystem::path layout);

    KojiInformationModel& ProjectInformationModel() { return projectInformation_; }
    BcsTypeModel& BcsType() { return bcsType_; }
    PeltoTransferModel& PeltoTransferDialog() { return pelto_; }
    ChartModel& Charts() { return chart_; }

private:
    void Bcs(int mode, const std::optional<std::filesystem::path>& file);
    bool TryUse(ToolDocument& document, const std::function<void(KojiEstim&)>& work, const char* caption);

    ToolHost& host_;
    std::filesystem::path programFolder_;
    KojiInformationModel projectInformation_;
    BcsTypeModel bcsType_;
    PeltoTransferModel pelto_;
    ChartModel chart_;
};

} // namespace sorvi::dialogs
