// The update command over HTTP with the client of the network module, against a server of the
// test's own on the loopback address; and the two windows of the command.
#include "tests/shell/startup/UpdateTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/qt/ModalWidgets.h"
#include "shell/qt/UpdateForms.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/ModuleHttpClient.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace sorvi::update {
namespace {

namespace fs = std::filesystem;
using platform::MessageAnswer;
using platform::qt::ToQString;
using test::LoopbackHttpServer;
using test::ReadWholeFile;
using test::WriteWholeFile;

// Fixture that runs a server of its own on the loopback address and sends the update command's
// requests to it through the network module's client; the host records what the command does to
// the program.
class UpdateLoopbackTest : public test::UpdateTest {
protected:
    // The members are built before this body, so the server is already listening when its base
    // address is written as the update server setting that every check of the fixture reads.
    UpdateLoopbackTest()
    {
        EXPECT_TRUE(server_.Running());
        RegWriteString(kServerSetting, server_.Base());
    }

    // Serves the version list built by List from the server's own base, so the file it names is
    // fetched from this same server; the defaults name major 3 and setup.bin.
    void ServeList(const std::string& current, const std::string& major = "3", const std::string& file = "setup.bin")
    {
        server_.Set("/url_list.txt", {200, List(server_.Base(), current, major, file), std::nullopt});
    }
    // Serves the file and, only when a signature is given, the same path with ".sig" added; the
    // empty third field announces no length in place of the content's size.
    void ServeFile(const std::string& path, const std::string& content, std::optional<std::string> signature)
    {
        server_.Set(path, {200, content, std::nullopt});
        if (signature)
            server_.Set(path + ".sig", {200, *signature, std::nullopt});
    }
    // The texts of the message boxes in the order shown, so back() is the last one the command put
    // up.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : services_.boxes->Shown())
            texts.push_back(box.text);
        return texts;
    }
    // Looks for a request line as the server recorded it, method and path, such as "GET
    // /setup.bin".
    bool Requested(const std::string& request) const
    {
        const auto requests = server_.Requests();
        return std::find(requests.begin(), requests.end(), request) != requests.end();
    }
    // The program folder holds nothing but these names.
    std::vector<std::string> ProgramFiles() const
    {
        // Sorted, since a directory iterator gives no order and the tests compare the result with
        // sorted lists of names.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dataFolder_))
            names.push_back(entry.path().filename().native());
        std::sort(names.begin(), names.end());
        return names;
    }

    LoopbackHttpServer server_;
    platform::qt::ModuleHttpClient http_;
    // Declared after http_, so the client already exists when the host is built with it.
    test::RecordingUpdateHost host_{http_, dataFolder_};
    // 5000 bytes of 'S' and "update": 5006 bytes, so an announced length of 6000 is more than
    // arrives.
    const std::string content_ = std::string(5000, 'S') + "update";
};

TEST_F(UpdateLoopbackTest, ANewerVersionIsOfferedAndOthersAreNot)
{
    // The list's version against the program's: only 3.53 is offered; 3.100 is not, so the part
    // after the point is not compared as the whole number 100, which would rank above 53.
    const struct {
        const char* current;
        bool asked;
    } cases[] = {{"3.53", true}, {"3.52", false}, {"3.100", false}};
    for (const auto& c : cases) {
        // Cleared per case, so each case sees exactly the one box its check put up.
        services_.boxes->Clear();
        ServeList(c.current);
        CheckForUpdate(host_, Version()); // the question is answered No
        const auto shown = services_.boxes->Shown();
        ASSERT_EQ(shown.size(), 1u) << c.current;
        EXPECT_EQ(shown[0].caption, "プログラムアップデート"_sj);
        if (c.asked) {
            EXPECT_EQ(shown[0].text, "新しいバージョン 3.53 があります.\n\t更新しますか?"_sj);
            EXPECT_EQ(shown[0].buttons, platform::MessageButtons::YesNo);
            EXPECT_EQ(shown[0].icon, platform::MessageIcon::Information);
        } else {
            EXPECT_EQ(shown[0].text, "更新されたファイルはありません."_sj) << c.current;
        }
    }
    // With every question answered No, the file is neither probed with HEAD nor fetched.
    EXPECT_FALSE(Requested("HEAD /setup.bin"));
    EXPECT_FALSE(Requested("GET /setup.bin"));
}

