// The main window's menus, toolbars and actions as a person meets them
// (offscreen): the commands a menu item queues for the active document
// window, the hourglass of the print commands, what an opening window
// refuses, and the idle turn's enabled and checked states and pop-up menu.
// The document windows run a scripted routine that keeps a document and
// records what it receives.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/QtWait.h"
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/support/qt/ModalWidgets.h"

#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "platform/qt/ExComboBox.h"
#include "shell/qt/ExchangeForms.h"
#include "shell/qt/EstimDialogControls.h"
#include "shell/qt/KojiInformationForm.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/MainFrame.h"
#include "common/settings/ProgramFolders.h"
#include "common/text/Sjis.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace sorvi::commands;
using enum sorvi::commands::Action;
using sorvi::platform::CursorShape;
using sorvi::platform::qt::ToQString;
using sorvi::test::ProcessEventsUntil;
using Record = std::array<int, 4>; // code, kind, x, y

namespace {

using sorvi::test::Wait;

// What one window's routine received, shared with the test.
struct ActionsScript {
    std::mutex mutex;
    std::vector<Record> records;
    std::atomic<KojiEstim*> estim{nullptr};
    std::atomic<bool> holdStart{false};     // waits for release before its first input
    std::atomic<bool> stallOnRecalc{false}; // stops reading at command 1041 until released
    std::atomic<bool> released{false};

    std::vector<Record> Records()
    {
        std::lock_guard lock(mutex);
        return records;
    }
    void WaitForRelease() const
    {
        while (!released.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

DocumentRoutine ScriptedRoutine(std::shared_ptr<ActionsScript> script,
                                std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot)
{
    return [script, slot](WinManager* s) {
        if (script->holdStart.load())
            script->WaitForRelease();
        {
            const std::lock_guard lock(slot->mutex);
            slot->estim = std::make_unique<KojiEstim>();
            script->estim.store(slot->estim.get());
        }
        char none[2] = {};
        for (;;) {
            const int key = s->EditLine(0, 0, 0, sorvi::screen::EditMode::Text, none, nullptr);
            const bool command = key == ScreenKeyCode::Command;
            {
                std::lock_guard lock(script->mutex);
                script->records.push_back(
                    command ? Record{s->Command, sorvi::screen::KindCommand, s->CommandX.load(), s->CommandY.load()}
                            : Record{key, sorvi::screen::KindMapped, 0, 0});
            }
            if (command && s->Command == CMD_CLOSE_REQUEST)
                return 0;
            // The editor's command 1046 turns the cursor direction.
            if (command && s->Command == 1046)
                s->ModeWord.store(s->ModeWord.load() != 0 ? 0 : 1);
            if (command && s->Command == 1041 && script->stallOnRecalc.load())
                script->WaitForRelease();
        }
    };
}

class MainActionsWidget : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        frame_ = sorvi::test::StartedMainFrame(Environment(1280));
        frame_->Documents().SetRoutineFactory([this](const fs::path&, auto slot) {
            auto script = std::make_shared<ActionsScript>();
            script->holdStart.store(holdNext_);
            scripts_.push_back(script);
            return ScriptedRoutine(script, std::move(slot));
        });
    }

    void TearDown() override
    {
        for (const auto& script : scripts_)
            script->released.store(true);
        frame_->MenuW1Click();
        EXPECT_TRUE(ProcessEventsUntil([this] { return frame_->MdiArea()->subWindowList().isEmpty(); }, Wait));
        frame_->close();
        frame_.reset();
    }

    sorvi::shellqt::QtMainActions& Actions() const { return frame_->Actions(); }
    QAction* Get(Action a) const { return Actions().Get(a); }

    // A new window whose routine waits for input with its document made;
    // the idle turn has seen it.
    ActionsScript& NewWindow()
    {
        frame_->FileNewClick();
        EXPECT_TRUE(ProcessEventsUntil([this] { return !frame_->Documents().List().Opening(); }, Wait));
        ActionsScript& script = *scripts_.back();
        EXPECT_TRUE(
            ProcessEventsUntil([&] { return script.estim.load() != nullptr && Get(FilePrint)->isEnabled(); }, Wait));
        return script;
    }

    // The action of a caption in the main menu.
    QAction* ByCaption(const char* caption) const
    {
        for (QAction* a : frame_->findChildren<QAction*>())
            if (a->text() == ToQString(caption))
                return a;
        return nullptr;
    }

    int Hourglasses() const
    {
        int n = 0;
        for (const auto& e : services_.pointer->Events())
            n += e.kind == sorvi::platform::RecordingPointer::Event::Shape && e.shape == CursorShape::Hourglass;
        return n;
    }

    std::unique_ptr<TQzMainFrame> frame_;
    std::vector<std::shared_ptr<ActionsScript>> scripts_;
    bool holdNext_ = false;
};

} // namespace

TEST_F(MainActionsWidget, MenuItemsQueueTheirCommandsAndMappedKeysForTheActiveWindow)
{
    ActionsScript& script = NewWindow();
    const int before = Hourglasses();
    struct Case {
        QAction* action;
        Record record;
    };
    const Case cases[] = {
        {ByCaption("見積書の印刷(&P)"_sj), {1083, 10, 0, 0}},
        {ByCaption("PDF形式で出力/メール送信"_sj), {1110, 10, 0, 0}},
        {ByCaption("消 費 税 行(&T)"_sj), {1150, 10, 0, 0}},
        {Get(GoDown), {280, 3, 0, 0}},
        {Get(GoPrevBrother), {132, 3, 0, 0}},
    };
    std::vector<Record> expected;
    for (const Case& c : cases) {
        ASSERT_NE(c.action, nullptr);
        EXPECT_TRUE(c.action->isEnabled()) << c.action->objectName().toStdString();
        c.action->trigger();
        expected.push_back(c.record);
        EXPECT_TRUE(ProcessEventsUntil([&] { return script.Records().size() == expected.size(); }, Wait));
    }
    EXPECT_EQ(script.Records(), expected);
    // The two print commands set the hourglass; the document thread's print
    // code sets the normal cursor again.
    EXPECT_EQ(Hourglasses() - before, 2);
}

TEST_F(MainActionsWidget, TheHourglassIsSetOnlyWhenThePrintCommandWasQueued)
{
    // No document window: nothing is queued and the cursor stays.
    int before = Hourglasses();
    emit Get(FilePrint)->triggered();
    EXPECT_EQ(Hourglasses(), before);

    // A window that does not read its keys: once its ring is full the print
    // command is dropped and the cursor stays as it is.
    ActionsScript& script = NewWindow();
    script.stallOnRecalc.store(true);
    ASSERT_TRUE(frame_->PostCommand(1041));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !script.Records().empty(); }, Wait));
    int posted = 0;
    while (frame_->PostCommand(1042) && posted < 1000)
        ++posted;
    EXPECT_GT(posted, 0);
    EXPECT_LT(posted, 1000);
    before = Hourglasses();
    emit Get(FilePrint)->triggered();
    emit Get(FilePrintDataZairyoulist)->triggered();
    EXPECT_EQ(Hourglasses(), before);
    // The routine reads again: everything queued before arrives, the print
    // commands never do.
    script.released.store(true);
    EXPECT_TRUE(
        ProcessEventsUntil([&] { return script.Records().size() == static_cast<std::size_t>(posted) + 1; }, Wait));
    for (const Record& r : script.Records())
        EXPECT_NE(r[0], 1083);
}

