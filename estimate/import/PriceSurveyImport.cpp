// The price-survey floppy import command of the estimate document: asks for
// the floppy and a file on it and reads that file's price records into the
// document (ReadKeizaiFD).
#include "estimate/document/KojiEstim.h"
#include "estimate/import/ReadKeizaiFD.h"
#include "common/messages/MessageBox.h"
#include "platform/Services.h"
#include "common/system/BusyCursor.h"
#include "common/text/SjisLiteral.h"

#include <string>

namespace {

constexpr const char* kQuestionCaption = "単価ＦＤの読み込み"_sj;
constexpr const char* kDialogTitle = "単価ＦＤの選択"_sj;
constexpr const char* kDialogFilter = "すべてのﾌｧｲﾙ|*.*"_sj;
constexpr const char* kReadingText = "読み込み中..."_sj;
constexpr const char* kResultCaption = "Sorvi 単価FDの読み込み"_sj;
constexpr const char* kDocumentFull = "データが一杯です."_sj;
// Where removable media (the data floppy) appear on this system.
constexpr const char* kRemovableMediaFolder = "/media";

// The screen's yes/no question: the hourglass goes, Yes gives true.
bool AskYesNo(const std::string& text, const char* caption)
{
    EndBusyCursor();
    sorvi::platform::MessageBoxRequest request;
    request.icon = sorvi::platform::MessageIcon::Question;
    request.buttons = sorvi::platform::MessageButtons::YesNo;
    request.text = text;
    request.caption = caption;
    return sorvi::platform::CurrentMessageBoxes()->Show(request) == sorvi::platform::MessageAnswer::Yes;
}

} // namespace

// Returns the number of records read from the chosen file. It returns 0 when the user answers No,
// cancels the file dialog, or the file cannot be opened or read. Any publisher value other than
// ReadKeizaiFD::kBukka is handled as kKeizai.
int KojiEstim::ImportPriceFloppy(int publisher)
{
    const bool bukka = publisher == ReadKeizaiFD::kBukka;
    const std::string question =
        std::string(bukka ? "建設物価調査会"_sj : "経済調査会"_sj) +
        "のデータフロッピーをドライブにセットし\n準備が出来ましたら\"はい\"をクリックしてください."_sj;
    if (!AskYesNo(question, kQuestionCaption))
        return 0;

    sorvi::platform::FileDialogRequest dialog;
    dialog.title = kDialogTitle;
    dialog.filter = kDialogFilter;
    dialog.initialFolder = kRemovableMediaFolder;
    const auto chosen = sorvi::platform::CurrentFileDialogs()->OpenFile(dialog);
    if (!chosen)
        return 0;

    if (screen != nullptr)
        screen->ShowMessage(kReadingText);
    int count = 0;
    int full = 0;
    int unread = 0;
    {
        // The reader lives only in this block, and its count and flags are copied out first. The
        // screen message is cleared and the result shown after the reader is gone.
        ReadKeizaiFD reader(this, bukka ? ReadKeizaiFD::kBukka : ReadKeizaiFD::kKeizai);
        count = reader.Read(*chosen, ownerWindow);
        full = reader.documentFull;
        unread = reader.openFailed != 0 || reader.readFailed != 0 ? 1 : 0;
    }
    if (screen != nullptr)
        screen->ClearMessage();
    // An open or read failure names the file and returns 0. In both cases nothing has been put
    // into the document, since a read error drops the records already read.
    if (unread != 0) {
        MsgError(ReadKeizaiFD::UnreadableFileText(*chosen).c_str(), kResultCaption);
        return 0;
    }
    // The count is of records read, not of rows made. When the document fills up part way, the
    // same count is shown with the full-document line added.
    std::string result = std::to_string(count) + " データ読み込みました."_sj;
    if (full != 0)
        result += std::string("\n") + kDocumentFull;
    MsgInfo(result.c_str(), kResultCaption);
    return count;
}
