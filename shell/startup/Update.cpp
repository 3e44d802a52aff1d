/*
 * Checks the publisher's update list, then downloads, verifies and hands over a new program file.
 * CheckForUpdate fetches the list through THostAccess, and FindUpdate picks a new version or a new
 * major version from it. DownloadUpdate fetches the file and its signature, checks the signature
 * over SignedMessage with PublisherKey, saves the file with SaveDownload and records its path in
 * the settings. NewMajorNotice keeps in the settings the major version the user chose not to hear
 * about again.
 */
#include "shell/startup/Update.h"

#include "shell/startup/Maintenance.h"
#include "shell/startup/signature/SignatureModule.h"
#include "common/io/AtomicFile.h"
#include "common/messages/MessageBox.h"
#include "common/settings/Registry.h"
#include "common/system/BusyCursor.h"
#include "common/system/ShellOpen.h"
#include "common/text/CaseFold.h"
#include "common/text/IniLookup.h"
#include "common/text/NumberParse.h"
#include "common/text/SjisLiteral.h"
#include "platform/LoadableModule.h"
#include "platform/Services.h"
#include "platform/Shell.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

namespace sorvi::update {

namespace {

// The publisher's public key built into the program. Its secret half is
// kept by the publisher only.
constexpr std::string_view kBuiltInKey = "267310cc84124d24d33cd1971c04e7f4568d606d1a99bc4b33fe64c9b835ad89";

// The messages of the aborted download, of a check that finds nothing new, and of a list that
// could not be read.
constexpr const char* kAborted = "処理は中止されました."_sj;
constexpr const char* kNoUpdates = "更新されたファイルはありません."_sj;
constexpr const char* kListUnreadable = "更新情報を読み込めませんでした."_sj;

// The names of the program's own files, which an update never replaces.
constexpr const char* kOwnFiles[] = {"sorvimax", "qzlayout", "Sorvimax.ini", "_qzsys01.dat", "Sorvimax.bmp"};

// The section of the running major version: "<InternalName>.<major>".
std::string VersionSection(const TExeFileVersion& version)
{
    return version.GetVersionName();
}

// Opens an address taken from the list: http and https only.
bool OpenListedAddress(const std::string& address)
{
    // IsWebAddress is tested first, so an address that fails it is never passed to the shell.
    return platform::IsWebAddress(address) && OpenWithShell(address.c_str());
}

// Opens the page that key of the running major version's section names.
bool OpenListedPage(UpdateHost& host, const TExeFileVersion& version, std::string_view key)
{
    TSetCursor hourglass;
    THostAccess access("Sorvi HomePage", host.Http());
    // False when the list cannot be fetched, or when the key's value is not a web address or
    // cannot be opened.
    return access.Fetch() && OpenListedAddress(access.Lookup(VersionSection(version), key));
}

// Writes the field's length as 8 bytes, least significant first, then its bytes, so "ab" becomes
// 02 00 00 00 00 00 00 00 'a' 'b'. The prefix keeps field boundaries apart: version "1" with name
// "23" gives a different message from version "12" with name "3".
void AppendField(std::string& message, std::string_view field)
{
    std::uint64_t size = field.size();
    for (int i = 0; i < 8; ++i, size >>= 8)
        message += static_cast<char>(size & 0xff);
    message += field;
}

// Saves content as name in a new folder of its own inside downloads, so
// that no file is ever replaced; the file's path, none when it could not be
// saved (nothing is left then).
std::optional<std::filesystem::path> SaveDownload(const std::filesystem::path& downloads, const std::string& name,
                                                  std::string_view content)
{
    // If create_directories fails, ec is set and mkdtemp is skipped.
    std::error_code ec;
    std::filesystem::create_directories(downloads, ec);
    // mkdtemp replaces the trailing XXXXXX in place with a unique name and creates that folder, so
    // each download gets a fresh folder.
    std::string folder = (downloads / "XXXXXX").native();
    if (ec || ::mkdtemp(folder.data()) == nullptr)
        return std::nullopt;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (io::WriteFileAtomically(path, content))
        return path;
    // remove deletes the folder only if it is empty; the error code keeps a failure from throwing.
    std::filesystem::remove(folder, ec);
    return std::nullopt;
}

// Stores the major version as 4 bytes, least significant first, so 5 becomes 05 00 00 00.
// ReadMajor reassembles them in the same order.
void WriteMajor(int major)
{
    unsigned char bytes[4];
    const auto value = static_cast<std::uint32_t>(major);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    RegWriteBinary(kFoundNewMajorSetting, bytes, sizeof bytes);
}

int ReadMajor()
{
    // The bytes start at zero, so any byte the read does not fill counts as zero.
    unsigned char bytes[4] = {};
    RegReadBinary(kFoundNewMajorSetting, bytes, sizeof bytes);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int>(value);
}

} // namespace

std::string GetHomePageUrl()
{
    // An empty setting falls back to kDefaultServer. A slash is then appended if missing, so
    // "host/dir" becomes "host/dir/" and kListName joins it as a path segment.
    std::string server = RegReadString(kServerSetting);
    if (server.empty())
        server = kDefaultServer;
    if (server.back() != '/')
        server += '/';
    return server;
}

// Needs exactly two hex digits per key byte, high digit first, so "a0" gives 160. A wrong length
// or any non-hex character gives no key.
std::optional<PublicKey> ParsePublicKey(std::string_view hex)
{
    if (hex.size() != 2 * kPublicKeySize)
        return std::nullopt;
    PublicKey key{};
    for (std::size_t i = 0; i < kPublicKeySize; ++i) {
        const int high = text::HexDigitValue(hex[2 * i]);
        const int low = text::HexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

PublicKey BuiltInPublisherKey()
{
    return *ParsePublicKey(kBuiltInKey);
}

PublicKey PublisherKey()
{
    // A missing, mis-sized or non-hex setting falls back to the built-in key.
    return ParsePublicKey(RegReadString(kPublicKeySetting)).value_or(BuiltInPublisherKey());
}

// The module is a function-local static: it is constructed on the first call and shared by every
// later call.
bool VerifySignature(std::string_view message, std::string_view signature, const PublicKey& key)
{
    // Opened at the first check.
    static platform::LoadableModule module(kSignatureModuleFile);
    return VerifySignature(module, message, signature, key);
}

bool VerifySignature(platform::LoadableModule& module, std::string_view message, std::string_view signature,
                     const PublicKey& key)
{
    // A signature of the wrong size is refused before the module is touched.
    if (signature.size() != kSignatureSize)
        return false;
    auto* verify = platform::ModuleFunction<VerifySignatureFunction>(module, kVerifySignatureSymbol);
    // Without the verify function, the module's error goes to stderr, an error box is shown, and
    // the result is false, so nothing is saved.
    if (verify == nullptr) {
        std::fprintf(stderr, "%s\n", module.Error().c_str());
        const std::string text = std::string("署名確認機能のモジュール ("_sj) + module.FileName() +
                                 ") を読み込めませんでした.\nプログラムを入れ直してください."_sj;
        MsgError(text.c_str());
        return false;
    }
    // Only a return of exactly 1 counts as verified.
    return verify(reinterpret_cast<const unsigned char*>(signature.data()),
                  reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.data()) == 1;
}

std::string SignedMessage(std::string_view version, std::string_view name, std::string_view content)
{
    std::string message;
    // The 24 reserved bytes are the three 8-byte length prefixes written by AppendField.
    message.reserve(kSignedMessageDomain.size() + 24 + version.size() + name.size() + content.size());
    message += kSignedMessageDomain;
    AppendField(message, version);
    AppendField(message, name);
    AppendField(message, content);
    return message;
}

std::filesystem::path DownloadFolder(const std::filesystem::path& dataFolder)
{
    return dataFolder / "update";
}

TStringList ReadUpdateList(std::string_view body)
{
    TStringList list;
    list.SetText(body);
    return list;
}

std::optional<std::string> UpdateFileName(std::string_view address)
{
    const std::size_t slash = address.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
    // The ".." test runs over the whole address, not only the name.
    if (name.empty() || name.front() == '.' || address.find("..") != std::string_view::npos)
        return std::nullopt;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain)
            return std::nullopt;
    }
    // The program's own file names are refused in any letter case, so "SORVIMAX.INI" is refused
    // too.
    for (const char* own : kOwnFiles)
        if (text::EqualNoCase(name, own))
            return std::nullopt;
    return std::string(name);
}

UpdateOffer FindUpdate(const TStringList& list, const TExeFileVersion& version)
{
    UpdateOffer offer;
    const std::string section = VersionSection(version);
    const std::string product = version.GetValue("ProductVersion");
    const std::string current = GetIniValue(list, section, "CurrentVersion");
    // The uppercased version texts are compared as strings, character by character, not as
    // numbers.
    if (text::UpperSjis(current) > text::UpperSjis(product)) {
        offer.kind = UpdateOffer::Kind::NewVersion;
        offer.version = current;
        offer.file = GetIniValue(list, section, "CurrentFile");
        return offer;
    }
    // The major version comes from the unversioned section named by InternalName alone.
    const int major = text::ParseLeadingInt(GetIniValue(list, version.GetValue("InternalName"), "CurrentMajorVersion"));
    // Example: product "3.2.1", an empty CurrentVersion and CurrentMajorVersion "4" give NewMajor
    // with major 4. An empty CurrentVersion gives Unknown only when no newer major is listed.
    if (text::ParseLeadingInt(product) < major) {
        offer.kind = UpdateOffer::Kind::NewMajor;
        offer.major = major;
    } else if (current.empty()) {
        offer.kind = UpdateOffer::Kind::Unknown;
    }
    return offer;
}

THostAccess::THostAccess(std::string caption, platform::HttpClient& http) : caption_(std::move(caption)), http_(http)
{
}

bool THostAccess::Fetch()
{
    // The list is cleared first, so after a failed fetch, lookups and FindUpdate see no entries.
    list_.Clear();
    platform::HttpResult result = http_.Get(GetHomePageUrl() + kListName, kMaxListSize);
    if (!result.ok)
        return false;
    list_ = ReadUpdateList(result.body);
    return true;
}

std::string THostAccess::Lookup(std::string_view section, std::string_view key) const
{
    return GetIniValue(list_, section, key);
}

bool NewMajorNotice::ShouldShow(int major)
{
    // Remembers the major version for Closed, so ShouldShow must come first. After the user
    // declines 4, a notice for 4 is not shown again, but one for 5 is.
    major_ = major;
    return ReadMajor() < major;
}

void NewMajorNotice::Closed(const NewMajorChoice& choice) const
{
    // The choice is stored only when the user confirmed and also asked not to be shown the notice
    // again.
    if (choice.ok && choice.dontShowAgain)
        WriteMajor(major_);
}

// Whole megabytes, rounded down: 5,500,000 of 20,000,000 bytes gives "5/19". An unknown length of
// zero shows only the received count.
std::string ProgressLabel(std::uint64_t received, std::uint64_t length)
{
    constexpr std::uint64_t kMegabyte = 1048576;
    std::string counts = std::to_string(received / kMegabyte);
    if (length != 0)
        counts += "/" + std::to_string(length / kMegabyte);
    return std::string("ダウンロード中...("_sj) + counts + ")MB";
}

std::string ProgressCaption(std::uint64_t received, std::uint64_t length)
{
    if (length == 0)
        return std::string("ダウンロード  "_sj) + std::to_string(received) + " bytes";
    // Tenths of a percent, rounded, without the locale of printf.
    const std::uint64_t tenths = (received * 1000 + length / 2) / length;
    return std::string("ダウンロード  "_sj) + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

bool DownloadUpdate(UpdateHost& host, const std::string& address, const std::string& version,
                    const std::string& caption)
{
    // No download starts while documents are open; the user is told to close them first.
    if (host.DocumentCount() > 0) {
        startup::ShowCloseEstimatesNotice(caption.c_str());
        return false;
    }
    TSetCursor hourglass;
    const auto aborted = [&] {
        MsgInfo(kAborted, caption.c_str());
        return false;
    };
    // The name, the web address and the offered version are checked before anything is fetched. An
    // empty version is refused here.
    const std::optional<std::string> name = UpdateFileName(address);
    if (!name || !platform::IsWebAddress(address) || version.empty())
        return aborted();

    std::unique_ptr<DownloadProgress> progress = host.OpenProgress();
    // The length comes from the HEAD request; a reply without a Content-Length counts as zero and
    // is refused below.
    const platform::HttpResult head = host.Http().Head(address);
    const std::uint64_t length = head.ok ? head.contentLength.value_or(0) : 0;
    progress->Start(length);
    if (!head.ok || length == 0 || length > kMaxUpdateSize)
        return aborted();
    const platform::HttpResult file =
        host.Http().Get(address, static_cast<std::size_t>(length), [&](std::uint64_t received) {
            progress->Show(received, length);
            return !progress->Cancelled();
        });
    // A body of any other size than announced is refused, which also covers a cut-short transfer.
    if (!file.ok || file.cancelled || progress->Cancelled() || file.body.size() != length)
        return aborted();
    // Once the whole body is in, the remaining steps can no longer be cancelled.
    progress->DisableCancel();

    // The signature must cover the version the user was offered and the
    // name the file is saved under as well as the content. The signed
    // message (SignedMessage) is kSignedMessageDomain followed by version,
    // name and content, each after its length as 8 bytes, least significant
    // first. A file signed for another version or name is refused, and only
    // a verified file is saved.
    const platform::HttpResult signature = host.Http().Get(address + ".sig", kSignatureSize);
    // The path stays empty when the signature cannot be fetched, fails verification or the file
    // cannot be saved.
    std::optional<std::filesystem::path> path;
    if (signature.ok && VerifySignature(SignedMessage(version, *name, file.body), signature.body, PublisherKey()))
        path = SaveDownload(DownloadFolder(host.ProgramFolder()), *name, file.body);
    if (!path) {
        // Clearing the setting means no earlier download's path stays recorded after a failure.
        RegWriteString(kUpdateFileSetting, "");
        return aborted();
    }
    RegWriteString(kUpdateFileSetting, path->native());
    // The progress window is closed before the saved file is opened.
    progress.reset();
    OpenWithShell(*path);
    return true;
}

void CheckForUpdate(UpdateHost& host, const TExeFileVersion& version)
{
    THostAccess access("プログラムアップデート"_sj, host.Http());
    // FindUpdate also runs after a failed fetch; the cleared list then gives Unknown.
    const bool fetched = access.Fetch();
    const UpdateOffer offer = FindUpdate(access.List(), version);
    if (!fetched || offer.kind == UpdateOffer::Kind::Unknown) {
        // Without a list that names a current version nothing is known:
        // never "up to date".
        MsgInfo(kListUnreadable, access.Caption().c_str());
        return;
    }
    std::string download;
    std::string downloadVersion;
    bool shown = false;
    if (offer.kind == UpdateOffer::Kind::NewVersion) {
        const std::string question =
            std::string("新しいバージョン "_sj) + offer.version + " があります.\n\t更新しますか?"_sj;
        const auto answer = platform::CurrentMessageBoxes()->Show(
            {platform::MessageIcon::Information, platform::MessageButtons::YesNo, question, access.Caption()});
        if (answer == platform::MessageAnswer::Yes) {
            download = offer.file;
            downloadVersion = offer.version;
        }
        shown = true;
    } else if (offer.kind == UpdateOffer::Kind::NewMajor) {
        NewMajorNotice notice;
        if (notice.ShouldShow(offer.major)) {
            const NewMajorChoice choice = host.ShowNewMajorNotice(offer.major);
            notice.Closed(choice);
            if (choice.ok) {
                // The section of the offered major version, such as "<InternalName>.4".
                const std::string section = version.GetValue("InternalName") + "." + std::to_string(offer.major);
                if (choice.download) {
                    download = access.Lookup(section, "CurrentFile");
                    // The file is signed with the version its section names;
                    // one of another major version is not what was offered.
                    const std::string current = access.Lookup(section, "CurrentVersion");
                    // When CurrentVersion's leading number differs from the offered major,
                    // downloadVersion stays empty and DownloadUpdate refuses the file.
                    if (text::ParseLeadingInt(current) == offer.major)
                        downloadVersion = current;
                }
                if (choice.openPage)
                    OpenListedAddress(access.Lookup(section, "AboutUpdate"));
            }
        }
        shown = true;
    }
    // The download runs before the "no updates" message. That message appears only when neither a
    // new version nor a new major version was offered.
    const bool started = !download.empty() && DownloadUpdate(host, download, downloadVersion, access.Caption());
    if (!shown)
        MsgInfo(kNoUpdates, access.Caption().c_str());
    // The main window closes only after the verified file has been handed to the shell.
    if (started)
        host.CloseMainWindow();
}

bool OpenHomePage(UpdateHost& host, const TExeFileVersion& version)
{
    return OpenListedPage(host, version, "Home");
}

bool OpenSupportPage(UpdateHost& host, const TExeFileVersion& version)
{
    return OpenListedPage(host, version, "SupportPage");
}

int OpenMakerSite()
{
    // Opens the server address itself, without reading the list; the result is 1 whether or not it
    // opens.
    OpenWithShell(GetHomePageUrl().c_str());
    return 1;
}

} // namespace sorvi::update