TEST_F(MainActionsWidget, WhileAWindowIsOpeningPrintQueuesNothingAndLeavesTheCursorAlone)
{
    ActionsScript& first = NewWindow();
    int before = -1;
    int after = -2;
    holdNext_ = true;
    bool opening = false;
    QTimer::singleShot(300, [&] {
        opening = frame_->Documents().List().Opening();
        before = Hourglasses();
        emit Get(FilePrint)->triggered();
        emit Get(FilePDFPrint)->triggered();
        after = Hourglasses();
        scripts_.back()->released.store(true);
    });
    frame_->FileNewClick();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame_->Documents().List().Opening(); }, Wait));
    EXPECT_TRUE(opening);
    EXPECT_EQ(after, before);
    // A command queued now reaches the new window, and only it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return scripts_.back()->estim.load() != nullptr; }, Wait));
    Get(GoDown)->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !scripts_.back()->Records().empty(); }, Wait));
    EXPECT_EQ(scripts_.back()->Records(), (std::vector<Record>{{280, 3, 0, 0}}));
    EXPECT_TRUE(first.Records().empty());
}

// File > New's window is ready, but no idle turn has run since: the menu
// still showed File > New disabled, and the N a person pressed in it at once
// was lost. The menu takes the commands' states as they are when it pops
// up.
TEST_F(MainActionsWidget, AKeyInAMenuThatPopsUpAsANewWindowBecomesReadyPicksItsItem)
{
    // The routine starts late, so that idle turns see the window opening.
    holdNext_ = true;
    QTimer::singleShot(300, [this] { scripts_.back()->released.store(true); });
    frame_->FileNewClick();
    holdNext_ = false;
    ASSERT_EQ(frame_->MdiArea()->subWindowList().size(), 1);
    ASSERT_TRUE(frame_->Documents().List().Opening());
    ASSERT_FALSE(Get(FileNew)->isEnabled()) << "as the last idle turn left it";

    // No event is handled between the window's readiness and the menu.
    QMenu* file = Actions().MainMenu1()->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    file->popup(frame_->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(Get(FileNew)->isEnabled());
    EXPECT_FALSE(frame_->Documents().List().Opening());
    QTest::keyClick(file, Qt::Key_N);
    EXPECT_TRUE(ProcessEventsUntil([this] { return frame_->MdiArea()->subWindowList().size() == 2; }, Wait));
    EXPECT_FALSE(file->isVisible());
}

// The Alt that opens a menu wakes the document thread (it shows the
// function keys of Alt): the menu's items wait for it to handle that key
// or the one before, instead of showing what the last idle turn read.
TEST_F(MainActionsWidget, AMenuPoppingUpWhileTheDocumentThreadHandlesAKeyShowsTheStateAfterIt)
{
    ActionsScript& script = NewWindow();
    ASSERT_FALSE(Get(FileSave)->isEnabled()) << "an unchanged estimate";
    const auto slot = frame_->Documents().SlotOf(frame_->ActiveForm());
    ASSERT_NE(slot, nullptr);
    std::promise<void> held;
    std::thread key([&] {
        const std::lock_guard lock(slot->mutex);
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        script.estim.load()->changed.store(1); // the key changed a row
    });
    held.get_future().wait();
    // No event is handled between the key and the menu.
    QMenu* file = Actions().MainMenu1()->actions().first()->menu();
    ASSERT_NE(file, nullptr);
    file->popup(frame_->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(Get(FileSave)->isEnabled());
    key.join();
    file->hide();
    script.estim.load()->changed.store(0); // closes without the save question
}

TEST_F(MainActionsWidget, TheIdleTurnEnablesChecksAndChoosesThePopUpMenu)
{
    // No document window.
    ASSERT_TRUE(ProcessEventsUntil([this] { return Get(FileNew)->isEnabled(); }, Wait));
    EXPECT_FALSE(Get(FilePrint)->isEnabled());
    EXPECT_FALSE(Get(WindowCloseAll)->isEnabled());
    QMenu* priceSurvey = Actions().SubMenu("MenuPriceSurvey");
    ASSERT_NE(priceSurvey, nullptr);
    EXPECT_EQ(priceSurvey->title(), ToQString("単価FDの読み込み(&P)"_sj));
    EXPECT_FALSE(priceSurvey->menuAction()->isEnabled());
    EXPECT_TRUE(Get(ToolReadKeicho)->isEnabled());
    EXPECT_TRUE(Actions().ItemMasterFileComboBox()->isEnabled());

    // An idle document: its commands, the edit pop-up menu.
    ActionsScript& script = NewWindow();
    TAppForm* form = frame_->ActiveForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Get(WindowCloseAll)->isEnabled());
    EXPECT_TRUE(priceSurvey->menuAction()->isEnabled());
    // No current row: the row kinds are offered, none is checked.
    EXPECT_TRUE(Get(SetLineTypeData)->isEnabled());
    EXPECT_FALSE(Get(SetLineTypeData)->isChecked());
    EXPECT_EQ(form->PopupMenu(), Actions().Popup(Bar::EditPopupMenu));

    // The cursor direction the editor keeps in the screen's mode word.
    EXPECT_FALSE(Get(SetCursorMoveVertiacal)->isChecked());
    ASSERT_TRUE(frame_->PostCommand(1046)); // as the menu item does, without its own check
    EXPECT_TRUE(ProcessEventsUntil([&] { return !script.Records().empty(); }, Wait));
    EXPECT_TRUE(ProcessEventsUntil([&] { return Get(SetCursorMoveVertiacal)->isChecked(); }, Wait));

    // The outline opens: its pop-up menu and the outline as the checked
    // screen.
    script.estim.load()->outlineShown.store(1);
    EXPECT_TRUE(ProcessEventsUntil([&] { return form->PopupMenu() == Actions().Popup(Bar::DispTreePopup); }, Wait));
    EXPECT_TRUE(Get(ShowTree)->isChecked());
    EXPECT_FALSE(Get(ShowInputYosan)->isChecked());

    // The editor executes a command: the file commands go off.
    script.estim.load()->commandsAllowed.store(0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !Get(FilePrint)->isEnabled(); }, Wait));
    EXPECT_TRUE(Get(EditFind)->isEnabled()); // the outline keeps find
}