TEST_F(UpdateLoopbackTest, TheNewMajorNoticeIsNotShownAgainForItsVersionOnceAskedSo)
{
    // The listed version is not newer, but the list names major 4, so the host's notice comes up
    // and choice is what host_ answers to it.
    ServeList("3.52", "4");
    host_.choice = {true, false, false, true};
    CheckForUpdate(host_, Version());
    unsigned char stored[4] = {};
    // The major whose notice was answered is kept in the setting's first byte.
    ASSERT_TRUE(RegReadBinary(kFoundNewMajorSetting, stored, sizeof stored));
    EXPECT_EQ(stored[0], 4);
    // A second check with the same major brings no notice, so notices keeps one entry; major 5
    // brings it back.
    CheckForUpdate(host_, Version());
    EXPECT_EQ(host_.notices, std::vector<int>{4});
    ServeList("3.52", "5");
    CheckForUpdate(host_, Version());
    EXPECT_EQ(host_.notices, (std::vector<int>{4, 5}));
    // The notice counts as shown: no "nothing new" box.
    EXPECT_TRUE(services_.boxes->Shown().empty());
}

TEST_F(UpdateLoopbackTest, AListThatCannotBeReadIsNotTakenForUpToDate)
{
    const struct {
        const char* name;
        int status;
        std::string body;
        bool reachable;
    } cases[] = {
        {"unreachable", 200, "", false},
        {"not found", 404, "", true},
        {"server error", 500, List("", "3.53"), true},
        {"a page", 200, "<html><body>Sorry</body></html>\n", true},
        {"another program's", 200, "[Other.3]\r\nCurrentVersion=9.99\r\n", true},
        {"too large", 200, List("", "3.52") + std::string(kMaxListSize, '#'), true},
    };
    // Each case breaks the list differently, even a valid list under status 500 or one followed by
    // kMaxListSize filler bytes; each shows the one box saying the list could not be read, never
    // the box saying nothing was updated.
    for (const auto& c : cases) {
        // Port 1 on the loopback address stands for the unreachable server; the other cases go to
        // the test's own.
        RegWriteString(kServerSetting, c.reachable ? server_.Base() : "http://127.0.0.1:1/");
        server_.Set("/url_list.txt", {c.status, c.body, std::nullopt});
        services_.boxes->Clear();
        CheckForUpdate(host_, Version());
        const auto shown = services_.boxes->Shown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].text, "更新情報を読み込めませんでした."_sj) << c.name;
        EXPECT_EQ(shown[0].caption, "プログラムアップデート"_sj) << c.name;
    }
    // The server still serves the oversized list, so the home page address cannot be read either.
    EXPECT_FALSE(OpenHomePage(host_, Version()));
}

TEST_F(UpdateLoopbackTest, AnOpenEstimateStopsTheDownload)
{
    ServeList("3.53");
    ServeFile("/setup.bin", content_, Sign("3.53", "setup.bin", content_));
    // The host's document count stands for an open estimate; with it the Yes answer leads to the
    // request to close them instead of a download.
    host_.documents = 1;
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    CheckForUpdate(host_, Version());
    EXPECT_EQ(Texts().back(), "開いている見積書を全て閉じてください."_sj);
    EXPECT_FALSE(Requested("HEAD /setup.bin"));
    EXPECT_FALSE(Requested("GET /setup.bin"));
    // Nothing is created in the program folder and the host closes nothing.
    EXPECT_TRUE(ProgramFiles().empty());
    EXPECT_EQ(host_.closed, 0);
}

TEST_F(UpdateLoopbackTest, AVerifiedFileIsSavedRecordedAndHandedToTheDesktop)
{
    ServeList("3.53");
    ServeFile("/setup.bin", content_, Sign("3.53", "setup.bin", content_));
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    CheckForUpdate(host_, Version());
    // The setting records the downloaded file's path; the file lies one folder below the download
    // folder, not in it.
    const fs::path saved = RegReadString(kUpdateFileSetting);
    EXPECT_EQ(saved.filename(), "setup.bin");
    EXPECT_EQ(saved.parent_path().parent_path(), DownloadFolder(dataFolder_));
    EXPECT_EQ(ReadWholeFile(saved), content_);
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{saved.native()});
    // Only the update folder appears in the program folder.
    EXPECT_EQ(ProgramFiles(), std::vector<std::string>{"update"});
    // The saved file is not marked executable for its owner; it is handed to the desktop shell to
    // open.
    EXPECT_EQ(fs::status(saved).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The failing tests keep this count at 0, so it reaches 1 only after a completed download.
    EXPECT_EQ(host_.closed, 1);
    EXPECT_EQ(services_.boxes->Count(), 1u); // the question only
}

