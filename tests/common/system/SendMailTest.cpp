// The mail handed to the desktop's mail program: the arguments xdg-email
// gets, and a real start of a stand-in xdg-email that writes them down.
#include "common/system/SendMail.h"

#include "tests/support/TempFolder.h"
#include "common/text/SjisLiteral.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

using sorvi::platform::RecordingProcessStarter;
using sorvi::platform::ScopedRecordingServices;
using Args = std::vector<std::string>;

// This copies the UTF-8 bytes of a u8 literal into a std::string, to compare with arguments that
// are sent as UTF-8 even though the mail fields hold Shift-JIS.
std::string Utf8Text(std::u8string_view text)
{
    return std::string(text.begin(), text.end());
}

TEST(SendMailTest, TheMailProgramGetsTheSubjectBodyAndFirstThirtyTwoFiles)
{
    ScopedRecordingServices services;
    // _SendMail takes a pointer, and the test deletes the mail itself afterwards.
    auto* mail = new TagMailData;
    mail->Subject = "本社ビル お見積書"_sj;
    mail->Body = "山田商事 御中"_sj;
    mail->FromName = "Sender";
    mail->FromAddress = "me@example.com";
    mail->ToName = "Someone";
    // Of these 40 attachments, only the first 32 are passed on.
    for (int i = 0; i < 40; ++i)
        mail->Files.push_back("/tmp/pdf/" + std::to_string(i) + ".pdf");
    EXPECT_TRUE(Sendto::_SendMail(mail));
    ASSERT_NE(mail, nullptr) << "the mail stays the caller's";

    const auto starts = services.starter->Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "xdg-email");
    // --utf8 comes first, and the sender and the recipient's name never appear among the
    // arguments.
    Args expected = {"--utf8", "--subject", Utf8Text(u8"本社ビル お見積書"), "--body", Utf8Text(u8"山田商事 御中")};
    for (int i = 0; i < 32; ++i)
        expected.insert(expected.end(), {"--attach", "/tmp/pdf/" + std::to_string(i) + ".pdf"});
    EXPECT_EQ(starts[0].arguments, expected) << "no To address without one, no sender, names or flags";
    delete mail;
}

TEST(SendMailTest, CopiesAndTheRecipientOnlyWithAnAddress)
{
    const struct {
        const char* what;
        // Each case fills a default mail and gives the arguments expected for it.
        void (*fill)(TagMailData&);
        Args expected;
    } cases[] = {
        {"empty", [](TagMailData&) {}, {"--utf8", "--subject", "", "--body", ""}},
        {"cc name only", [](TagMailData& m) { m.CcName = "Cc"; }, {"--utf8", "--subject", "", "--body", ""}},
        {"all addresses",
         [](TagMailData& m) {
             m.ToAddress = "to@example.com";
             m.CcAddress = "cc@example.com";
             m.BccAddress = "bcc@example.com";
         },
         {"--utf8", "--cc", "cc@example.com", "--bcc", "bcc@example.com", "--subject", "", "--body", "",
          "to@example.com"}},
    };
    for (const auto& c : cases) {
        TagMailData mail;
        c.fill(mail);
        EXPECT_EQ(Sendto::MailArguments(mail), c.expected) << c.what;
        // After Clear, the mail gives the same arguments as an empty one.
        mail.Clear();
        EXPECT_EQ(Sendto::MailArguments(mail), cases[0].expected) << c.what;
    }
}

TEST(SendMailTest, AFailedStartIsFalseAndSaysNothing)
{
    ScopedRecordingServices services;
    // The recording starter now reports a failed start.
    services.starter->SetResult(false);
    auto* mail = new TagMailData;
    EXPECT_FALSE(Sendto::_SendMail(mail));
    EXPECT_TRUE(services.boxes->Shown().empty());
    delete mail;
    TagMailData* none = nullptr;
    // A null mail also gives false.
    EXPECT_FALSE(Sendto::_SendMail(none));
}

// The desktop's start with a stand-in xdg-email first on PATH.
class SendMailStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The real detached starter is used, so an actual program is started.
        sorvi::platform::InstallProcessStarter(std::make_shared<sorvi::platform::DetachedProcessStarter>());
    }
    // The starter is reset so that later tests do not start real programs.
    void TearDown() override { sorvi::platform::InstallProcessStarter(nullptr); }

    sorvi::test::TempFolder folder{"send-mail"};
};

TEST_F(SendMailStartTest, EachTextReachesTheMailProgramAsOneArgumentWhateverItHolds)
{
    const auto out = folder / "arguments.txt";
    const auto script = folder / "xdg-email";
    // Writes each argument followed by a NUL byte, then renames the file
    // into place, so that the test sees it whole.
    sorvi::test::WriteWholeFile(script, "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done >\"" + out.native() +
                                            ".part\"\nmv \"" + out.native() + ".part\" \"" + out.native() + "\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    sorvi::test::ScopedEnv path{"PATH", (folder.Path().native() + ":/usr/bin:/bin").c_str()};

    auto* mail = new TagMailData;
    // The subject holds quotes, a command substitution, backticks and a newline, and each must
    // arrive as plain text inside one argument.
    mail->Subject = "\"quoted\"; $(touch gotcha) `x`\nnext line";
    mail->Files.push_back(folder / "a b.pdf");
    ASSERT_TRUE(Sendto::_SendMail(mail));
    delete mail;

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The program runs detached, so the test polls for up to 20 seconds for the file the script
    // renames into place.
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string written = sorvi::test::ReadWholeFile(out);
    // The literal pieces are 17 bytes ("--utf8", "--subject" and 2 NULs) and 18 bytes (a NUL,
    // "--body", 2 NULs for the empty body, "--attach" and a NUL).
    const std::string expected = std::string("--utf8\0--subject\0", 17) + "\"quoted\"; $(touch gotcha) `x`\nnext line" +
                                 std::string("\0--body\0\0--attach\0", 18) + (folder / "a b.pdf").native() +
                                 std::string("\0", 1);
    EXPECT_EQ(written, expected);
    // No file was created, so no shell ran the command substitution in the subject.
    EXPECT_FALSE(std::filesystem::exists("gotcha"));
    // The mail program was handed over, not left a child of this process
    // to wait for.
    errno = 0;
    // With no child processes left to wait for, waitpid fails with ECHILD.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(SendMailStartTest, WithoutAMailProgramTheStartFails)
{
    // PATH now names only the temporary folder, which holds no mail program.
    sorvi::test::ScopedEnv path{"PATH", folder.Path().c_str()};
    auto* mail = new TagMailData;
    EXPECT_FALSE(Sendto::_SendMail(mail));
    delete mail;
}

} // namespace
