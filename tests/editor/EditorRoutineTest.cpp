// The editor routine as a window runs it: the first input screen, the
// header's tax-row flag, the close request, a restart that walks down to
// the remembered row without loading the file again, a file that cannot be
// loaded, and the document mutex it lends the screen: the window's Save and
// close question go through while the thread waits for input and are
// refused at once while a command holds the thread.
#include "tests/editor/EditorHarness.h"
#include "tests/support/FileWriteFailure.h"

#include "common/text/SjisLiteral.h"
#include "editor/ScreenDump.h"
#include "screen/WindowMessages.h"

#include <algorithm>

#include <cstring>
#include <future>
#include <stdexcept>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageBoxRequest;
namespace fs = std::filesystem;

using EditorRoutine = EditorTest;

TEST_F(EditorRoutine, TheFirstScreenIsTheRememberedOneElseFollowsThePriority)
{
    struct Case {
        int remembered;
        int priority;
        int hasTaxRow;
        int screen;
        int hasTaxRowAfter;
    };
    const Case cases[] = {{5, 0, 0, 5, 0}, {-1, 1, 1, 0, 1}, {-1, 0, 7, 2, 1}, {8, 1, -2, 0, 1}};
    for (const Case c : cases) {
        KojiInformation header;
        header.lastInputScreen = c.remembered;
        header.priorityMode = c.priority;
        header.hasTaxRow = c.hasTaxRow;
        EXPECT_EQ(PrepareTopLevel(header), c.screen) << c.remembered << " " << c.priority;
        EXPECT_EQ(header.hasTaxRow, c.hasTaxRowAfter) << c.hasTaxRow;
    }
    // The routine opens on that screen.
    for (const Case c : {cases[0], cases[1], cases[2]}) {
        const fs::path path = WriteEstimate("s.qzDat", [&](KojiEstim& doc, TreeBuilder& tree) {
            doc.header.lastInputScreen = c.remembered;
            doc.header.priorityMode = c.priority;
            tree.Item(-1, 10);
        });
        OpenEditor(path);
        EXPECT_EQ(Innermost().screenId, c.screen) << c.remembered << " " << c.priority;
        EXPECT_EQ(Innermost().depth, 0);
        Close();
    }
}

TEST_F(EditorRoutine, ANewEstimateOpensEmptyAndTheCloseRequestEndsTheRoutine)
{
    OpenEditor({});
    EXPECT_TRUE(Document().fileName.empty());
    EXPECT_EQ(Document().UsedRowCount(), 0);
    EXPECT_EQ(Row(2, 2, 6), "工事 "_sj);
    EXPECT_FALSE(host.RequestsFor(UM_LAYOUT_FUNCKEYS).empty());
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    EXPECT_EQ(thread->State(), QzAppThread::ThreadState::Finished);
    // The routine let go of the document and the editing state.
    EXPECT_EQ(window->Slot()->estim, nullptr);
    EXPECT_EQ(window->Slot()->state, nullptr);
    EXPECT_TRUE(window->CloseQuery());
}

TEST_F(EditorRoutine, ARestartWalksDownToTheRememberedRowWithoutLoadingAgain)
{
    int parent = -1;
    const fs::path path = WriteEstimate("r.qzDat", [&](KojiEstim&, TreeBuilder& tree) {
        tree.Item(-1, 10);
        parent = tree.Item(-1, 20);
        tree.Item(parent, 20);
    });
    OpenEditor(path);
    // What a jump leaves behind: the chain's memories and the flags.
    KojiEstim& document = Document();
    document.Row(parent)->name.SetCut("in memory");
    document.header.restartDepth = 1;
    document.header.restartParent[0] = -1;
    document.header.restartTop[0] = 0;
    document.header.restartCell[0] = 0;
    document.header.restartLine[0] = 1;
    document.header.restartParent[1] = parent;
    document.restartEditor = 1;
    State().leaveAll = 1;
    Feed(Key(VK_DOWN)); // the key loop sees the flag

    ASSERT_TRUE(RoutineRunning());
    EXPECT_EQ(&Document(), &document);
    EXPECT_STREQ(Document().Row(parent)->name, "in memory");
    EXPECT_EQ(Innermost().depth, 1);
    EXPECT_EQ(Innermost().parentRow, parent);
    EXPECT_EQ(State().leaveAll, 0);
}

