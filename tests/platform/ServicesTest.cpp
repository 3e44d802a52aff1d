/*
 * Tests the process-wide services: the Current* and Install* accessors, the scoped set of
 * recording doubles that replaces them for a block and then puts the earlier ones back, the
 * defaults that installing null brings back, the recording doubles that answer from a queued
 * script and then refuse, and HtmlHelpFolder, which maps a help command and topic number to an
 * HTML page and opens it with a shell. The recording shell stands where a browser would start, so
 * the help tests read what would have been opened. Several tests swap global services, so each one
 * that needs them back restores them itself.
 */
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::platform;

TEST(Services, ScopedRecordingServicesInstallAndPutBack)
{
    // The earlier objects are kept so that the check after the block proves these exact pointers
    // come back, not just some default.
    const auto boxesBefore = CurrentMessageBoxes();
    const auto shellBefore = CurrentShell();
    const auto trashBefore = CurrentTrash();
    EXPECT_FALSE(trashBefore->MoveToTrash("/nonexistent")) << "without a desktop the trash takes nothing";
    {
        // While this object lives, every Current* accessor returns the double it holds, so any
        // code called here sees only recording doubles.
        ScopedRecordingServices services;
        EXPECT_EQ(CurrentMessageBoxes(), services.boxes);
        EXPECT_EQ(CurrentBeeper(), services.beeper);
        EXPECT_EQ(CurrentPointer(), services.pointer);
        EXPECT_EQ(CurrentShell(), services.shell);
        EXPECT_EQ(CurrentHelpViewer(), services.help);
        EXPECT_EQ(CurrentFileDialogs(), services.dialogs);
        EXPECT_EQ(CurrentProcessStarter(), services.starter);
        EXPECT_EQ(CurrentTrash(), services.trash);
    }
    // Once the block has ended the earlier objects are current again; three of the eight are
    // compared.
    EXPECT_EQ(CurrentMessageBoxes(), boxesBefore);
    EXPECT_EQ(CurrentShell(), shellBefore);
    EXPECT_EQ(CurrentTrash(), trashBefore);
}

// The default start hands program and argument vector to its starter as
// they are, and reports a start that failed.
TEST(Services, DetachedProcessStarterPassesTheArgumentVectorAndItsResult)
{
    // Every call the starter function gets is recorded, so the test can see that spaces and quotes
    // in an argument arrive unsplit and unquoted.
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    bool result = false;
    DetachedProcessStarter starter([&](const std::string& program, const std::vector<std::string>& arguments) {
        calls.emplace_back(program, arguments);
        return result;
    });
    // result is false at this point, so Start reports what the starter function returned and does
    // not judge the start itself.
    EXPECT_FALSE(starter.Start("/opt/sorvi/QzLayout", {"/data/a b \"c\".qzLay"}));
    result = true;
    EXPECT_TRUE(starter.Start("/opt/sorvi/QzLayout", {}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "/opt/sorvi/QzLayout");
    EXPECT_EQ(calls[0].second, std::vector<std::string>{"/data/a b \"c\".qzLay"});
    // An empty argument vector is passed on as empty.
    EXPECT_TRUE(calls[1].second.empty());
}

TEST(Services, InstallingNullBringsBackTheDefault)
{
    auto mine = std::make_shared<RecordingShell>();
    // Installing null replaces the installed shell with an XdgOpenShell; the shell that was
    // current before this one is not brought back.
    InstallShell(mine);
    InstallShell(nullptr);
    const auto current = CurrentShell();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, mine);
    EXPECT_NE(dynamic_cast<XdgOpenShell*>(current.get()), nullptr);
}

