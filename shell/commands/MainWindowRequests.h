#pragma once
// What document threads ask of the main window: the print dialogs, the
// preview, the progress window, the busy cursor, the search-text dialog, the
// PDF notice and the editor's pop-up menus. A document thread never shows
// these windows itself; it calls the main window's requests, which run on the
// GUI thread while the asking thread waits for the answer (the pop-up menu is
// the exception: it is handed over and the editor goes on at once).
//
// A dialog request answers 0 when the dialog was cancelled or could not be
// shown; the asker then abandons its print or search.
//
// Each request also has its fixed number (screen/WindowMessages.h).
// The search request reaches the main window typed (ScreenHost::FindString),
// and the print job's windows (output target, progress window, preview, PDF
// notice) are
// asked by the print engine through its PrintUi, which calls them here with
// the job itself; the others are sent by number
// (ScreenHost::SendToMainWindow), and DispatchRequest routes a number to its
// operation.
#include "platform/Pointer.h"
#include "shell/commands/MainActions.h"
#include "screen/ScreenRecords.h"

#include <cstdint>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class PrinterManager; // the print job engine

namespace sorvi::commands {

// The search request's record (the screen's requests carry it typed).
using FindStringRecord = screen::FindStringRecord;

class MainWindowRequests {
public:
    virtual ~MainWindowRequests() = default;

    // Asks for a search text into record.buffer: 1 when a text was given,
    // 0 when cancelled.
    virtual int FindString(FindStringRecord& record) = 0;
    // Shows the finished preview job modally and deletes its page files
    // afterwards. 0.
    virtual int ShowPreview(PrinterManager& job) = 0;
    // Shows (show true) or closes the progress window of job. 0.
    virtual int PrintProgress(bool show, PrinterManager& job) = 0;
    // The output-target dialog of job, a list report titled title: 1 OK,
    // 0 else.
    virtual int SelectPrinter(PrinterManager& job, std::string_view title) = 0;
    // The same for a list report with a total level.
    virtual int SelectPrinterLevel(PrinterManager& job, std::string_view title) = 0;
    // The estimate print's conditions; pdf when the output is a PDF file:
    // 1 go on (print, preview or PDF), 0 cancelled.
    virtual int PrintConditions(bool pdf, std::string_view title) = 0;
    // Pops the main window's pop-up menu up at the mouse; the choice comes
    // back later as an ordinary command. Does not wait.
    virtual void PopupMenu(Bar menu) = 0;
    // 1 the hourglass, 0 the default cursor, any other value nothing
    // (BusyCursorShape). 0.
    virtual int BusyCursor(int value) = 0;
    // The notice after job wrote its PDF file (job.PdfPath): 1 OK, 0
    // otherwise (Esc).
    virtual int PdfWritten(PrinterManager& job) = 0;
};

// Caption of the print-conditions dialog: 「<title> 印刷条件の設定」,
// a title beginning with "Sorvi " losing those six bytes.
std::string PrintConditionsCaption(std::string_view title);
// Caption of the output-target dialogs: 「<title> 印刷先の指定」,
// shortened the same way.
std::string PrintTargetCaption(std::string_view title);

// The search text as it fits a buffer of size bytes: at most size - 1 bytes,
// never ending in half a double-byte character (empty for a size below 2).
std::string_view CutSearchText(std::string_view text, int size);
// Copies CutSearchText(text, record.size) into record.buffer and ends it by a
// zero byte; true when the copied text is not empty.
bool CopySearchText(const FindStringRecord& record, std::string_view text);

// The cursor a busy-cursor value asks for: 1 the hourglass, 0 the default;
// none (leave the cursor as it is) for any other value.
std::optional<platform::CursorShape> BusyCursorShape(int value);

// Runs the request numbered id with the message's parameters on requests
// and gives its result (0 for UM_NOTHING and the posted pop-up menu). The
// parameters hold what the number's request takes: lParam the address of
// the zero-terminated title, or the pop-up menu's Bar or the busy-cursor
// value; wParam the PDF flag. The search request and the print job's
// windows have no number here: they come typed.
// None for a number that is not a request of the main window: the caller
// hands it on to the window's own handling.
std::optional<std::intptr_t> DispatchRequest(MainWindowRequests& requests, int id, std::uintptr_t wParam,
                                             std::intptr_t lParam);

// The asking side's request mutex: the dialog requests of document threads
// are taken one at a time, so that a second print waits until the dialog of
// the first is closed instead of entering it while it is up. Calls made on
// the GUI thread never wait on the mutex (the GUI thread answers the
// requests; blocking it would stop the dialog that holds the mutex). The
// progress window, the busy cursor and the pop-up menu are not dialogs and
// pass at once.
class SerializedRequests final : public MainWindowRequests {
public:
    SerializedRequests(MainWindowRequests& target, std::function<bool()> onGuiThread);

    int FindString(FindStringRecord& record) override;
    int ShowPreview(PrinterManager& job) override;
    int PrintProgress(bool show, PrinterManager& job) override;
    int SelectPrinter(PrinterManager& job, std::string_view title) override;
    int SelectPrinterLevel(PrinterManager& job, std::string_view title) override;
    int PrintConditions(bool pdf, std::string_view title) override;
    void PopupMenu(Bar menu) override;
    int BusyCursor(int value) override;
    int PdfWritten(PrinterManager& job) override;

private:
    // Runs one dialog request under the mutex (without it on the GUI thread).
    template <class Call>
    int OneAtATime(Call&& call);

    MainWindowRequests& target_;
    std::function<bool()> onGuiThread_;
    std::mutex dialogMutex_;
};

} // namespace sorvi::commands
