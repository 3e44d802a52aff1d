// The main window's requests without Qt: the captions of the print dialogs,
// the search text's cut, the busy-cursor values, the routing of request
// numbers and the one-at-a-time rule for dialog requests of document threads.
#include "shell/commands/MainWindowRequests.h"
#include "printing/engine/PrinterManager.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "screen/WindowMessages.h"
#include "tests/support/ScriptedRequests.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

using namespace sorvi::commands;
using sorvi::platform::CursorShape;
using sorvi::test::ScriptedRequests;

namespace {

// Builds test inputs by joining piece to itself times times; a zero or negative count gives an
// empty string.
std::string Repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Whether text is made of whole characters (no double-byte character cut in
// half at its end).
bool WholeCharacters(std::string_view text)
{
    // The walk jumps by CharLength from one character start to the next, so a trail byte that has
    // a lead byte's value is stepped over rather than tested. Only a lead byte sitting at the very
    // last position means its trail byte was cut off.
    for (std::size_t pos = 0; pos < text.size(); pos += sorvi::sjis::CharLength(text, pos))
        if (sorvi::sjis::IsLeadByte(text[pos]) && pos + 1 == text.size())
            return false;
    return true;
}

// As the cases show, a leading "Sorvi " is removed once, case-sensitively and only at the start,
// and whatever remains goes inside the angle brackets. For example, "Sorvi Sorvi 内訳" keeps its
// second "Sorvi ".
TEST(PrintDialogCaption, DropsTheProgramNameFromTheTitleOnly)
{
    struct Case {
        std::string title;
        std::string caption;
    };
    const Case cases[] = {
        {"Sorvi 見積書"_sj, "<見積書> 印刷条件の設定"_sj},
        {"ABC", "<ABC> 印刷条件の設定"_sj},
        {"", "<> 印刷条件の設定"_sj},
        {"Sorvi", "<Sorvi> 印刷条件の設定"_sj},                    // no space: the title stays whole
        {"sorvi 見積書"_sj, "<sorvi 見積書> 印刷条件の設定"_sj},   // the beginning is matched exactly
        {"Sorvi Sorvi 内訳"_sj, "<Sorvi 内訳> 印刷条件の設定"_sj}, // cut once
        {"見積書 Sorvi "_sj, "<見積書 Sorvi > 印刷条件の設定"_sj}, // only at the beginning
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintConditionsCaption(c.title), c.caption) << c.title;
    EXPECT_EQ(PrintTargetCaption("Sorvi 工種別内訳"_sj), "<工種別内訳> 印刷先の指定"_sj);
}

TEST(SearchTextCut, FitsTheBufferWithoutSplittingADoubleByteCharacter)
{
    // 「°」 is 0x81 0x8B: its second byte has a lead byte's value.
    struct Case {
        const char* what;
        std::string text;
        int size;
        std::size_t length;
    };
    // size counts the terminating zero, so at most size - 1 bytes are kept: 40 leaves 39. Thirty
    // two-byte characters would put a lead byte at byte 39, so the cut backs off to 19 characters,
    // which is 38 bytes. With a leading "a", byte 39 closes the nineteenth character, so all 39
    // bytes stay.
    const Case cases[] = {
        {"single bytes", Repeat("a", 60), 40, 39},
        {"half-width kana", Repeat("ｱ"_sj, 60), 40, 39},
        {"double bytes, cut between", "a" + Repeat("検"_sj, 29) + "b", 40, 39},
        {"double bytes, cut inside", Repeat("検"_sj, 30), 40, 38},
        {"second byte looks like a lead byte", "a" + Repeat("°"_sj, 29) + "b", 40, 39},
        {"second byte looks like a lead byte, cut inside", Repeat("°"_sj, 30), 40, 38},
        {"short text", "abc", 40, 3},
        {"text filling the buffer", Repeat("a", 39), 40, 39},
        {"room for the zero only", "abc", 1, 0},
        {"no buffer", "abc", 0, 0},
    };
    for (const Case& c : cases) {
        const std::string_view cut = CutSearchText(c.text, c.size);
        EXPECT_EQ(cut.size(), c.length) << c.what;
        // The cut must be a prefix of the input, not a copy that was changed.
        EXPECT_EQ(cut, std::string_view(c.text).substr(0, cut.size())) << c.what;
        EXPECT_TRUE(WholeCharacters(cut)) << c.what;
    }
}

TEST(SearchTextCut, CopyEndsTheBufferAndTellsAnEmptyText)
{
    std::array<char, 48> storage{};
    // The '#' fill shows any byte the copy writes, including one written past the cut.
    storage.fill('#');
    // The record carries a title, the buffer and a size of 40, which is smaller than the 48-byte
    // storage, so writes past the size can be seen.
    FindStringRecord record{"検索"_sj, storage.data(), 40};

    EXPECT_TRUE(CopySearchText(record, Repeat("検"_sj, 30)));
    // This is the same cut as above: 19 whole characters, with the zero at index 38.
    EXPECT_EQ(std::string(storage.data()), Repeat("検"_sj, 19));
    EXPECT_EQ(storage[39], '#'); // nothing written past the cut and its zero

    // An empty text is reported as false, but the buffer is still ended with a zero at index 0.
    EXPECT_FALSE(CopySearchText(record, ""));
    EXPECT_EQ(storage[0], '\0');
}

TEST(BusyCursorValue, OneAndZeroChangeTheCursorOtherValuesNothing)
{
    // A value of 1 gives the hourglass and 0 restores the default; any other value gives nullopt,
    // meaning the cursor is left as it is.
    EXPECT_EQ(BusyCursorShape(1), CursorShape::Hourglass);
    EXPECT_EQ(BusyCursorShape(0), CursorShape::Default);
    for (int value : {2, -1, 3})
        EXPECT_EQ(BusyCursorShape(value), std::nullopt) << value;
}

TEST(RequestDispatch, RoutesEachNumberToItsRequestAndGivesItsResult)
{
    ScriptedRequests scripted;
    // The predicate always says "not the GUI thread", so every call from this test goes through
    // the document-thread path. Both passes record into the same scripted object, which is why
    // each pass counts only the calls after before.
    SerializedRequests serialized(scripted, [] { return false; });
    for (MainWindowRequests* requests :
         {static_cast<MainWindowRequests*>(&scripted), static_cast<MainWindowRequests*>(&serialized)}) {
        const std::size_t before = scripted.Calls().size();
        // Like a window message, the title travels as a pointer packed into lParam.
        const auto titleParam = [](const char* title) { return reinterpret_cast<std::intptr_t>(title); };
        char buffer[40];
        FindStringRecord record{"検索"_sj, buffer, sizeof buffer};
        // Answers are used up as they are given, so they are queued again for each pass.
        scripted.Answer(UM_PRINT_CONDITIONS, 1);
        scripted.AnswerSearch("abc");

        struct Case {
            int id;
            std::uintptr_t wParam;
            std::intptr_t lParam;
            std::intptr_t result;
        };
        // The search request comes typed; the others by number.
        EXPECT_EQ(requests->FindString(record), 1);
        // The pop-up request carries its bar in lParam and the busy cursor its value in lParam.
        // UM_NOTHING gives 0 without reaching any request.
        const Case cases[] = {
            {UM_PRINT_CONDITIONS, 1, titleParam("Sorvi 見積書"_sj), 1},
            {UM_POPUP_MENU, 0, static_cast<std::intptr_t>(Bar::LineTypePopupMenu), 0},
            {UM_BUSY_CURSOR, 0, 1, 0},
            {UM_NOTHING, 1, titleParam("ignored"), 0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(DispatchRequest(*requests, c.id, c.wParam, c.lParam), c.result) << c.id;
        EXPECT_STREQ(buffer, "abc");

        const std::vector<ScriptedRequests::Call> calls = scripted.Calls();
        ASSERT_EQ(calls.size() - before, 4u); // UM_NOTHING reaches no request
        // This pass's calls start at index before in the shared log.
        const ScriptedRequests::Call* call = &calls[before];
        EXPECT_EQ(call[0].id, UM_FIND_STRING);
        EXPECT_EQ(call[0].title, "検索"_sj);
        EXPECT_EQ(call[1].id, UM_PRINT_CONDITIONS);
        EXPECT_TRUE(call[1].flag);
        EXPECT_EQ(call[1].title, "Sorvi 見積書"_sj);
        EXPECT_EQ(call[2].id, UM_POPUP_MENU);
        EXPECT_EQ(call[2].menu, Bar::LineTypePopupMenu);
        EXPECT_EQ(call[3].id, UM_BUSY_CURSOR);
        EXPECT_EQ(call[3].value, 1);
    }
}

TEST(RequestDispatch, NumbersOfNoRequestAreHandedOn)
{
    ScriptedRequests scripted;
    // For these numbers DispatchRequest gives nullopt, so the caller handles the message itself
    // and no request is logged.
    for (int id : {0, 563, 1086, 2046, 2050, 2076})
        EXPECT_EQ(DispatchRequest(scripted, id, 0, 0), std::nullopt) << id;
    // The print job's windows are asked with the job, never by a number
    // whose parameter would be cast to one.
    char notAJob[16] = {};
    // Even with a pointer in lParam, these numbers give nullopt and never reach a request.
    for (int id : {UM_SHOW_PREVIEW, UM_PRINT_PROGRESS, UM_SELECT_PRINTER, UM_SELECT_PRINTER_LEVEL, UM_PDF_WRITTEN})
        EXPECT_EQ(DispatchRequest(scripted, id, 1, reinterpret_cast<std::intptr_t>(notAJob)), std::nullopt) << id;
    EXPECT_TRUE(scripted.Calls().empty());
}

TEST(SerializedRequests, ThePrintJobsWindowsReachTheTargetWithTheJob)
{
    ScriptedRequests scripted;
    SerializedRequests requests(scripted, [] { return false; });
    // The job is built on a headless print UI and a paper page device, so no real printer is
    // touched.
    PrinterManager job(std::make_shared<sorvi::printing::HeadlessPrintUi>(),
                       std::make_shared<sorvi::canvas::PaperPageDevice>());
    scripted.Answer(UM_SELECT_PRINTER, 1);
    EXPECT_EQ(requests.SelectPrinter(job, "A"), 1);
    // With no answer queued, the scripted dialog returns 0.
    EXPECT_EQ(requests.SelectPrinterLevel(job, "B"), 0); // no answer queued: cancelled
    EXPECT_EQ(requests.PrintProgress(true, job), 0);
    EXPECT_EQ(requests.ShowPreview(job), 0);
    scripted.Answer(UM_PDF_WRITTEN, 1);
    EXPECT_EQ(requests.PdfWritten(job), 1);
    const std::vector<ScriptedRequests::Call> calls = scripted.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].id, UM_SELECT_PRINTER);
    EXPECT_EQ(calls[0].title, "A");
    EXPECT_EQ(calls[1].id, UM_SELECT_PRINTER_LEVEL);
    EXPECT_EQ(calls[1].title, "B");
    EXPECT_EQ(calls[2].id, UM_PRINT_PROGRESS);
    EXPECT_TRUE(calls[2].flag);
    EXPECT_EQ(calls[3].id, UM_SHOW_PREVIEW);
    EXPECT_EQ(calls[4].id, UM_PDF_WRITTEN);
    for (const auto& call : calls)
        EXPECT_EQ(call.job, &job) << call.id;
}

// Holds a document thread's dialog open until released.
struct DialogLatch {
    std::mutex mutex;
    std::condition_variable changed;
    // up is set by the thread inside the dialog, and released is set by the test.
    bool up = false;
    bool released = false;

    // This runs inside the scripted dialog. It signals that the dialog is up, then blocks; the
    // waiting predicate also covers a Release that came before the wait.
    void WaitReleased()
    {
        std::unique_lock lock(mutex);
        up = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    }
    // This blocks the test until the document thread's dialog is up, so the requests that follow
    // really overlap it.
    void WaitUp()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return up; });
    }
    void Release()
    {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(SerializedRequests, TwoDocumentThreadsAskingAtOnceGetTheirDialogsOneAfterTheOther)
{
    ScriptedRequests scripted;
    SerializedRequests requests(scripted, [] { return false; });
    // One answer is queued for each thread.
    scripted.Answer(UM_PRINT_CONDITIONS, 1);
    scripted.Answer(UM_PRINT_CONDITIONS, 1);

    // asking counts threads that reached PrintConditions, entered counts dialogs begun, up counts
    // dialogs in progress, and mostUp records the highest value up reached. If both dialogs were
    // let in together, mostUp would be 2.
    std::atomic<int> asking = 0;
    std::atomic<int> entered = 0;
    std::atomic<int> up = 0;
    std::atomic<int> mostUp = 0;
    scripted.SetDuring([&](const ScriptedRequests::Call&) {
        const int nowUp = ++up;
        mostUp = std::max(mostUp.load(), nowUp);
        // asking is raised before the call, so asking reaching 2 does not yet mean the second
        // thread is waiting. The extra yields give it time to enter. When requests are serialized,
        // entered stays at 1 and the loop runs out.
        if (++entered == 1) {
            // The first dialog stays up until the other thread is asking too,
            // and gives it every chance to come in while it is up.
            while (asking.load() < 2)
                std::this_thread::yield();
            for (int i = 0; i < 20000 && entered.load() < 2; ++i)
                std::this_thread::yield();
        }
        --up;
    });

    int results[2] = {};
    auto print = [&](int i, const char* title) {
        ++asking;
        results[i] = requests.PrintConditions(false, title);
    };
    std::thread first(print, 0, "first");
    std::thread second(print, 1, "second");
    first.join();
    second.join();

    // A maximum of 1 shows the two dialogs never overlapped, yet both still got their answer.
    EXPECT_EQ(mostUp.load(), 1);
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(scripted.Calls().size(), 2u);
}

TEST(SerializedRequests, TheGuiThreadAndTheNonDialogRequestsNeverWaitForAnOpenDialog)
{
    ScriptedRequests scripted;
    const std::thread::id gui = std::this_thread::get_id();
    // Only calls made on the test's own thread count as the GUI thread.
    SerializedRequests requests(scripted, [gui] { return std::this_thread::get_id() == gui; });
    scripted.Answer(UM_SELECT_PRINTER, 1);

    DialogLatch latch;
    // Only the print-conditions dialog is held open; every other request passes straight through.
    scripted.SetDuring([&](const ScriptedRequests::Call& call) {
        if (call.id == UM_PRINT_CONDITIONS)
            latch.WaitReleased();
    });
    std::thread document([&] { requests.PrintConditions(false, "held"); });
    latch.WaitUp();

    // While the document thread's dialog is up: a dialog asked on the GUI
    // thread, and another document thread's progress window, busy cursor
    // and pop-up menu.
    PrinterManager job(std::make_shared<sorvi::printing::HeadlessPrintUi>(),
                       std::make_shared<sorvi::canvas::PaperPageDevice>());
    // If this GUI-thread dialog waited for the held one, the test would deadlock, because the
    // release comes later.
    EXPECT_EQ(requests.SelectPrinter(job, "gui"), 1);
    std::thread other([&] {
        requests.PrintProgress(true, job);
        requests.BusyCursor(1);
        requests.PopupMenu(Bar::PasteDataPopupMenu);
    });
    other.join();
    // The five calls are the held dialog, the GUI dialog, progress, busy cursor and pop-up, and
    // all of them are logged while the dialog is still held.
    EXPECT_EQ(scripted.Calls().size(), 5u);

    // The release must come after the checks and before the join, or the document thread never
    // ends.
    latch.Release();
    document.join();
}

} // namespace