// A program that installed no user interface (a command-line tool) still
// shows its messages, on standard error, and a question gets the answer of
// its first button, as Enter would give it.
TEST(Services, WithoutAnInstalledInterfaceBoxesGoToStandardError)
{
    const auto before = CurrentMessageBoxes();
    // The earlier boxes are put back before the assertion, so a failing check cannot leave the
    // standard-error boxes installed for later tests.
    InstallMessageBoxes(nullptr);
    const auto boxes = CurrentMessageBoxes();
    InstallMessageBoxes(before);
    ASSERT_NE(dynamic_cast<StandardErrorMessageBoxes*>(boxes.get()), nullptr);

    // Each case pairs a request with the answer and the exact line written: caption, the icon's
    // word, the text, then the first button in brackets only when there is more than one button;
    // for example OkCancel with text "w" and caption "c" gives "c: warning: w [OK]" and the answer
    // Ok.
    struct Case {
        MessageBoxRequest request;
        MessageAnswer answer;
        const char8_t* line;
    } const cases[] = {
        {{MessageIcon::Error, MessageButtons::Ok, "保存できません"_sj, "Sorvi 見積書の保存"_sj},
         MessageAnswer::Ok,
         u8"Sorvi 見積書の保存: error: 保存できません\n"},
        {{MessageIcon::Question, MessageButtons::YesNo, "置き換えますか"_sj, "Sorvimax"},
         MessageAnswer::Yes,
         u8"Sorvimax: question: 置き換えますか [Yes]\n"},
        {{MessageIcon::Warning, MessageButtons::OkCancel, "w", "c"}, MessageAnswer::Ok, u8"c: warning: w [OK]\n"},
        {{MessageIcon::Question, MessageButtons::YesNoCancel, "q", "c"},
         MessageAnswer::Yes,
         u8"c: question: q [Yes]\n"},
        {{MessageIcon::Information, MessageButtons::Ok, "i", "c"}, MessageAnswer::Ok, u8"c: information: i\n"},
    };
    for (const Case& c : cases) {
        // Standard error is captured around the Show call alone, so each case compares only its
        // own line.
        testing::internal::CaptureStderr();
        const MessageAnswer answer = boxes->Show(c.request);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << c.request.text;
        // The char8_t literal is read as char so it compares byte for byte with the captured
        // std::string.
        EXPECT_EQ(written, reinterpret_cast<const char*>(c.line));
    }
}

TEST(RecordingMessageBoxes, AnswersFromTheScriptThenByDefault)
{
    // A queued answer serves the next box only; once the queue is empty a box gets its refusing
    // button: No for YesNo, Cancel for OkCancel, and Ok where Ok is the only button.
    RecordingMessageBoxes boxes;
    boxes.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(boxes.Show({MessageIcon::Question, MessageButtons::YesNo, "a", "c"}), MessageAnswer::Yes);
    // Unscripted: nothing is ever confirmed.
    EXPECT_EQ(boxes.Show({MessageIcon::Question, MessageButtons::YesNo, "b", "c"}), MessageAnswer::No);
    EXPECT_EQ(boxes.Show({MessageIcon::Warning, MessageButtons::OkCancel, "c", "c"}), MessageAnswer::Cancel);
    EXPECT_EQ(boxes.Show({MessageIcon::Information, MessageButtons::Ok, "d", "c"}), MessageAnswer::Ok);

    // Every box is recorded in order with its icon, buttons and text, whether its answer came from
    // the queue or from the default.
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "a");
    EXPECT_EQ(shown[1].icon, MessageIcon::Question);
    EXPECT_EQ(shown[3].buttons, MessageButtons::Ok);
}

TEST(RecordingFileDialogs, AnswersFromTheScriptThenCancels)
{
    RecordingFileDialogs dialogs;
    dialogs.QueueAnswer(fs::path("/media/fd/COST.DAT"));
    // The request's fields are, in order, title, filter, initial folder and file name, as the
    // checks on the recorded requests below show.
    EXPECT_EQ(dialogs.OpenFile({"t", "f|*.*", "/media", ""}), fs::path("/media/fd/COST.DAT"));
    // Unscripted: no file is ever picked.
    EXPECT_EQ(dialogs.OpenFile({"u", "f|*.*", "/", "x"}), std::nullopt);
    const auto shown = dialogs.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "t");
    EXPECT_EQ(shown[1].initialFolder, fs::path("/"));
    EXPECT_EQ(shown[1].fileName, "x");
}

TEST(RecordingFileDialogs, SaveDialogsAnswerFromTheirOwnScript)
{
    // Save answers have a queue of their own and carry the chosen filter index as well as the
    // path.
    RecordingFileDialogs dialogs;
    dialogs.QueueSaveAnswer(SaveFileChoice{"/d/B", 2});
    dialogs.QueueAnswer(fs::path("/d/open.qzDat"));
    FileDialogRequest request{"s", "a|*.a|b|*.b", "/d", "A.a"};
    // The filter index is set after construction, and the recorded request keeps it.
    request.filterIndex = 2;
    const std::optional<SaveFileChoice> saved = dialogs.SaveFile(request);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->path, fs::path("/d/B"));
    EXPECT_EQ(saved->filterIndex, 2);
    // The open dialog's answer was not taken by the save dialog.
    EXPECT_EQ(dialogs.OpenFile({"o", "a|*.a", "/", ""}), fs::path("/d/open.qzDat"));
    // Unscripted: cancelled.
    EXPECT_EQ(dialogs.SaveFile(request), std::nullopt);
    // Count counts every dialog, open and save together (one open and two saves make 3), while
    // SaveCount counts the saves alone.
    EXPECT_EQ(dialogs.Count(), 3u);
    EXPECT_EQ(dialogs.SaveCount(), 2u);
    EXPECT_EQ(dialogs.Shown()[0].filterIndex, 2);
}

