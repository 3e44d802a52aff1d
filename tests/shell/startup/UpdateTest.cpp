// The update commands' decisions on a scripted HTTP client; the whole road
// over HTTP is tested against a loopback server in tests/shell/qt.
#include "tests/shell/startup/UpdateTestSupport.h"
#include "tests/support/ScriptedHttpClient.h"
#include "common/text/SjisLiteral.h"
#include "platform/LoadableModule.h"

#include <gtest/gtest.h>

namespace sorvi::update {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

constexpr const char* kBase = "https://www.sorvimax.example/";

// Fixture in which update commands fetch through a scripted HTTP client and show boxes through the
// recorded services. http_ is declared before host_ so it exists when host_ takes a reference to
// it.
class ScriptedUpdateTest : public test::UpdateTest {
protected:
    // Serves list as the update list at kBase plus kListName, the address the commands fetch it
    // from.
    void SetList(const std::string& list) { http_.Set(std::string(kBase) + kListName, list); }
    // The texts of every message box shown so far, in the order shown.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : services_.boxes->Shown())
            texts.push_back(box.text);
        return texts;
    }

    test::ScriptedHttpClient http_;
    test::RecordingUpdateHost host_{http_, dataFolder_};
};

// Only a plain last path segment is kept. An empty segment, "..", a leading dot, a query, a
// percent escape, a space, non-ASCII bytes and the program's own files are refused. The own-file
// check ignores case, as SORVIMAX.INI shows.
TEST(UpdateFileName, OnlyPlainNamesThatAreNoneOfTheProgramsOwnFiles)
{
    const struct {
        const char* address;
        const char* name; // null: refused
    } cases[] = {
        {"https://h/dl/setup.bin", "setup.bin"},
        {"https://h/Sorvi_3.53-x64.tar.gz", "Sorvi_3.53-x64.tar.gz"},
        {"setup.bin", "setup.bin"},
        {"https://h/dl/", nullptr},
        {"https://h/../x", nullptr},
        {"../x", nullptr},
        {"https://h/a..b", nullptr},
        {"https://h/.profile", nullptr},
        {"https://h/setup.bin?v=2", nullptr},
        {"https://h/set%2Fup", nullptr},
        {"https://h/setup bin", nullptr},
        {"https://h/\x83\x5C.bin", nullptr},
        {"https://h/Sorvimax.ini", nullptr},
        {"https://h/SORVIMAX.INI", nullptr},
        {"https://h/_qzsys01.dat", nullptr},
        {"https://h/Sorvimax.bmp", nullptr},
        {"https://h/sorvimax", nullptr},
        {"https://h/qzlayout", nullptr},
    };
    for (const auto& c : cases) {
        // A null name in the table stands for a refusal, that is nullopt.
        const auto expected = c.name ? std::optional<std::string>(c.name) : std::nullopt;
        EXPECT_EQ(UpdateFileName(c.address), expected) << c.address;
    }
}

// The running version is 3.52 in major 3. "3.100" gives None because it sorts below "3.52" as text
// ('1' < '5'), and "3.52a" sorts above it. A newer version in the running major wins over a newer
// major: "3.53" with "4" gives NewVersion. An empty list entry gives Unknown.
TEST(UpdateOffer, VersionsCompareAsTextsAndMajorVersionsAsNumbers)
{
    const struct {
        std::string current;
        std::string major;
        UpdateOffer::Kind kind;
    } cases[] = {
        {"3.53", "3", UpdateOffer::Kind::NewVersion}, {"3.52", "3", UpdateOffer::Kind::None},
        {"3.100", "3", UpdateOffer::Kind::None},      {"3.52a", "3", UpdateOffer::Kind::NewVersion},
        {"3.52", "4", UpdateOffer::Kind::NewMajor},   {"3.53", "4", UpdateOffer::Kind::NewVersion},
        {"", "4", UpdateOffer::Kind::NewMajor},       {"", "", UpdateOffer::Kind::Unknown},
    };
    for (const auto& c : cases) {
        const auto offer =
            FindUpdate(ReadUpdateList(test::UpdateTest::List(kBase, c.current, c.major)), test::UpdateTest::Version());
        EXPECT_EQ(offer.kind, c.kind) << c.current << " " << c.major;
        if (c.kind == UpdateOffer::Kind::NewVersion) {
            EXPECT_EQ(offer.version, c.current);
            EXPECT_EQ(offer.file, std::string(kBase) + "setup.bin");
        }
        // major carries the new major number only for a NewMajor offer and stays 0 otherwise.
        EXPECT_EQ(offer.major, c.kind == UpdateOffer::Kind::NewMajor ? 4 : 0);
    }
}

