#pragma once
// A mail with attachments handed to the desktop's mail program, which opens
// its compose window with everything filled in; the user addresses, edits
// and sends it there. The estimate print mails its PDF files through it.
//
// The mail program is started through xdg-email with an argument vector
// (never a command interpreter) and is not waited for. Texts are CP932 and
// reach it as UTF-8; attachment paths are native and go as they are.
// xdg-email has no form for recipients' names, the sender, a read receipt
// or attachment flags: those fields are not passed.
#include <filesystem>
#include <string>
#include <vector>

class TagMailData {
public:
    TagMailData() { Clear(); }

    // Empties every text and the attachments.
    void Clear();

    std::string ToName;
    std::string ToAddress;
    std::string CcName;
    std::string CcAddress;
    std::string BccName;
    std::string BccAddress;
    std::string FromName;
    std::string FromAddress;
    std::string Subject;
    std::string Body;
    // Full paths of the attachments, in order; the first 32 are attached.
    std::vector<std::filesystem::path> Files;
};

namespace Sendto {

// The most attachments one mail takes.
inline constexpr std::size_t kMaxAttachments = 32;

// The arguments of xdg-email for the mail: "--utf8"; "--cc" and "--bcc"
// with their addresses where not empty; "--subject", "--body"; "--attach"
// for each of the first 32 files; the To address last where not empty.
std::vector<std::string> MailArguments(const TagMailData& mail);

// Starts the mail program with the mail (which stays the caller's); true
// when it was started and did not report a failure at once (it is watched
// for a moment: xdg-email ends with a failure when no mail program is set
// up). Nothing is shown here; the caller tells the user.
bool _SendMail(TagMailData*& mail);

} // namespace Sendto