TEST_F(UpdateLoopbackTest, ADownloadNeverReplacesAFileOfTheUsersOrAnEarlierDownload)
{
    // The list names the user's labour-rate master, validly signed.
    const fs::path rates = dataFolder_ / "Bugakari.txt";
    // Two files named like the listed one stand before the downloads: the user's in the program
    // folder and an earlier one directly in the download folder.
    WriteWholeFile(rates, "user's rates");
    const fs::path earlier = DownloadFolder(dataFolder_) / "Bugakari.txt";
    fs::create_directories(earlier.parent_path());
    WriteWholeFile(earlier, "earlier");
    ServeList("3.53", "3", "Bugakari.txt");
    ServeFile("/Bugakari.txt", content_, Sign("3.53", "Bugakari.txt", content_));

    std::vector<std::string> saved;
    // Two runs of the same offer record two different paths, each opened in turn, so the second
    // download does not take the first one's place either.
    for (int run = 0; run < 2; ++run) {
        services_.boxes->QueueAnswer(MessageAnswer::Yes);
        CheckForUpdate(host_, Version());
        saved.push_back(RegReadString(kUpdateFileSetting));
    }
    EXPECT_EQ(services_.shell->Opened(), saved);
    EXPECT_NE(saved[0], saved[1]);
    // Each recorded string is converted to a path; every file sits in a folder of its own below
    // the download folder.
    for (const fs::path file : saved) {
        EXPECT_EQ(ReadWholeFile(file), content_) << file;
        EXPECT_EQ(file.filename(), "Bugakari.txt");
        EXPECT_EQ(file.parent_path().parent_path(), DownloadFolder(dataFolder_)) << file;
    }
    EXPECT_EQ(ReadWholeFile(rates), "user's rates");
    EXPECT_EQ(ReadWholeFile(earlier), "earlier");
    // The program folder gains only the update folder beside the user's file.
    EXPECT_EQ(ProgramFiles(), (std::vector<std::string>{"Bugakari.txt", "update"}));
}

TEST_F(UpdateLoopbackTest, AFileThatFailsLeavesNothingAndClearsTheRecord)
{
    const struct {
        const char* name;
        std::optional<std::string> announced; // HEAD's length instead of the size
        std::optional<std::string> signature; // none: no signature file
    } cases[] = {
        {"short", "6000", Sign("3.53", "setup.bin", content_)},
        {"unannounced", "", Sign("3.53", "setup.bin", content_)},
        {"wrong signature", std::nullopt, Sign("3.53", "setup.bin", content_ + "x")},
        {"short signature", std::nullopt, Sign("3.53", "setup.bin", content_).substr(0, 63)},
        {"no signature", std::nullopt, std::nullopt},
        // What the list says must be what was signed: an older file offered
        // as new, a file renamed, or a signature of the content alone.
        {"signed as older", std::nullopt, Sign("3.50", "setup.bin", content_)},
        {"signed under another name", std::nullopt, Sign("3.53", "setup2.bin", content_)},
        {"content alone", std::nullopt, Sign(content_)},
    };
    // An earlier download of the same name stays as it was.
    WriteWholeFile(dataFolder_ / "setup.bin", "earlier");
    // Each case fails at one point: the announced length (6000 against 5006 bytes, or empty), the
    // signature's bytes or its absence, or what it covers, since the listed version 3.53 and the
    // file name have to be the signed ones.
    for (const auto& c : cases) {
        ServeList("3.53");
        server_.Set("/setup.bin", {200, content_, c.announced});
        // Without a signature the .sig path answers 404.
        server_.Set("/setup.bin.sig", c.signature ? LoopbackHttpServer::Reply{200, *c.signature, std::nullopt}
                                                  : LoopbackHttpServer::Reply{404, "", std::nullopt});
        // The record is set before each check so that each failure has something to clear; the
        // final empty value holds because every case fails.
        RegWriteString(kUpdateFileSetting, "/earlier/setup.bin");
        services_.boxes->Clear();
        services_.boxes->QueueAnswer(MessageAnswer::Yes);
        CheckForUpdate(host_, Version());
        EXPECT_EQ(Texts().back(), "処理は中止されました."_sj) << c.name;
        // The earlier setup.bin placed directly in the program folder keeps its content, and no
        // update folder is left behind.
        EXPECT_EQ(ProgramFiles(), std::vector<std::string>{"setup.bin"}) << c.name;
        EXPECT_EQ(ReadWholeFile(dataFolder_ / "setup.bin"), "earlier") << c.name;
        EXPECT_TRUE(services_.shell->Opened().empty()) << c.name;
        // Shell and host counters are not reset between cases, so zero here holds for every case
        // up to this one.
        EXPECT_EQ(host_.closed, 0) << c.name;
    }
    EXPECT_EQ(RegReadString(kUpdateFileSetting), ""); // cleared by the failed checks
}