// The label shows whole megabytes rounded down: 1572864 bytes is 1.5 MB and shows as 1, and 1 of 3
// bytes shows as 0/0 yet 33.3%. With length 0 the label gives only the received megabytes and the
// caption gives raw bytes.
TEST(UpdateProgress, TextsShowMegabytesAndPercentOrBytesWithoutALength)
{
    const struct {
        std::uint64_t received, length;
        std::string label, caption;
    } cases[] = {
        {0, 3145728, "ダウンロード中...(0/3)MB"_sj, "ダウンロード  0.0%"_sj},
        {1572864, 3145728, "ダウンロード中...(1/3)MB"_sj, "ダウンロード  50.0%"_sj},
        {1, 3, "ダウンロード中...(0/0)MB"_sj, "ダウンロード  33.3%"_sj},
        {3145728, 3145728, "ダウンロード中...(3/3)MB"_sj, "ダウンロード  100.0%"_sj},
        {2097152, 0, "ダウンロード中...(2)MB"_sj, "ダウンロード  2097152 bytes"_sj},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressLabel(c.received, c.length), c.label);
        EXPECT_EQ(ProgressCaption(c.received, c.length), c.caption);
    }
}

// A program whose signature module is missing says so and takes no
// signature as good; the update is then refused.
TEST_F(ScriptedUpdateTest, AMissingSignatureModuleIsReportedAndTakesNoSignatureAsGood)
{
    // No module by this name exists, so loading it fails.
    platform::LoadableModule missing("libsorvi_missing_signature.so");
    const std::string message = SignedMessage("3.53", "setup.bin", "update");
    // Even a correct signature fails when the module is missing.
    EXPECT_FALSE(VerifySignature(missing, message, Sign(message), PublisherKey()));
    const std::string expected = std::string("署名確認機能のモジュール (libsorvi_missing_signature.so) "_sj) +
                                 "を読み込めませんでした.\nプログラムを入れ直してください."_sj;
    // Exactly one box is shown, naming the module and asking for a reinstall.
    EXPECT_EQ(Texts(), std::vector<std::string>{expected});
}

// The fixture's constructor wrote the test key's hex into kPublicKeySetting. A changed last byte
// of the content, a signature one byte short, or the built-in key each fail.
TEST_F(ScriptedUpdateTest, SignaturesCheckAgainstThePublisherKeySetting)
{
    const std::string message = SignedMessage("3.53", "setup.bin", "update");
    EXPECT_TRUE(VerifySignature(message, Sign(message), PublisherKey()));
    EXPECT_FALSE(VerifySignature(SignedMessage("3.53", "setup.bin", "updatE"), Sign(message), PublisherKey()));
    EXPECT_FALSE(VerifySignature(message, Sign(message).substr(1), PublisherKey()));
    EXPECT_FALSE(VerifySignature(message, Sign(message), BuiltInPublisherKey()));

    // A setting that is no key gives the built-in key.
    for (const char* setting : {"", "00", "zz3310cc84124d24d33cd1971c04e7f4568d606d1a99bc4b33fe64c9b835ad89"}) {
        // Empty text, too few digits and non-hex digits all fall back to the built-in key.
        RegWriteString(kPublicKeySetting, setting);
        EXPECT_EQ(PublisherKey(), BuiltInPublisherKey()) << setting;
    }
    // Upper-case hex parses as well.
    EXPECT_EQ(ParsePublicKey("267310CC84124D24D33CD1971C04E7F4568D606D1A99BC4B33FE64C9B835AD89"),
              BuiltInPublisherKey());
}

TEST(UpdateSignedMessage, HoldsTheDomainAndEachFieldAfterItsLength)
{
    using namespace std::string_literals;
    // The domain text is 22 bytes. Each field follows it, after its length as 8 little-endian
    // bytes: "3.53" has length 4, so 04 and seven zero bytes.
    EXPECT_EQ(SignedMessage("3.53", "a.bin", "xy"), "Sorvimax update file 1"
                                                    "\x04\0\0\0\0\0\0\0"
                                                    "3.53"
                                                    "\x05\0\0\0\0\0\0\0"
                                                    "a.bin"
                                                    "\x02\0\0\0\0\0\0\0"
                                                    "xy"s);
    // With an empty version and name, the third length starts at 22 + 8 + 8 = 38. 300 is 0x012C,
    // so its bytes are 2c 01.
    EXPECT_EQ(SignedMessage("", "", std::string(300, 'c')).substr(22 + 16, 8), "\x2c\x01\0\0\0\0\0\0"s);
}