TEST_F(EditorRoutine, AFileThatIsNoEstimateOpensAsANewEstimateWhoseSaveAsksForAName)
{
    const fs::path path = temp.Path() / "bad.qzDat";
    sorvi::test::WriteWholeFile(path, "this is no estimate\r\n");
    OpenEditor(path);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, path.string() + " の読み込みに失敗しました."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvi 見積書の読み込み"_sj);
    EXPECT_TRUE(Document().fileName.empty());
    EXPECT_EQ(Document().UsedRowCount(), 0);

    EXPECT_FALSE(window->Save()); // the dialog is cancelled
    EXPECT_EQ(services.dialogs->SaveCount(), 1u);
    EXPECT_EQ(sorvi::test::ReadWholeFile(path), "this is no estimate\r\n");
}

// Message boxes whose every box fails, as a request that the user-interface
// thread could not answer fails on the document thread.
class FailingBoxes final : public sorvi::platform::MessageBoxes {
public:
    sorvi::platform::MessageAnswer Show(const MessageBoxRequest&) override
    {
        throw std::runtime_error("the box could not be shown");
    }
};

TEST_F(EditorRoutine, AnExceptionThatEndsTheRoutineLeavesNoEditorStateBehindInTheSlot)
{
    const fs::path path = temp.Path() / "bad.qzDat";
    sorvi::test::WriteWholeFile(path, "this is no estimate\r\n");
    sorvi::platform::InstallMessageBoxes(std::make_shared<FailingBoxes>());
    window = std::make_unique<EstimateWindow>(site, path);
    thread = std::make_unique<QzAppThread>(EstimEditorMain(window->Slot(), path), screen.get());
    thread->Resume(); // the load's error box fails
    thread->Join();
    sorvi::platform::InstallMessageBoxes(services.boxes);
    ASSERT_TRUE(thread->Escaped());
    EXPECT_EQ(window->Slot()->state, nullptr);
    EXPECT_EQ(window->Slot()->estim, nullptr);
    EXPECT_EQ(screen->BeforeInputWait, nullptr);
    // The window finds no document to ask about.
    EXPECT_TRUE(window->CloseQuery());
}

// Message boxes that hold the first box open until released, recording
// every box.
class HeldBoxes final : public sorvi::platform::MessageBoxes {
public:
    sorvi::platform::MessageAnswer Show(const MessageBoxRequest& request) override
    {
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            shown_.push_back(request);
            first = shown_.size() == 1;
        }
        if (first) {
            opened_.set_value();
            released_.get_future().wait();
        }
        return sorvi::platform::UnattendedAnswer(request.buttons);
    }
    void WaitOpen() { opened_.get_future().wait(); }
    void Release() { released_.set_value(); }
    std::vector<MessageBoxRequest> Shown() const
    {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
    std::promise<void> opened_;
    std::promise<void> released_;
};

TEST_F(EditorRoutine, TheWindowWorksOnTheDocumentOnlyWhileTheThreadWaitsForInput)
{
    const fs::path path = WriteEstimate("m.qzDat", [](KojiEstim&, TreeBuilder& tree) {
        tree.Add(-1, RowSubtotal); // F1 on it warns
    });
    const std::string before = sorvi::test::ReadWholeFile(path);
    OpenEditor(path);
    auto boxes = std::make_shared<HeldBoxes>();
    sorvi::platform::InstallMessageBoxes(boxes);

    // F1 on the subtotal: the warning stays open on the document thread.
    const int waits = screen->InputWaits.Count();
    ASSERT_TRUE(input->FormKeyRing.Put(F(1)));
    input->Timer2Timer();
    boxes->WaitOpen();
    EXPECT_FALSE(window->Save());
    EXPECT_FALSE(window->SaveAs());
    EXPECT_FALSE(window->CloseQuery());
    EXPECT_TRUE(site.Commands().empty());
    EXPECT_EQ(services.dialogs->Count(), 0u);
    boxes->Release();
    ASSERT_TRUE(screen->InputWaits.WaitBeyond(waits, Patience));

    const std::vector<MessageBoxRequest> shown = boxes->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "通常データ行以外は内訳へ移れません."_sj);
    EXPECT_EQ(shown[1].text, "現在の作業を中止しないと閉じられません."_sj);
    EXPECT_EQ(sorvi::test::ReadWholeFile(path), before);

    // Waiting for input: the window's work goes through. The save queues a
    // recalculation, which the document thread runs holding the document:
    // the close is asked once the thread waits for input again.
    const int beforeSave = screen->InputWaits.Count();
    EXPECT_TRUE(window->Save());
    EXPECT_EQ(site.Commands(), std::vector<int>{sorvi::commands::cmd::RecalculateAndRedraw});
    ASSERT_TRUE(screen->InputWaits.WaitBeyond(beforeSave, Patience));
    EXPECT_TRUE(window->CloseQuery());
    sorvi::platform::InstallMessageBoxes(services.boxes);
}

