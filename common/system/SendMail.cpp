/*
 * Builds an xdg-email command line from a mail record and starts it watched: text fields are
 * converted to UTF-8, attachments are passed as native paths, and the recipient comes last as the
 * positional argument.
 */
#include "common/system/SendMail.h"

#include "common/text/Sjis.h"
#include "platform/Services.h"

void TagMailData::Clear()
{
    ToName.clear();
    ToAddress.clear();
    CcName.clear();
    CcAddress.clear();
    BccName.clear();
    BccAddress.clear();
    FromName.clear();
    FromAddress.clear();
    Subject.clear();
    Body.clear();
    Files.clear();
}

namespace Sendto {

std::vector<std::string> MailArguments(const TagMailData& mail)
{
    using sorvi::sjis::ToDisplayUtf8;
    // --utf8 comes first so that xdg-email takes the converted text arguments as UTF-8.
    std::vector<std::string> arguments{"--utf8"};
    if (!mail.CcAddress.empty())
        arguments.insert(arguments.end(), {"--cc", ToDisplayUtf8(mail.CcAddress)});
    if (!mail.BccAddress.empty())
        arguments.insert(arguments.end(), {"--bcc", ToDisplayUtf8(mail.BccAddress)});
    // Subject and body are always passed, even when they are empty.
    arguments.insert(arguments.end(), {"--subject", ToDisplayUtf8(mail.Subject)});
    arguments.insert(arguments.end(), {"--body", ToDisplayUtf8(mail.Body)});
    // At most kMaxAttachments files are passed; any further ones are dropped without notice.
    for (std::size_t i = 0; i < mail.Files.size() && i < kMaxAttachments; ++i)
        arguments.insert(arguments.end(), {"--attach", mail.Files[i].native()});
    // Without an address the mail program asks for one; an empty one could
    // make it refuse the mail.
    if (!mail.ToAddress.empty())
        arguments.push_back(ToDisplayUtf8(mail.ToAddress));
    return arguments;
}

bool _SendMail(TagMailData*& mail)
{
    if (mail == nullptr)
        return false;
    return sorvi::platform::CurrentProcessStarter()->StartWatched("xdg-email", MailArguments(*mail));
}

} // namespace Sendto