TEST_F(MainActionsWidget, TheMenusAndToolbarsAreBuiltFromTheTable)
{
    QMenuBar* bar = Actions().MainMenu1();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles.size(), 8);
    EXPECT_EQ(titles.front(), ToQString("ファイル(&F)"_sj));
    EXPECT_EQ(titles.back(), ToQString("ヘルプ(&H)"_sj));
    EXPECT_TRUE(frame_->ToolBar1()->actions().contains(Get(FilePrint)));
    EXPECT_TRUE(frame_->ToolBar2()->actions().contains(Get(ShowTree)));
    EXPECT_FALSE(Get(FilePrint)->icon().isNull());
    EXPECT_EQ(Get(EditCt)->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(Actions().Popup(Bar::PasteDataPopupMenu)->actions(),
              (QList<QAction*>{Get(EditPasteNumZero), Get(EditPasteWithNum)}));
    EXPECT_EQ(Actions().Popup(Bar::DispTreePopup)->actions().size(), 5);
    // The start menu: new, open, -, the recent files.
    EXPECT_EQ(frame_->MainFramePopupMenu()->actions().mid(0, 2), (QList<QAction*>{Get(FileNew), Get(FileOpen)}));
    // The recent files take their places: after the data prints of the file
    // menu (exit stays last), in the start menu and the open button's list.
    frame_->AddRecentFile("/work/x.qzDat");
    const QList<QAction*> file = bar->actions().front()->menu()->actions();
    ASSERT_GT(file.size(), 12);
    EXPECT_EQ(file[11]->text(), "&1 /work/x.qzDat");
    EXPECT_EQ(file.back(), Get(FileExit));
    EXPECT_EQ(frame_->MainFramePopupMenu()->actions()[3]->text(), "&1 /work/x.qzDat");
    EXPECT_EQ(Actions().OpendFileListPopup()->actions().front()->text(), "&1 /work/x.qzDat");
}

