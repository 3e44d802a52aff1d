// Any bytes as the update list fetched from the server, read as the update
// command reads it: the offer for a running 3.52, and the names its file
// addresses would be saved under. No crash; a name is always a plain name.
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
    CheckName(offer.file);
    if (offer.kind == sorvi::update::UpdateOffer::Kind::NewMajor) {
        const std::string section = "Sorvimax." + std::to_string(offer.major);
        CheckName(GetIniValue(list, section, "CurrentFile"));
        (void)GetIniValue(list, section, "AboutUpdate");
    }
    CheckName(std::string(body.substr(0, 512)));
    return 0;
}
