// The main window's answers to its document threads as a person meets them
// (offscreen): the search-text dialog with its empty-text warning, a long
// text cut to the asker's buffer, the GUI serving other events while a
// document thread waits, two threads asking at once, and the busy cursor,
// the pop-up menu and the printing requests. Every request is asked from a
// thread of its own through a document window's screen, the way the
// window's document thread asks it.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/QtWait.h"
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/support/qt/ModalWidgets.h"

#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/MainFrame.h"
#include "shell/qt/SetFindStringForm.h"
#include "printing/ui/EstimPrintSetUpForm.h"
#include "screen/WinManager.h"
#include "screen/WindowMessages.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using sorvi::commands::Bar;
using sorvi::commands::FindStringRecord;
using sorvi::platform::CursorShape;
using sorvi::platform::MessageIcon;
using sorvi::platform::qt::ToQString;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::ProcessEventsUntil;
using sorvi::test::WhenModalShown;

namespace {

using sorvi::test::Wait;

// A search buffer of 40 bytes as the editor passes it, with a guard behind
// it that nothing may write.
struct SearchBuffer {
    std::array<char, 48> bytes{};
    FindStringRecord record;

    explicit SearchBuffer(std::string_view title)
    {
        bytes.fill('#');
        record = {title, bytes.data(), 40};
    }
    SearchBuffer(const SearchBuffer&) = delete; // the record points into it
    SearchBuffer& operator=(const SearchBuffer&) = delete;
    std::string Text() const { return std::string(bytes.data(), ::strnlen(bytes.data(), 40)); }
    bool GuardKept() const
    {
        return std::all_of(bytes.begin() + 40, bytes.end(), [](char c) { return c == '#'; });
    }
};

class MainWindowRequestsWidget : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        frame_ = sorvi::test::StartedMainFrame(Environment(1280));
        frame_->FileNewClick();
        ASSERT_TRUE(ProcessEventsUntil([this] { return !frame_->Documents().List().Opening(); }, Wait));
        TAppForm* form = frame_->ActiveForm();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(ProcessEventsUntil([form] { return form->ThreadReady(); }, Wait));
        host_ = form->TextScreen()->Host;
        services_.boxes->Clear();
    }

    void TearDown() override
    {
        if (!frame_)
            return;
        frame_->MenuW1Click();
        EXPECT_TRUE(ProcessEventsUntil([this] { return frame_->MdiArea()->subWindowList().isEmpty(); }, Wait));
        frame_->close();
        frame_.reset();
    }

    // Sends the request on the calling thread as the window's screen does.
    std::intptr_t Send(int message, std::uintptr_t wParam, const void* lParam) const
    {
        return host_->SendToMainWindow(message, wParam, reinterpret_cast<std::intptr_t>(lParam));
    }
    // Asks for a search text from a thread of its own.
    int AskSearch(SearchBuffer& buffer) const
    {
        return CallOnWorkerThread([&] { return host_->FindString(buffer.record); }, Wait);
    }

    std::unique_ptr<TQzMainFrame> frame_;
    sorvi::screen::ScreenHost* host_ = nullptr;
};

// A search history of an earlier run in the data folder.
class SearchHistoryWidget : public MainWindowRequestsWidget {
protected:
    void SetUp() override
    {
        sorvi::test::WriteWholeFile(HistoryFile(), sorvi::test::Lines({"鉄筋"_sj, "abc", "型枠"_sj}));
        MainWindowRequestsWidget::SetUp();
    }
    std::filesystem::path HistoryFile() const { return dataFolder_ / *sorvi::sjis::PathFromSjis("検索文字列.txt"_sj); }
};

// Types text into the dialog's box through the input method, as Japanese
// text is typed, and presses OK.
void TypeAndOk(TSetFindStringForm& dialog, const QString& text)
{
    dialog.ComboBox1->clearEditText();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(dialog.ComboBox1->lineEdit(), &typed);
    dialog.OKButton->click();
}

} // namespace

