/*
 * Checks ShowHelp against recording services. When the viewer reports the topic as not found, the
 * user sees an information box with the topic number and hears a beep. Every other outcome, and
 * closing all help windows, shows nothing. With an HTML help folder under SORVIMAX_HOME, a missing
 * folder gives the same message and an existing index page is opened through the shell.
 */
#include "common/system/Help.h"

#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace sorvi::platform;
namespace fs = std::filesystem;

TEST(ShowHelp, MissingTopicShowsTheTopicNumber)
{
    ScopedRecordingServices services;
    services.help->SetOutcome(HelpOutcome::NotFound);

    ShowHelp(HH_HELP_CONTEXT, 903002);

    // The HH_HELP_CONTEXT request reaches the viewer recorded as command 15 with the topic.
    EXPECT_EQ(services.help->Calls(), (std::vector<RecordingHelpViewer::Call>{{15, 903002}}));
    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ヘルプトピックが見つかりません.(903002)"_sj);
    EXPECT_EQ(shown[0].caption, "SorviHelp");
    EXPECT_EQ(shown[0].icon, MessageIcon::Information);
    // One information sound goes with the box.
    EXPECT_EQ(services.beeper->Beeps(), std::vector<RecordedBeep>{RecordingBeeper::SoundOf(SystemSound::Information)});
}

TEST(ShowHelp, ShowsNoMessageForCloseAllAShownPageOrNoBrowser)
{
    ScopedRecordingServices services;
    services.help->SetOutcome(HelpOutcome::NotFound);
    // Closing all help windows shows no message even when the outcome is NotFound.
    ShowHelp(HH_CLOSE_ALL, -1);
    services.help->SetOutcome(HelpOutcome::Done);
    ShowHelp(HH_HELP_CONTEXT, 903002);
    ShowHelp(HH_DISPLAY_TOC, 0);
    services.help->SetOutcome(HelpOutcome::NoViewer);
    ShowHelp(HH_HELP_CONTEXT, 903002);

    // All four requests reach the viewer, and none of them shows a box.
    EXPECT_EQ(services.help->Calls().size(), 4u);
    EXPECT_EQ(services.boxes->Count(), 0u);
}

// Through the HTML help folder: not installed gives the message, an
// installed page is opened with the shell.
TEST(ShowHelp, HtmlHelpFolderOfTheDataFolder)
{
    const fs::path home = fs::temp_directory_path() / ("sorvi-showhelp-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const char* old = std::getenv("SORVIMAX_HOME");
    const std::string saved = old ? old : "";
    ::setenv("SORVIMAX_HOME", home.c_str(), 1);

    ScopedRecordingServices services;
    // The real HTML help folder replaces the recording viewer, while the boxes and the shell stay
    // recording.
    InstallHelpViewer(std::make_shared<HtmlHelpFolder>());
    // The folder does not exist yet, so this call gives the not-found message with topic 0.
    ShowHelp(HH_DISPLAY_TOC, 0);
    fs::create_directories(home / "SorviHelp");
    std::ofstream(home / "SorviHelp" / "index.html") << "x";
    ShowHelp(HH_DISPLAY_TOC, 0);

    // The environment and the folder are restored before the assertions, so a failing ASSERT
    // cannot leave them changed.
    if (old)
        ::setenv("SORVIMAX_HOME", saved.c_str(), 1);
    else
        ::unsetenv("SORVIMAX_HOME");
    fs::remove_all(home);

    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ヘルプトピックが見つかりません.(0)"_sj);
    EXPECT_EQ(services.shell->Opened(), std::vector<std::string>{(home / "SorviHelp" / "index.html").string()});
}