TEST_F(EditorRoutine, WithTheDumpFolderSetTheCellsAreWrittenAtEachWaitForInput)
{
    const fs::path folder = temp.Path() / "dump";
    fs::create_directories(folder);
    {
        const ScopedEnv dump("SORVIMAX_SCREEN_DUMP", folder.c_str());
        OpenEditor({});
    }
    const fs::path file = ScreenDumpFile(folder, *screen);
    EXPECT_EQ(file.filename(), "screen-" + std::to_string(screen->ScreenNumber) + ".txt");
    std::string dumped = sorvi::test::ReadWholeFile(file);
    EXPECT_EQ(std::count(dumped.begin(), dumped.end(), '\n'), Rows);
    EXPECT_EQ(dumped.substr(101 + 1, 5), "工事 "_sj); // line 2 (after 100 cells and a line end), column 2
    EXPECT_NE(dumped.find("実行予算額"_sj), std::string::npos);

    // The next wait writes what the screen shows then.
    Feed(Chars("x"));
    Feed(Key(VK_RIGHT)); // modified
    dumped = sorvi::test::ReadWholeFile(file);
    EXPECT_EQ(dumped.substr(101 + 77, 4), "更新"_sj); // line 2, column 78
}

// The journeys' log: each wait for input, each wake-up and the routine's
// end give a line naming the screen, in that order.
TEST_F(EditorRoutine, WithTheTestLogSetTheScreenLogsItsWaitsWakeUpsAndEnd)
{
    const fs::path log = temp.Path() / "events.log";
    {
        const ScopedEnv logged("SORVIMAX_TEST_LOG", log.c_str());
        const ScopedEnv dump("SORVIMAX_SCREEN_DUMP", nullptr);
        OpenEditor({});
        const std::string n = std::to_string(screen->ScreenNumber);
        EXPECT_EQ(sorvi::test::ReadWholeFile(log), "screen ready " + n + "\n");
        Feed(Key(VK_RIGHT));
        EXPECT_EQ(sorvi::test::ReadWholeFile(log),
                  "screen ready " + n + "\nscreen busy " + n + "\nscreen ready " + n + "\n");
        FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
        const std::string lines = sorvi::test::ReadWholeFile(log);
        EXPECT_EQ(lines.substr(lines.size() - ("screen ended " + n + "\n").size()), "screen ended " + n + "\n");
    }
}