TEST_F(UpdateLoopbackTest, ANewMajorVersionIsDownloadedOnlyAsSignedForItsSectionsVersion)
{
    const struct {
        const char* name;
        std::string sectionVersion; // "CurrentVersion" of [Sorvimax.4]
        std::string signedVersion;
        bool downloaded;
    } cases[] = {
        {"signed as another version", "4.00", "4.01", false},
        {"an older version in the section", "3.40", "3.40", false},
        {"no version in the section", "", "", false},
        {"signed as listed", "4.00", "4.00", true},
    };
    host_.choice = {true, false, true, false};
    // The program's own major lists 3.52, so only the major 4 section can lead to a download.
    for (const auto& c : cases) {
        server_.Set("/url_list.txt", {200,
                                      "[Sorvimax.3]\r\nCurrentVersion=3.52\r\n[Sorvimax]\r\nCurrentMajorVersion=4\r\n"
                                      "[Sorvimax.4]\r\nCurrentVersion=" +
                                          c.sectionVersion + "\r\nCurrentFile=" + server_.Base() + "major4.bin\r\n",
                                      std::nullopt});
        ServeFile("/major4.bin", content_, Sign(c.signedVersion, "major4.bin", content_));
        // Emptied per case, so a non-empty value after the check shows that this case downloaded.
        RegWriteString(kUpdateFileSetting, "");
        services_.boxes->Clear();
        CheckForUpdate(host_, Version());
        EXPECT_EQ(!RegReadString(kUpdateFileSetting).empty(), c.downloaded) << c.name;
        // Opened and closed accumulate across cases; the downloading case comes last, so the
        // earlier zeros stay valid and its counts are exactly one.
        EXPECT_EQ(services_.shell->Opened().size(), c.downloaded ? 1u : 0u) << c.name;
        EXPECT_EQ(Texts(),
                  c.downloaded ? std::vector<std::string>{} : std::vector<std::string>{"処理は中止されました."_sj})
            << c.name;
        EXPECT_EQ(host_.closed, c.downloaded ? 1 : 0) << c.name;
    }
}

TEST_F(UpdateLoopbackTest, AListedNameOfTheProgramsOwnOrLeavingItsFolderIsRefused)
{
    // Files under the names the two listings use; both must keep their contents.
    WriteWholeFile(dataFolder_ / "Sorvimax.ini", "ItemName1Len=40\r\n");
    WriteWholeFile(dataFolder_ / "x", "mine");
    for (const std::string file : {"Sorvimax.ini", "../x"}) {
        ServeList("3.53", "3", file);
        // The signature is made for the bare file name, so a refusal comes from the listed name
        // rather than from a mismatch.
        ServeFile("/" + file, content_, Sign("3.53", fs::path(file).filename().native(), content_));
        services_.boxes->Clear();
        services_.boxes->QueueAnswer(MessageAnswer::Yes);
        CheckForUpdate(host_, Version());
        EXPECT_EQ(Texts().back(), "処理は中止されました."_sj) << file;
    }
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "Sorvimax.ini"), "ItemName1Len=40\r\n");
    EXPECT_EQ(ReadWholeFile(dataFolder_ / "x"), "mine");
    // No update folder is created for either refused name.
    EXPECT_EQ(ProgramFiles(), (std::vector<std::string>{"Sorvimax.ini", "x"}));
    EXPECT_TRUE(services_.shell->Opened().empty());
}

