/*
 * Shapes what the main window shows for document threads and routes their requests to it. It
 * builds the print dialogs' captions, fits a search text into the asker's buffer, maps busy-cursor
 * values to cursor shapes and sends numbered requests to their operations. SerializedRequests
 * passes each request on to a target. The dialog requests take one shared mutex unless they are
 * made on the GUI thread.
 */
#include "shell/commands/MainWindowRequests.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "screen/WindowMessages.h"

#include <cstring>
#include <utility>

namespace sorvi::commands {

namespace {

// "<" + the job's title without a leading "Sorvi " + the dialog's ending.
std::string JobDialogCaption(std::string_view title, std::string_view ending)
{
    // The prefix is six bytes, so "Sorvi Estimate" becomes "<Estimate" followed by the ending; a
    // title that holds the prefix anywhere but at its start keeps it.
    constexpr std::string_view kProgramPrefix = "Sorvi ";
    if (title.starts_with(kProgramPrefix))
        title.remove_prefix(kProgramPrefix.size());
    std::string caption = "<";
    caption += title;
    caption += ending;
    return caption;
}

} // namespace

std::string PrintConditionsCaption(std::string_view title)
{
    return JobDialogCaption(title, "> 印刷条件の設定"_sj);
}

std::string PrintTargetCaption(std::string_view title)
{
    return JobDialogCaption(title, "> 印刷先の指定"_sj);
}

std::string_view CutSearchText(std::string_view text, int size)
{
    // size counts the terminating zero byte, so size 1 leaves room for nothing else; size 5 allows
    // at most 4 bytes of text.
    if (size < 2)
        return {};
    return sjis::SafeCut(text, static_cast<std::size_t>(size) - 1);
}

bool CopySearchText(const FindStringRecord& record, std::string_view text)
{
    // With size 1 the buffer receives only the zero byte and the result is false.
    if (record.buffer == nullptr || record.size < 1)
        return false;
    const std::string_view cut = CutSearchText(text, record.size);
    // cut.size() is at most record.size - 1, so the zero byte written at cut.size() stays inside
    // the buffer.
    std::memcpy(record.buffer, cut.data(), cut.size());
    record.buffer[cut.size()] = '\0';
    return !cut.empty();
}

std::optional<platform::CursorShape> BusyCursorShape(int value)
{
    switch (value) {
    case 1: return platform::CursorShape::Hourglass;
    case 0: return platform::CursorShape::Default;
    default: return std::nullopt;
    }
}

std::optional<std::intptr_t> DispatchRequest(MainWindowRequests& requests, int id, std::uintptr_t wParam,
                                             std::intptr_t lParam)
{
    const bool flag = wParam != 0;
    // Read only by the requests whose lParam is a title.
    const auto title = [lParam]() -> std::string_view {
        return lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
    };
    switch (id) {
    case UM_NOTHING: return 0;
    case UM_PRINT_CONDITIONS: return requests.PrintConditions(flag, title());
    // The pop-up answers 0 at once; lParam carries the Bar value itself.
    case UM_POPUP_MENU: requests.PopupMenu(static_cast<Bar>(lParam)); return 0;
    case UM_BUSY_CURSOR: return requests.BusyCursor(static_cast<int>(lParam));
    // nullopt keeps unknown numbers apart from a request that answered 0.
    default: return std::nullopt;
    }
}

// An empty onGuiThread counts as "not the GUI thread", so every dialog request then takes the
// mutex.
SerializedRequests::SerializedRequests(MainWindowRequests& target, std::function<bool()> onGuiThread)
    : target_(target), onGuiThread_(std::move(onGuiThread))
{
}

template <class Call>
int SerializedRequests::OneAtATime(Call&& call)
{
    if (onGuiThread_ && onGuiThread_())
        return call();
    const std::lock_guard lock(dialogMutex_);
    return call();
}

int SerializedRequests::FindString(FindStringRecord& record)
{
    return OneAtATime([&] { return target_.FindString(record); });
}

int SerializedRequests::ShowPreview(PrinterManager& job)
{
    return OneAtATime([&] { return target_.ShowPreview(job); });
}

int SerializedRequests::PrintProgress(bool show, PrinterManager& job)
{
    return target_.PrintProgress(show, job);
}

int SerializedRequests::SelectPrinter(PrinterManager& job, std::string_view title)
{
    return OneAtATime([&] { return target_.SelectPrinter(job, title); });
}

int SerializedRequests::SelectPrinterLevel(PrinterManager& job, std::string_view title)
{
    return OneAtATime([&] { return target_.SelectPrinterLevel(job, title); });
}

int SerializedRequests::PrintConditions(bool pdf, std::string_view title)
{
    return OneAtATime([&] { return target_.PrintConditions(pdf, title); });
}

void SerializedRequests::PopupMenu(Bar menu)
{
    target_.PopupMenu(menu);
}

int SerializedRequests::BusyCursor(int value)
{
    return target_.BusyCursor(value);
}

int SerializedRequests::PdfWritten(PrinterManager& job)
{
    return OneAtATime([&] { return target_.PdfWritten(job); });
}

} // namespace sorvi::commands
