#pragma once
// A main window whose requests are answered from a script: each dialog
// request takes the next answer queued for it (0, a cancelled dialog, when
// none is left), a search takes the next queued text (none: cancelled), and
// every request is logged. The hook runs while a request's "dialog" is up,
// on the asking thread, so that a test can hold a dialog open. Safe to call
// from several threads.
#include "shell/commands/MainWindowRequests.h"
#include "screen/WindowMessages.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvi::test {

class ScriptedRequests final : public commands::MainWindowRequests {
public:
    struct Call {
        int id; // the request's number (screen/WindowMessages.h)
        bool flag = false;
        int value = 0;
        std::string title{};
        PrinterManager* job = nullptr;
        commands::Bar menu = commands::Bar::EditPopupMenu;
    };

    // Queues the answer of the next request id (a dialog request).
    void Answer(int id, int result)
    {
        const std::lock_guard lock(mutex_);
        answers_[id].push_back(result);
    }
    // Queues the text of the next search; none cancels it.
    void AnswerSearch(std::optional<std::string> text)
    {
        const std::lock_guard lock(mutex_);
        searches_.push_back(std::move(text));
    }
    // Runs while each request is being answered.
    void SetDuring(std::function<void(const Call&)> during)
    {
        const std::lock_guard lock(mutex_);
        during_ = std::move(during);
    }

    std::vector<Call> Calls() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

    int FindString(commands::FindStringRecord& record) override
    {
        Log({.id = UM_FIND_STRING, .title = std::string(record.title)});
        std::optional<std::string> text;
        {
            const std::lock_guard lock(mutex_);
            if (!searches_.empty()) {
                text = std::move(searches_.front());
                searches_.pop_front();
            }
        }
        if (!text)
            return 0;
        return commands::CopySearchText(record, *text) ? 1 : 0;
    }
    int ShowPreview(PrinterManager& job) override
    {
        Log({.id = UM_SHOW_PREVIEW, .job = &job});
        return 0;
    }
    int PrintProgress(bool show, PrinterManager& job) override
    {
        Log({.id = UM_PRINT_PROGRESS, .flag = show, .job = &job});
        return 0;
    }
    int SelectPrinter(PrinterManager& job, std::string_view title) override
    {
        return Dialog({.id = UM_SELECT_PRINTER, .title = std::string(title), .job = &job});
    }
    int SelectPrinterLevel(PrinterManager& job, std::string_view title) override
    {
        return Dialog({.id = UM_SELECT_PRINTER_LEVEL, .title = std::string(title), .job = &job});
    }
    int PrintConditions(bool pdf, std::string_view title) override
    {
        return Dialog({.id = UM_PRINT_CONDITIONS, .flag = pdf, .title = std::string(title)});
    }
    void PopupMenu(commands::Bar menu) override { Log({.id = UM_POPUP_MENU, .menu = menu}); }
    int BusyCursor(int value) override
    {
        Log({.id = UM_BUSY_CURSOR, .value = value});
        return 0;
    }
    int PdfWritten(PrinterManager& job) override { return Dialog({.id = UM_PDF_WRITTEN, .job = &job}); }

private:
    void Log(const Call& call)
    {
        std::function<void(const Call&)> during;
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(call);
            during = during_;
        }
        if (during)
            during(call);
    }

    int Dialog(const Call& call)
    {
        Log(call);
        const std::lock_guard lock(mutex_);
        std::deque<int>& queued = answers_[call.id];
        if (queued.empty())
            return 0;
        const int result = queued.front();
        queued.pop_front();
        return result;
    }

    mutable std::mutex mutex_;
    std::map<int, std::deque<int>> answers_;
    std::deque<std::optional<std::string>> searches_;
    std::function<void(const Call&)> during_;
    std::vector<Call> calls_;
};

} // namespace sorvi::test