// The tools of the environment and tool menus reach their dialogs and the
// active window's document: the project information's OK queues the
// recalculation, the BCS.CSV save queues its command with the file chosen,
// a missing master file is created and opened with the desktop.
TEST_F(MainActionsWidget, ToolActionsReachTheirDialogsAndTheActiveDocument)
{
    ActionsScript& script = NewWindow();
    ASSERT_TRUE(Get(SetKojiInformation)->isEnabled());
    // The script's document has no header of the settings: its rates of 0
    // lie outside the dialog's ranges, so the OK is given rates within them.
    sorvi::test::WhenModalShown<TKojiInformationForm>([](TKojiInformationForm& form) {
        form.RateEdit(sorvi::dialogs::KojiRate::Cost)->Edit()->setText(QStringLiteral("80"));
        form.RateEdit(sorvi::dialogs::KojiRate::Adjust)->Edit()->setText(QStringLiteral("100"));
        form.OkButton()->click();
    });
    Get(SetKojiInformation)->trigger();
    EXPECT_TRUE(ProcessEventsUntil([&] { return script.Records().size() == 1; }, Wait));
    EXPECT_EQ(script.estim.load()->changed.load(), 1);

    const fs::path csv = GetLayoutFolder() / "out.csv";
    services_.dialogs->QueueSaveAnswer(sorvi::platform::SaveFileChoice{csv, 1});
    sorvi::test::WhenModalShown<TSelectBCSTypeForm>([](TSelectBCSTypeForm& form) { form.accept(); });
    Get(ToolBCSSave)->trigger();
    EXPECT_TRUE(ProcessEventsUntil([&] { return script.Records().size() == 2; }, Wait));
    EXPECT_EQ(script.Records(), (std::vector<Record>{{1079, 10, 0, 0}, {1089, 10, 0, 0}}));
    const auto slot = frame_->Documents().SlotOf(frame_->ActiveForm());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->exchanges.Take(1089), (BcsExchange{1089, csv, 0}));

    Get(EnvEditTanto)->trigger();
    const fs::path tanto = LayoutFolderFile("担当者.txt"_sj);
    EXPECT_TRUE(fs::is_regular_file(tanto));
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{tanto.string()});
    // The project information changed the estimate: it closes unsaved.
    services_.boxes->QueueAnswer(sorvi::platform::MessageAnswer::No);
}