TEST_F(MainWindowRequestsWidget, AnEmptyTextWarnsAndShowsTheDialogAgainWithTheBoxFocusedUntilCancelled)
{
    SearchBuffer buffer("文字列の検索"_sj);
    int shown = 0;
    QString caption;
    std::vector<sorvi::platform::MessageBoxRequest> warnedBeforeSecond;
    bool boxFocused = false;
    WhenModalShown<TSetFindStringForm>([&](TSetFindStringForm& first) {
        ++shown;
        caption = first.windowTitle();
        WhenModalShown<TSetFindStringForm>([&](TSetFindStringForm& second) {
            ++shown;
            warnedBeforeSecond = services_.boxes->Shown();
            boxFocused = second.focusWidget() == second.ComboBox1;
            second.CancelButton->click();
        });
        // The person leaves the box for the OK button.
        first.ComboBox1->clearEditText();
        first.OKButton->setFocus();
        first.OKButton->click();
    });
    EXPECT_EQ(AskSearch(buffer), 0);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(caption, ToQString("文字列の検索"_sj));
    ASSERT_EQ(warnedBeforeSecond.size(), 1u);
    EXPECT_EQ(warnedBeforeSecond[0].text, std::string("検索する文字列を入力してください."_sj));
    EXPECT_EQ(warnedBeforeSecond[0].caption, "Sorvimax");
    EXPECT_EQ(warnedBeforeSecond[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(boxFocused);
    EXPECT_EQ(services_.boxes->Count(), 1u);
    EXPECT_TRUE(buffer.GuardKept());
}

TEST_F(MainWindowRequestsWidget, ALongTextArrivesCutToTheBufferWithoutHalfACharacterAndStaysInTheBox)
{
    // Thirty double-byte characters: 60 bytes, of which 39 would end on a
    // lead byte.
    std::string typed;
    for (int i = 0; i < 30; ++i)
        typed += "あ"_sj;
    SearchBuffer buffer("検索"_sj);
    WhenModalShown<TSetFindStringForm>([&](TSetFindStringForm& dialog) { TypeAndOk(dialog, ToQString(typed)); });
    EXPECT_EQ(AskSearch(buffer), 1);
    EXPECT_EQ(buffer.Text(), typed.substr(0, 38));
    EXPECT_TRUE(buffer.GuardKept());
    EXPECT_EQ(services_.boxes->Count(), 0u);

    // The next search finds the last text in the box.
    SearchBuffer again("検索"_sj);
    QString kept;
    WhenModalShown<TSetFindStringForm>([&](TSetFindStringForm& dialog) {
        kept = dialog.ComboBox1->currentText();
        dialog.OKButton->click();
    });
    EXPECT_EQ(AskSearch(again), 1);
    EXPECT_EQ(kept, ToQString(typed));
    EXPECT_EQ(again.Text(), typed.substr(0, 38));
}

TEST_F(SearchHistoryWidget, TheDropDownOffersTheHistoryAndATextListedInAnotherCaseIsSearchedAsStored)
{
    SearchBuffer buffer("検索文字列の入力"_sj);
    QStringList offered;
    QImage list;
    WhenModalShown<TSetFindStringForm>([&](TSetFindStringForm& dialog) {
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            offered << dialog.ComboBox1->itemText(i);
        dialog.ComboBox1->showPopup();
        QCoreApplication::processEvents();
        list = dialog.ComboBox1->view()->grab().toImage();
        dialog.ComboBox1->hidePopup();
        TypeAndOk(dialog, QStringLiteral("ABC"));
    });
    EXPECT_EQ(AskSearch(buffer), 1);
    EXPECT_EQ(buffer.Text(), "abc");
    EXPECT_EQ(offered, (QStringList{ToQString("鉄筋"_sj), QStringLiteral("abc"), ToQString("型枠"_sj)}));
    ASSERT_FALSE(list.isNull());
    EXPECT_GT(list.height(), 3 * QFontMetrics(frame_->font()).height() - 1);
    if (const QByteArray folder = qgetenv("SORVI_DIALOG_GRABS"); !folder.isEmpty())
        list.save(QString::fromUtf8(folder) + "/SetFindStringFormHistory.png");

    // The history is written when the program ends, and only then.
    const std::string before = sorvi::test::ReadWholeFile(HistoryFile());
    EXPECT_EQ(before, sorvi::test::Lines({"鉄筋"_sj, "abc", "型枠"_sj}));
    TearDown();
    EXPECT_EQ(sorvi::test::ReadWholeFile(HistoryFile()), sorvi::test::Lines({"abc", "鉄筋"_sj, "型枠"_sj}));
}

TEST_F(MainWindowRequestsWidget, WhileADocumentThreadWaitsForItsAnswerTheGuiKeepsServingEvents)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    SearchBuffer buffer("検索"_sj);
    std::atomic<bool> answered{false};
    bool waitingWhileTicking = false;
    WhenModalShown<TSetFindStringForm>([&](TSetFindStringForm& dialog) {
        const int at = ticks;
        waitingWhileTicking = ProcessEventsUntil([&] { return ticks >= at + 5; }, Wait) && !answered.load();
        TypeAndOk(dialog, "abc");
    });
    int result = -1;
    std::thread asker([&] {
        result = host_->FindString(buffer.record);
        answered = true;
    });
    EXPECT_TRUE(ProcessEventsUntil([&] { return answered.load(); }, Wait));
    asker.join();
    EXPECT_TRUE(waitingWhileTicking);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer.Text(), "abc");
}