TEST_F(UpdateLoopbackTest, AFileHomeAddressIsNotOpened)
{
    // Addresses with the file scheme are refused for both the home page and the support page; the
    // https home address is opened as given.
    server_.Set("/url_list.txt", {200, "[Sorvimax.3]\nHome=file:///etc/passwd\nSupportPage=file:///etc\n", {}});
    EXPECT_FALSE(OpenHomePage(host_, Version()));
    EXPECT_FALSE(OpenSupportPage(host_, Version()));
    server_.Set("/url_list.txt", {200, "[Sorvimax.3]\nHome=https://home.example/\n", {}});
    EXPECT_TRUE(OpenHomePage(host_, Version()));
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{"https://home.example/"});
}

TEST(UpdateForms, TheNoticeOffersThePageAndTheDownloadAndTheProgressAsksBeforeItStops)
{
    platform::ScopedRecordingServices services;
    // The notice starts with opening the page and downloading checked and not-showing-again clear.
    TFoundNewMajorVersionForm notice;
    EXPECT_EQ(notice.windowTitle(), ToQString("新バージョンの通知"_sj));
    EXPECT_EQ(notice.Label1->text(), ToQString("新しいメジャーバージョンが見つかりました。"_sj));
    EXPECT_TRUE(notice.CheckBoxOpenPage->isChecked());
    EXPECT_TRUE(notice.CheckBoxDownload->isChecked());
    EXPECT_FALSE(notice.CheckBox1->isChecked());
    EXPECT_EQ(notice.CheckBox1->text(), ToQString("次回からこのウィンドウを開かない"_sj));
    notice.CheckBox1->setChecked(true);
    notice.CheckBoxDownload->setChecked(false);
    // exec blocks in its own event loop, so the click is queued to run inside it and ends the
    // dialog through the OK button.
    QTimer::singleShot(0, &notice, [&] { notice.ButtonOk->click(); });
    notice.exec();
    // The choice reflects the boxes at OK: page kept, download cleared, not-showing-again set.
    const NewMajorChoice choice = notice.Choice();
    EXPECT_TRUE(choice.ok);
    EXPECT_TRUE(choice.openPage);
    EXPECT_FALSE(choice.download);
    EXPECT_TRUE(choice.dontShowAgain);

    TDownLoadUpdateForm progress;
    EXPECT_EQ(progress.windowTitle(), ToQString("アップデートファイルのダウンロード"_sj));
    EXPECT_EQ(progress.BitBtn1->text(), ToQString("中 止"_sj));
    // A total of zero shows only the megabytes received: 3 × 1048576 bytes shows as 3.
    progress.Start(0);
    progress.Show(3 * 1048576, 0);
    EXPECT_EQ(progress.Label1->text(), ToQString("ダウンロード中...(3)MB"_sj));
    progress.Start(4 * 1048576);
    // With a total of 4 MiB, 1 MiB received shows 1/4 in the label and 25.0% in the title, and the
    // bar counts in bytes.
    progress.Show(1048576, 4 * 1048576);
    EXPECT_EQ(progress.Label1->text(), ToQString("ダウンロード中...(1/4)MB"_sj));
    EXPECT_EQ(progress.windowTitle(), ToQString("ダウンロード  25.0%"_sj));
    EXPECT_EQ(progress.ProgressBar1->value(), 1048576);

    progress.BitBtn1->click(); // answered No
    EXPECT_FALSE(progress.Cancelled());
    // Each click asks before stopping; only a Yes answer marks the download cancelled, so two
    // clicks give two boxes.
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    progress.BitBtn1->click();
    EXPECT_TRUE(progress.Cancelled());
    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "処理を中止しますか?"_sj);
    EXPECT_EQ(shown[0].caption, "ダウンロード"_sj);
    // After this the stop button is disabled and can no longer ask.
    progress.DisableCancel();
    EXPECT_FALSE(progress.BitBtn1->isEnabled());
}

} // namespace
} // namespace sorvi::update