TEST(RecordingMessageBoxes, RecordsEveryBoxOfConcurrentCallers)
{
    RecordingMessageBoxes boxes;
    RecordingBeeper beeper;
    std::vector<std::thread> threads;
    // Four threads each make 200 calls, so 800 records are expected from each recorder; a lost
    // record under concurrent calls shows as a smaller count.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                beeper.Tone(400, 100);
                boxes.Show({MessageIcon::Information, MessageButtons::Ok, "x", "y"});
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(boxes.Count(), 800u);
    EXPECT_EQ(beeper.Beeps().size(), 800u);
}

namespace {

// Gives each test an empty folder named after the process id, removed again at teardown, and a
// recording shell that notes each path it is asked to open.
class HelpFolderFixture : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("sorvi-help-" + std::to_string(::getpid()));
        // A folder left by an earlier run with the same process id is removed first, so each test
        // starts empty.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::shared_ptr<RecordingShell> shell_ = std::make_shared<RecordingShell>();
};

} // namespace

TEST_F(HelpFolderFixture, OpensTheTopicPageOrTheContentsWithTheShell)
{
    // Topic pages are named after their topic number; index.html is the contents page.
    std::ofstream(folder_ / "903002.html") << "<html></html>";
    std::ofstream(folder_ / "index.html") << "<html></html>";
    HtmlHelpFolder help(folder_, shell_);

    // kHelpContext with 903002 opens the page 903002.html in the folder; kHelpDisplayToc opens
    // index.html whatever number it is given.
    EXPECT_EQ(help.Show(kHelpContext, 903002), HelpOutcome::Done);
    EXPECT_EQ(help.Show(kHelpDisplayToc, 0), HelpOutcome::Done);

    const std::vector<std::string> expected{(folder_ / "903002.html").string(), (folder_ / "index.html").string()};
    EXPECT_EQ(shell_->Opened(), expected);
}

TEST_F(HelpFolderFixture, MissingPageOrFolderIsNotFoundAndOpensNothing)
{
    // NotFound comes back when the page is missing, when the folder itself is missing and when the
    // command is not known (12345), and in none of these cases is the shell asked.
    EXPECT_EQ(HtmlHelpFolder(folder_, shell_).Show(kHelpContext, 903002), HelpOutcome::NotFound);
    EXPECT_EQ(HtmlHelpFolder(folder_, shell_).Show(kHelpDisplayToc, 0), HelpOutcome::NotFound);
    EXPECT_EQ(HtmlHelpFolder(folder_ / "absent", shell_).Show(kHelpContext, 1), HelpOutcome::NotFound);
    EXPECT_EQ(HtmlHelpFolder(folder_, shell_).Show(12345, 1), HelpOutcome::NotFound);
    EXPECT_TRUE(shell_->Opened().empty());
}

TEST_F(HelpFolderFixture, CloseAllHasNothingToDoAndABrowserThatWillNotStartIsNoViewer)
{
    std::ofstream(folder_ / "7.html") << "x";
    HtmlHelpFolder help(folder_, shell_);
    // CloseAll reports Done without asking the shell for anything.
    EXPECT_EQ(help.Show(kHelpCloseAll, -1), HelpOutcome::Done);
    EXPECT_TRUE(shell_->Opened().empty());

    // When the shell reports that it could not open the page, Show returns NoViewer even though
    // the page exists.
    shell_->SetResult(false);
    EXPECT_EQ(help.Show(kHelpContext, 7), HelpOutcome::NoViewer);
}

TEST_F(HelpFolderFixture, DefaultFolderIsSorviHelpInTheDataFolder)
{
    // The old value is copied, because a later setenv may overwrite what getenv pointed to; the
    // null pointer tells an unset variable from an empty one.
    const char* old = std::getenv("SORVIMAX_HOME");
    const std::string saved = old ? old : "";
    ::setenv("SORVIMAX_HOME", folder_.c_str(), 1);
    fs::create_directories(folder_ / "SorviHelp");
    std::ofstream(folder_ / "SorviHelp" / "42.html") << "x";

    // An empty folder makes the help look in SorviHelp under the folder that SORVIMAX_HOME names.
    HtmlHelpFolder help({}, shell_);
    const HelpOutcome outcome = help.Show(kHelpContext, 42);
    // The variable is put back before the expectations, so a failing check still leaves the
    // environment as it was found.
    if (old)
        ::setenv("SORVIMAX_HOME", saved.c_str(), 1);
    else
        ::unsetenv("SORVIMAX_HOME");

    EXPECT_EQ(outcome, HelpOutcome::Done);
    EXPECT_EQ(shell_->Opened(), std::vector<std::string>{(folder_ / "SorviHelp" / "42.html").string()});
}