// A window made out of sight (the file of the command line, read while the
// splash shows) reads and draws its document at once, but its journeys'
// screen dump and "ready" line and the box of a file it could not read, or
// could read only in part, wait until the window is shown.
TEST_F(EditorRoutine, AWindowReadOutOfSightHoldsItsDumpItsReadyLineAndItsBoxUntilShown)
{
    const fs::path log = temp.Path() / "events.log";
    const ScopedEnv logged("SORVIMAX_TEST_LOG", log.c_str());
    const fs::path dumps = temp.Path() / "dump";
    fs::create_directories(dumps);
    const ScopedEnv dump("SORVIMAX_SCREEN_DUMP", dumps.c_str());
    const fs::path good = WriteEstimate("good.qzDat", [](KojiEstim&, TreeBuilder& tree) { tree.Item(-1, 1); });
    const fs::path bad = temp.Path() / "bad.qzDat";
    sorvi::test::WriteWholeFile(bad, "this is no estimate\r\n");

    auto start = [&](const fs::path& path) {
        window = std::make_unique<EstimateWindow>(site, path);
        window->Slot()->shown.Hold();
        thread = std::make_unique<QzAppThread>(
            EstimEditorMain(window->Slot(), path,
                            [](WinManager& w, KojiEstimControlWindow& level, int id) {
                                return std::unique_ptr<KojiEstimClass>(std::make_unique<TwoCellScreen>(w, level, id));
                            }),
            screen.get());
        thread->Resume();
    };

    int before = screen->InputWaits.Count();
    start(good);
    ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience)); // read and drawn out of sight
    EXPECT_EQ(Document().fileName, good.string());
    EXPECT_FALSE(fs::exists(log));
    const fs::path dumpFile = ScreenDumpFile(dumps, *screen);
    EXPECT_FALSE(fs::exists(dumpFile));
    window->Slot()->shown.Open();
    EXPECT_EQ(sorvi::test::ReadWholeFile(dumpFile), ScreenText(*screen));
    const std::string n = std::to_string(screen->ScreenNumber);
    EXPECT_EQ(sorvi::test::ReadWholeFile(log), "screen ready " + n + "\n");
    Feed(Key(VK_RIGHT)); // once shown, every wait logs at once
    EXPECT_EQ(sorvi::test::ReadWholeFile(log),
              "screen ready " + n + "\nscreen busy " + n + "\nscreen ready " + n + "\n");
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    thread.reset();

    before = screen->InputWaits.Count();
    start(bad);
    EXPECT_FALSE(screen->InputWaits.WaitBeyond(before, std::chrono::milliseconds(200)));
    EXPECT_TRUE(Boxes().empty());
    window->Slot()->shown.Open();
    ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, bad.string() + " の読み込みに失敗しました."_sj);
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    thread.reset();
    services.boxes->Clear();

    // An estimate of 40 rows cut after its 20th: its rows are read out of
    // sight, the warning that says so comes once the window is shown.
    const fs::path whole = WriteEstimate("cut.qzDat", [](KojiEstim&, TreeBuilder& tree) {
        for (int i = 0; i < 40; ++i)
            tree.Item(-1, i + 1);
    });
    const std::string bytes = sorvi::test::ReadWholeFile(whole);
    std::size_t end = 0;
    for (int line = 0; line < 2 + 20; ++line)
        end = bytes.find('\n', end) + 1;
    sorvi::test::WriteWholeFile(whole, bytes.substr(0, end));
    before = screen->InputWaits.Count();
    start(whole);
    EXPECT_FALSE(screen->InputWaits.WaitBeyond(before, std::chrono::milliseconds(200)));
    EXPECT_TRUE(Boxes().empty());
    window->Slot()->shown.Open();
    ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "見積書ファイルを最後まで読み込めませんでした.\n40 行中 20 行を読み込みました."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvi 見積書の読み込み"_sj);
    EXPECT_EQ(Document().UsedRowCount(), 20);
    EXPECT_TRUE(Document().fileName.empty());
}

// A window read out of sight that closes without ever being shown (the
// program ends while the splash still shows) warns of nothing: nobody is
// there to read the box.
TEST_F(EditorRoutine, AWindowClosedWithoutEverBeingShownShowsNoBox)
{
    const fs::path bad = temp.Path() / "bad.qzDat";
    sorvi::test::WriteWholeFile(bad, "this is no estimate\r\n");
    // Four rows, cut after the second.
    const fs::path cut = WriteEstimate("cut.qzDat", [](KojiEstim&, TreeBuilder& tree) {
        for (int i = 0; i < 4; ++i)
            tree.Item(-1, i + 1);
    });
    const std::string bytes = sorvi::test::ReadWholeFile(cut);
    std::size_t end = 0;
    for (int line = 0; line < 2 + 2; ++line)
        end = bytes.find('\n', end) + 1;
    sorvi::test::WriteWholeFile(cut, bytes.substr(0, end));
    for (const fs::path& path : {bad, cut}) {
        SCOPED_TRACE(path.filename().string());
        window = std::make_unique<EstimateWindow>(site, path);
        window->Slot()->shown.Hold();
        thread = std::make_unique<QzAppThread>(EstimEditorMain(window->Slot(), path), screen.get());
        const int before = screen->InputWaits.Count();
        thread->Resume();
        window->Slot()->shown.Dismiss();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(Document().fileName.empty()); // neither is taken for the file it names
        FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
        thread.reset();
    }
}

TEST_F(EditorRoutine, WithoutTheDumpFolderNothingIsWritten)
{
    const ScopedEnv dump("SORVIMAX_SCREEN_DUMP", nullptr);
    OpenEditor({});
    EXPECT_FALSE(screen->BeforeInputWait);
}

} // namespace
} // namespace sorvi::editor::test
