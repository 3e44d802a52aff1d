#pragma once
// The main window's answers to the requests of document threads on Qt. Each
// request runs on the GUI thread; a document thread that asks waits there
// until the answer, while the dialog's own modal loop keeps serving the other
// windows. The pop-up menu is posted: the asker goes on at once, and the
// menu's choice reaches the active document later as an ordinary command.
//
// Document threads reach these through sorvi::commands::SerializedRequests,
// which takes one dialog request at a time on the asking side before the
// jump to the GUI thread.
#include "shell/commands/MainWindowRequests.h"

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class TSetFindStringForm;

namespace sorvi::shellqt {

class QtMainWindowRequests final : public sorvi::commands::MainWindowRequests {
public:
    // owner: the main window, the dialogs' parent, which outlives this
    // object; menus: its pop-up menu of a Bar (null: none). Made on the GUI
    // thread.
    QtMainWindowRequests(QWidget* owner, std::function<QMenu*(sorvi::commands::Bar)> menus);
    ~QtMainWindowRequests() override;

    int FindString(sorvi::commands::FindStringRecord& record) override;
    int ShowPreview(PrinterManager* job) override;
    int PrintProgress(bool show, PrinterManager* job) override;
    int SelectPrinter(std::string_view title) override;
    int SelectPrinterLevel(std::string_view title) override;
    int PrintConditions(bool pdf, std::string_view title) override;
    void PopupMenu(sorvi::commands::Bar menu) override;
    int BusyCursor(int value) override;
    int PdfWritten() override;

    // The search-text dialog, made once.
    TSetFindStringForm& FindStringForm() const { return *findForm_; }

private:
    std::unique_ptr<TSetFindStringForm> findForm_;
    // Shared with the pop-ups still posted, which find it gone once this
    // object is.
    std::shared_ptr<std::function<QMenu*(sorvi::commands::Bar)>> menus_;
};

} // namespace sorvi::shellqt