TEST_F(ScriptedUpdateTest, ACancelledOrUnannouncedDownloadLeavesNothing)
{
    const std::string content(3000, 'u');
    const std::string address = std::string(kBase) + "setup.bin";
    // The signature is served next to the file at ".sig" and made over version 3.53, name
    // setup.bin and this content.
    http_.Set(address + ".sig", Sign("3.53", "setup.bin", content));
    // An earlier recorded update path must survive the failed downloads below, as checked further
    // down.
    RegWriteString(kUpdateFileSetting, "/earlier/setup.bin");

    http_.Set(address, content);
    host_.cancelled = [] { return true; };
    // When cancelled, the progress opens, starts with the length 3000, shows once and closes, and
    // the call returns false.
    EXPECT_FALSE(DownloadUpdate(host_, address, "3.53", "C"));
    EXPECT_EQ(host_.progress, (std::vector<std::string>{"open", "start 3000", "show 3000", "close"}));

    host_.cancelled = {};
    host_.progress.clear();
    // Served with a length of 0: the progress starts with 0 and closes without any Show.
    http_.Set(address, content, 0);
    EXPECT_FALSE(DownloadUpdate(host_, address, "3.53", "C"));
    EXPECT_EQ(host_.progress, (std::vector<std::string>{"open", "start 0", "close"}));

    EXPECT_EQ(Texts(), (std::vector<std::string>{"処理は中止されました."_sj, "処理は中止されました."_sj}));
    // Neither failure leaves a file or folder in the data folder.
    EXPECT_TRUE(fs::is_empty(dataFolder_));
    EXPECT_EQ(RegReadString(kUpdateFileSetting), "/earlier/setup.bin");

    // Announced and sent whole: saved in a folder of its own in the download
    // folder, recorded and handed to the desktop.
    http_.Set(address, content);
    EXPECT_TRUE(DownloadUpdate(host_, address, "3.53", "C"));
    const fs::path saved = RegReadString(kUpdateFileSetting);
    EXPECT_EQ(saved.filename(), "setup.bin");
    // The file lies two levels below the download folder, in a folder of its own.
    EXPECT_EQ(saved.parent_path().parent_path(), DownloadFolder(dataFolder_));
    EXPECT_EQ(ReadWholeFile(saved), content);
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{saved.native()});
    EXPECT_EQ(host_.progress.back(), "close");
    // Cancel is disabled just before the progress closes, once the file is whole.
    EXPECT_EQ(host_.progress[host_.progress.size() - 2], "disable cancel");
}

TEST_F(ScriptedUpdateTest, ClosingTheNewMajorNoticeWithCancelDoesNothing)
{
    SetList(List(kBase, "3.52", "4"));
    // The host answers the notice with this choice. The checks below show that nothing opens,
    // nothing is stored and only the list is fetched.
    host_.choice = {false, true, true, true};
    CheckForUpdate(host_, Version());
    EXPECT_EQ(host_.notices, std::vector<int>{4});
    EXPECT_TRUE(services_.boxes->Shown().empty());
    EXPECT_TRUE(services_.shell->Opened().empty());
    EXPECT_EQ(http_.requests.size(), 1u); // the list only
    unsigned char stored[4] = {};
    // RegReadBinary returning false means no new major was stored under kFoundNewMajorSetting.
    EXPECT_FALSE(RegReadBinary(kFoundNewMajorSetting, stored, sizeof stored));

    // OK without "do not show again": the page opens, nothing is stored.
    host_.choice = {true, true, false, false};
    CheckForUpdate(host_, Version());
    // This address is the AboutUpdate entry of the list's section for major 4.
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{"https://about.example/4"});
    EXPECT_FALSE(RegReadBinary(kFoundNewMajorSetting, stored, sizeof stored));
    EXPECT_EQ(host_.notices, (std::vector<int>{4, 4}));
}

TEST_F(ScriptedUpdateTest, ThePagesOpenOnlyWebAddressesFromTheList)
{
    const struct {
        std::string home;
        bool opened;
    } cases[] = {
        {"https://home.example/", true}, {"HTTP://home.example/x", true},   {"", false},
        {"file:///etc/passwd", false},   {"smb://server/setup.bin", false}, {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        SetList("[Sorvimax.3]\nHome=" + c.home + "\nSupportPage=" + c.home + "\n");
        // The shell reports success, so the count of opened addresses depends only on what the
        // commands ask for.
        services_.shell->SetResult(true);
        const std::size_t before = services_.shell->Opened().size();
        EXPECT_EQ(OpenHomePage(host_, Version()), c.opened) << c.home;
        EXPECT_EQ(OpenSupportPage(host_, Version()), c.opened) << c.home;
        EXPECT_EQ(services_.shell->Opened().size(), before + (c.opened ? 2 : 0)) << c.home;
    }
    // Without the list neither opens anything.
    http_ = test::ScriptedHttpClient();
    EXPECT_FALSE(OpenHomePage(host_, Version()));
    EXPECT_FALSE(OpenSupportPage(host_, Version()));

    // No server setting has been written yet in this test, and kBase is opened.
    EXPECT_EQ(OpenMakerSite(), 1);
    EXPECT_EQ(services_.shell->Opened().back(), kBase);
    RegWriteString(kServerSetting, "https://mirror.example/sorvi");
    // A slash is appended to the server setting.
    EXPECT_EQ(GetHomePageUrl(), "https://mirror.example/sorvi/");
}

} // namespace
} // namespace sorvi::update