TEST_F(MainWindowRequestsWidget, TwoThreadsAskingAtOnceGetTheDialogOneAfterTheOther)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    std::atomic<int> asking{0};
    std::array<SearchBuffer, 2> buffers{SearchBuffer("一"_sj), SearchBuffer("二"_sj)};
    std::array<int, 2> results{-1, -1};
    std::array<std::thread, 2> askers;
    std::atomic<int> done{0};
    for (std::size_t i = 0; i < askers.size(); ++i)
        askers[i] = std::thread([&, i] {
            ++asking;
            results[i] = host_->FindString(buffers[i].record);
            ++done;
        });

    // Each showing is answered once both threads are asking and the GUI
    // has had several turns to take in a second request.
    int shown = 0;
    std::vector<QString> captions;
    std::function<void(TSetFindStringForm&)> answer = [&](TSetFindStringForm& dialog) {
        ++shown;
        captions.push_back(dialog.windowTitle());
        ProcessEventsUntil([&] { return asking.load() == 2; }, Wait);
        const int at = ticks;
        ProcessEventsUntil([&] { return ticks >= at + 5; }, Wait);
        if (shown == 1)
            WhenModalShown<TSetFindStringForm>(answer, Wait);
        TypeAndOk(dialog, shown == 1 ? "first" : "second");
    };
    WhenModalShown<TSetFindStringForm>(answer, Wait);
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load() == 2; }, Wait));
    for (std::thread& t : askers)
        t.join();

    EXPECT_EQ(shown, 2);
    EXPECT_EQ(results, (std::array<int, 2>{1, 1}));
    // Each asker got its own dialog, captioned by its title, and one of the
    // answers.
    const std::set<std::string> texts{buffers[0].Text(), buffers[1].Text()};
    EXPECT_EQ(texts, (std::set<std::string>{"first", "second"}));
    ASSERT_EQ(captions.size(), 2u);
    const bool firstAskedFirst = buffers[0].Text() == "first";
    EXPECT_EQ(captions[0], ToQString(firstAskedFirst ? "一"_sj : "二"_sj));
    EXPECT_EQ(captions[1], ToQString(firstAskedFirst ? "二"_sj : "一"_sj));
}

TEST_F(MainWindowRequestsWidget, TheBusyCursorThePopUpMenuAndThePrintingRequestsFromADocumentThread)
{
    // 1 the hourglass, 0 the default; any other value leaves the cursor.
    struct Step {
        int value;
        CursorShape after;
    };
    for (const Step step : {Step{1, CursorShape::Hourglass}, Step{2, CursorShape::Hourglass},
                            Step{0, CursorShape::Default}, Step{2, CursorShape::Default}}) {
        EXPECT_EQ(CallOnWorkerThread([&] { return host_->SendToMainWindow(UM_BUSY_CURSOR, 0, step.value); }), 0);
        EXPECT_EQ(services_.pointer->Shape(), step.after) << "value " << step.value;
    }

    // The estimate print's conditions: its set-up dialog, captioned by the
    // title; cancelled, the request answers 0.
    const char* title = "Sorvi 見積書"_sj;
    for (const std::uintptr_t pdf : {1u, 0u}) {
        WhenModalShown<TEstimPrintSetUpForm>([pdf](TEstimPrintSetUpForm& form) {
            EXPECT_EQ(form.windowTitle(), ToQString("<見積書> 印刷条件の設定"_sj));
            EXPECT_EQ(form.BtnPDF->isDefault(), pdf == 1);
            form.reject();
        });
        EXPECT_EQ(CallOnWorkerThread([&] { return Send(UM_PRINT_CONDITIONS, pdf, title); }), 0) << pdf;
    }

    // The print job's windows, the PDF notice among them, are not reached
    // by number at all: a number whose parameter is a title shows no window
    // and answers 0 at once (a dialog up would keep the asker waiting).
    struct Request {
        int message;
        std::uintptr_t wParam;
    };
    for (const Request r :
         {Request{UM_SELECT_PRINTER, 0}, Request{UM_SELECT_PRINTER_LEVEL, 0}, Request{UM_SHOW_PREVIEW, 0},
          Request{UM_PRINT_PROGRESS, 1}, Request{UM_PDF_WRITTEN, 0}, Request{UM_NOTHING, 0}}) {
        EXPECT_EQ(CallOnWorkerThread([&] { return Send(r.message, r.wParam, title); }), 0) << "request " << r.message;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "request " << r.message;
    }

    // The pop-up menu is posted: the asker goes on at once, without a turn
    // of the GUI, and the main window's menu pops up at the GUI's next turn.
    QMenu* paste = frame_->Actions().Popup(Bar::PasteDataPopupMenu);
    ASSERT_NE(paste, nullptr);
    ASSERT_FALSE(paste->isVisible());
    std::thread poster(
        [&] { host_->PostToMainWindow(UM_POPUP_MENU, 0, static_cast<std::intptr_t>(Bar::PasteDataPopupMenu)); });
    poster.join();
    EXPECT_FALSE(paste->isVisible());
    EXPECT_TRUE(ProcessEventsUntil([&] { return paste->isVisible(); }, Wait));
    paste->hide();
    EXPECT_EQ(services_.boxes->Count(), 0u);
}
