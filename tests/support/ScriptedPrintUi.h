#pragma once
// Print requests answered from a script, with everything a job shows
// recorded: dialogs, progress texts, boxes, busy cursor, clipboard text,
// preview and PDF dialogs. A dialog with no queued answer is cancelled, a
// question with none answers No. Hooks run while the preview is up and at
// each handling of pending events, on the job's thread. Safe to call from
// several threads.
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvi::test {

class ScriptedPrintUi final : public printing::PrintUi {
public:
    struct Box {
        printing::BoxKind kind;
        std::string text;
        std::string caption;
        bool operator==(const Box&) const = default;
    };

    // Answers of the output-target (both kinds), conditions and PDF-notice
    // dialogs, in order.
    void AnswerSelectPrinter(int answer) { Queue(selectAnswers_, answer); }
    void AnswerPrintConditions(int answer) { Queue(conditionAnswers_, answer); }
    void AnswerPdfWritten(int answer) { Queue(pdfWrittenAnswers_, answer); }
    // The next PDF save dialog's choice (nothing: cancelled).
    void AnswerPdfPath(std::optional<std::filesystem::path> path) { Queue(pdfPaths_, std::move(path)); }
    void AnswerConfirm(bool yes) { Queue(confirmAnswers_, yes); }
    // Whether the clipboard refuses the text (as when another program holds
    // it); a refused text is not kept.
    void RefuseClipboard(bool refuse)
    {
        const std::lock_guard lock(mutex_);
        refuseClipboard_ = refuse;
    }
    // Runs in every output-target dialog before it answers (as a user who
    // changes the dialog's level).
    void OnSelectPrinter(std::function<void(PrinterManager&)> hook)
    {
        const std::lock_guard lock(mutex_);
        onSelect_ = std::move(hook);
    }
    // The level each output-target dialog with a level offered, in order.
    std::vector<int> OfferedLevels() const { return Locked(offeredLevels_); }
    // Runs while the preview is shown (before its page files are deleted).
    void OnPreview(std::function<void(PrinterManager&)> hook)
    {
        const std::lock_guard lock(mutex_);
        onPreview_ = std::move(hook);
    }
    // Runs at every handling of pending events.
    void OnEvents(std::function<void()> hook)
    {
        const std::lock_guard lock(mutex_);
        onEvents_ = std::move(hook);
    }

    // The log of every request, one line each.
    std::vector<std::string> Log() const { return Locked(log_); }
    std::vector<Box> Boxes() const { return Locked(boxes_); }
    // The texts of the progress window's second line, in order.
    std::vector<std::string> ProgressLines() const { return Locked(progressLines_); }
    std::vector<platform::FileDialogRequest> PdfDialogs() const { return Locked(pdfDialogs_); }
    std::vector<std::string> Questions() const { return Locked(questions_); }
    std::optional<std::string> Clipboard() const { return Locked(clipboard_); }
    int Previews() const { return Locked(previews_); }
    int ProgressShown() const { return Locked(progressShown_); }
    bool Busy() const { return Locked(busy_); }

    int SelectPrinter(PrinterManager& job, bool withLevel, std::string_view title) override
    {
        Note(std::string(withLevel ? "2053 " : "2045 ") + std::string(title));
        std::function<void(PrinterManager&)> hook;
        {
            const std::lock_guard lock(mutex_);
            if (withLevel)
                offeredLevels_.push_back(job.Level.Position);
            hook = onSelect_;
        }
        if (hook)
            hook(job);
        return Take(selectAnswers_, 0);
    }
    int PrintConditions(bool pdf, std::string_view title) override
    {
        Note(std::string(pdf ? "2048 pdf " : "2048 ") + std::string(title));
        return Take(conditionAnswers_, 0);
    }
    void PrintProgress(bool show, PrinterManager&) override
    {
        Note(show ? "2044 show" : "2044 close");
        if (show) {
            const std::lock_guard lock(mutex_);
            ++progressShown_;
        }
    }
    void SetProgressText(printing::ProgressText which, std::string_view text) override
    {
        const std::lock_guard lock(mutex_);
        if (which == printing::ProgressText::Line2 && !text.empty())
            progressLines_.emplace_back(text);
    }
    void ShowPreview(PrinterManager& job, int) override
    {
        Note("2040");
        std::function<void(PrinterManager&)> hook;
        {
            const std::lock_guard lock(mutex_);
            ++previews_;
            hook = onPreview_;
        }
        if (hook)
            hook(job);
        job.DeletePageFiles();
    }
    int PdfWritten(PrinterManager&) override
    {
        Note("2075");
        return Take(pdfWrittenAnswers_, 0);
    }
    std::optional<std::filesystem::path> AskPdfPath(const platform::FileDialogRequest& request) override
    {
        Note("pdf dialog");
        {
            const std::lock_guard lock(mutex_);
            pdfDialogs_.push_back(request);
        }
        return Take(pdfPaths_, std::optional<std::filesystem::path>{});
    }
    bool Confirm(std::string_view text, std::string_view caption) override
    {
        Note("question " + std::string(caption) + ": " + std::string(text));
        {
            const std::lock_guard lock(mutex_);
            questions_.emplace_back(text);
        }
        return Take(confirmAnswers_, false);
    }
    void ShowMessage(printing::BoxKind kind, std::string_view text, std::string_view caption) override
    {
        static constexpr const char* kKinds[] = {"information", "warning", "error"};
        Note(std::string("box ") + kKinds[static_cast<int>(kind)] + " " + std::string(caption) + ": " +
             std::string(text));
        const std::lock_guard lock(mutex_);
        boxes_.push_back({kind, std::string(text), std::string(caption)});
    }
    void SetBusyCursor(bool busy) override
    {
        const std::lock_guard lock(mutex_);
        busy_ = busy;
    }
    bool SetClipboardText(std::string_view cp932) override
    {
        Note("clipboard");
        const std::lock_guard lock(mutex_);
        if (refuseClipboard_)
            return false;
        clipboard_ = std::string(cp932);
        return true;
    }
    void ProcessPendingEvents() override
    {
        std::function<void()> hook;
        {
            const std::lock_guard lock(mutex_);
            hook = onEvents_;
        }
        if (hook)
            hook();
    }

private:
    template <class T>
    void Queue(std::deque<T>& queue, T value)
    {
        const std::lock_guard lock(mutex_);
        queue.push_back(std::move(value));
    }
    template <class T>
    T Take(std::deque<T>& queue, T otherwise)
    {
        const std::lock_guard lock(mutex_);
        if (queue.empty())
            return otherwise;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
    template <class T>
    T Locked(const T& value) const
    {
        const std::lock_guard lock(mutex_);
        return value;
    }
    void Note(std::string line)
    {
        const std::lock_guard lock(mutex_);
        log_.push_back(std::move(line));
    }

    mutable std::mutex mutex_;
    std::deque<int> selectAnswers_;
    std::deque<int> conditionAnswers_;
    std::deque<int> pdfWrittenAnswers_;
    std::deque<std::optional<std::filesystem::path>> pdfPaths_;
    std::deque<bool> confirmAnswers_;
    std::function<void(PrinterManager&)> onPreview_;
    std::function<void(PrinterManager&)> onSelect_;
    std::vector<int> offeredLevels_;
    std::function<void()> onEvents_;
    std::vector<std::string> log_;
    std::vector<Box> boxes_;
    std::vector<std::string> progressLines_;
    std::vector<platform::FileDialogRequest> pdfDialogs_;
    std::vector<std::string> questions_;
    std::optional<std::string> clipboard_;
    bool refuseClipboard_ = false;
    int previews_ = 0;
    int progressShown_ = 0;
    bool busy_ = false;
};

} // namespace sorvi::test
