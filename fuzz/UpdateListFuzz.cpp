// Any bytes as the update list fetched from the server, read as the update
// command reads it: the offer for a running 3.52, the names its file
// addresses would be saved under, and the signed message of what it offers
// checked against the built-in key. No crash; a name is always a plain name,
// and the message keeps version, name and content apart.
#include "shell/startup/Update.h"
#include "common/text/IniLookup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void CheckName(const std::string& address)
{
    const auto name = sorvi::update::UpdateFileName(address);
    if (!name)
        return;
    if (name->empty() || name->front() == '.' || name->find("..") != std::string::npos ||
        name->find('/') != std::string::npos || address.find("..") != std::string::npos)
        __builtin_trap();
}

// The message of version, name and content has the three lengths in it, so
// moving a byte from one field to the next gives another message; a
// signature taken from the input never verifies under the built-in key.
void CheckSignedMessage(const std::string& version, const std::string& address, std::string_view content)
{
    const std::string name = sorvi::update::UpdateFileName(address).value_or("setup.bin");
    const std::string message = sorvi::update::SignedMessage(version, name, content);
    if (message.size() !=
        sorvi::update::kSignedMessageDomain.size() + 24 + version.size() + name.size() + content.size())
        __builtin_trap();
    if (!version.empty() &&
        message == sorvi::update::SignedMessage(version.substr(1), version.substr(0, 1) + name, content))
        __builtin_trap();
    const std::string_view signature = content.substr(0, sorvi::update::kSignatureSize);
    if (sorvi::update::VerifySignature(message, signature, sorvi::update::BuiltInPublisherKey()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr sorvi::version::VersionEntry kBlock[] = {
        {"FileVersion", "3.52.0.0"}, {"InternalName", "Sorvimax"}, {"ProductVersion", "3.52"}};
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const TStringList list = sorvi::update::ReadUpdateList(body);
    const TExeFileVersion version(kBlock);
    const sorvi::update::UpdateOffer offer = sorvi::update::FindUpdate(list, version);
    if (offer.kind == sorvi::update::UpdateOffer::Kind::NewMajor && offer.major <= 3)
        __builtin_trap();
    if (offer.version.size() > size || offer.file.size() > size)
        __builtin_trap();
    // "Unknown" only for a list without a current version of the running one.
    if ((offer.kind == sorvi::update::UpdateOffer::Kind::Unknown) !=
        (offer.kind != sorvi::update::UpdateOffer::Kind::NewMajor &&
         GetIniValue(list, "Sorvimax.3", "CurrentVersion").empty()))
        __builtin_trap();
    CheckName(offer.file);
    CheckSignedMessage(offer.version, offer.file, body);
    if (offer.kind == sorvi::update::UpdateOffer::Kind::NewMajor) {
        const std::string section = "Sorvimax." + std::to_string(offer.major);
        CheckName(GetIniValue(list, section, "CurrentFile"));
        (void)GetIniValue(list, section, "AboutUpdate");
    }
    CheckName(std::string(body.substr(0, 512)));
    return 0;
}
