#pragma once
// The update check and download, and the web pages of the help menu.
//
// The suite's web server publishes "url_list.txt", ini-style text that names
// per program and major version the newest version, its update file and the
// addresses of the home and support pages. The update command compares the
// newest version with the running one, offers it, downloads the file with a
// progress window and hands it to the desktop once its signature checks.
//
// An update file comes with a detached Ed25519 signature, "<file>.sig" (64
// bytes), made with the publisher's secret key; the public key is the
// setting "UpdatePublicKey" (64 hexadecimal digits) with a built-in default.
// The signature covers the version the list offers and the name the file is
// saved under together with its content (SignedMessage), so a list can
// neither offer an older signed file as new nor rename it. A verified file
// is saved in a new folder of its own inside the program's download folder
// (DownloadFolder), so it never replaces a file; its name must be a plain
// file name. Nothing downloaded is ever run: the desktop opens it as it
// opens any file.
//
// The windows and the HTTP client are reached through UpdateHost, so the
// commands run headless in tests.
#include "platform/HttpClient.h"
#include "common/system/ExeFileVersion.h"
#include "common/text/StringList.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::platform {
class LoadableModule;
}

namespace sorvi::update {

// The settings of the update service.
inline constexpr const char* kServerSetting = "UpdateServer";
inline constexpr const char* kPublicKeySetting = "UpdatePublicKey";
inline constexpr const char* kUpdateFileSetting = "UpdateFile";
inline constexpr const char* kFoundNewMajorSetting = "FoundNewMajorMsg";
// The server address used while "UpdateServer" is empty.
inline constexpr const char* kDefaultServer = "https://www.sorvimax.example/";
inline constexpr const char* kListName = "url_list.txt";

// Larger lists and update files are refused.
inline constexpr std::size_t kMaxListSize = 1u << 20;
inline constexpr std::uint64_t kMaxUpdateSize = 512ull << 20;
inline constexpr std::size_t kPublicKeySize = 32;
inline constexpr std::size_t kSignatureSize = 64;

using PublicKey = std::array<unsigned char, kPublicKeySize>;

// The base address of the suite's web site, ending with '/': the setting
// "UpdateServer", or kDefaultServer.
std::string GetHomePageUrl();

// The publisher's key: the setting "UpdatePublicKey" when it holds 64
// hexadecimal digits, else the built-in key.
PublicKey PublisherKey();
// The built-in key.
PublicKey BuiltInPublisherKey();
// 64 hexadecimal digits as a key; none for any other text.
std::optional<PublicKey> ParsePublicKey(std::string_view hex);

// True when signature (kSignatureSize bytes) is the Ed25519 signature of
// message under key, checked by the signature module beside the program.
bool VerifySignature(std::string_view message, std::string_view signature, const PublicKey& key);
// The same check in the given module. A module that cannot be opened is
// reported as one to install again, and takes no signature as good.
bool VerifySignature(platform::LoadableModule& module, std::string_view message, std::string_view signature,
                     const PublicKey& key);

// What the publisher signs for an update file: the fixed text
// kSignedMessageDomain, then the offered version text (the bytes of the
// list's value), the file name it is saved under and the file's content,
// each as its length in 8 bytes, least significant first, followed by its
// bytes. The lengths keep the fields apart: no two different triples give
// the same message.
inline constexpr std::string_view kSignedMessageDomain = "Sorvimax update file 1";
std::string SignedMessage(std::string_view version, std::string_view name, std::string_view content);

// The folder of the program's own where update files are saved, inside the
// data folder; each download gets a new folder in it.
std::filesystem::path DownloadFolder(const std::filesystem::path& dataFolder);

// The update list's lines from the fetched body.
TStringList ReadUpdateList(std::string_view body);

// The name an update file is saved under: the address's last segment after
// its last '/'. None unless it is made of letters, digits, '.', '_' and '-'
// only and does not begin with '.', the address holds no "..", and the name
// is none of the program's
// own files (the programs, "Sorvimax.ini", "_qzsys01.dat", "Sorvimax.bmp",
// letter case aside).
std::optional<std::string> UpdateFileName(std::string_view address);

// What the list offers the running program.
struct UpdateOffer {
    // None: the program is up to date. Unknown: the list names neither a
    // version of the running major version nor a newer major version, so
    // it does not tell.
    enum class Kind { None, NewVersion, NewMajor, Unknown };
    Kind kind = Kind::None;
    std::string version; // NewVersion: the newest version text
    std::string file;    // NewVersion: the address of its update file
    int major = 0;       // NewMajor: the new major version
};
// A newer version of the running major version when the list's
// "CurrentVersion" (upper-cased) is greater than "ProductVersion" as bytes;
// else a new major version when the leading number of "ProductVersion" is
// below "CurrentMajorVersion"; else None when the list has a
// "CurrentVersion" of the running major version, Unknown when not.
UpdateOffer FindUpdate(const TStringList& list, const TExeFileVersion& version);

// The access to the server for one command.
class THostAccess {
public:
    THostAccess(std::string caption, platform::HttpClient& http);
    // Fetches the list; on any failure the list is empty and false.
    bool Fetch();
    // The value of key in [section]; empty when absent.
    std::string Lookup(std::string_view section, std::string_view key) const;
    const std::string& Caption() const { return caption_; }
    const TStringList& List() const { return list_; }

private:
    std::string caption_;
    platform::HttpClient& http_;
    TStringList list_;
};

// The choices of the new-major notice.
struct NewMajorChoice {
    bool ok = false;            // closed with OK
    bool openPage = true;       // 「説明のページを開く」
    bool download = true;       // 「ダウンロードする」
    bool dontShowAgain = false; // 「次回からこのウィンドウを開かない」
};

// The logic of the new-major notice: whether it is shown for a major
// version ("FoundNewMajorMsg" below it), and the close that stores the
// major version when OK closed it with "do not show again" checked.
class NewMajorNotice {
public:
    bool ShouldShow(int major);
    void Closed(const NewMajorChoice& choice) const;
    int Major() const { return major_; }

private:
    int major_ = 0;
};

// The progress window of a download.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    // The announced length (0: none) is the bar's maximum.
    virtual void Start(std::uint64_t length) = 0;
    // Shows the bytes received; processes the pending events of the windows.
    virtual void Show(std::uint64_t received, std::uint64_t length) = 0;
    // True once the user cancelled (asked and confirmed).
    virtual bool Cancelled() = 0;
    virtual void DisableCancel() = 0;
};

// The progress texts: 「ダウンロード中...(%d/%d)MB」 and 「ダウンロード  %.1f%」;
// without an announced length the bytes received only.
std::string ProgressLabel(std::uint64_t received, std::uint64_t length);
std::string ProgressCaption(std::uint64_t received, std::uint64_t length);

// What the commands need of the program.
class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    virtual platform::HttpClient& Http() = 0;
    // The number of open document windows.
    virtual int DocumentCount() = 0;
    // Closes the main window, which ends the program.
    virtual void CloseMainWindow() = 0;
    // Shows the new-major notice modally.
    virtual NewMajorChoice ShowNewMajorNotice(int major) = 0;
    // Opens the progress window (shown without waiting); closed when the
    // object goes.
    virtual std::unique_ptr<DownloadProgress> OpenProgress() = 0;
    // The program folder (the data folder); update files are saved in its
    // DownloadFolder.
    virtual std::filesystem::path ProgramFolder() = 0;
};

// The update command; version: the running program's block. A list that
// could not be fetched or does not tell (UpdateOffer::Kind::Unknown) is
// reported as such, never as "up to date".
void CheckForUpdate(UpdateHost& host, const TExeFileVersion& version);
// Downloads the update file at address that the list offers as version;
// true when its signature of version, name and content was verified and it
// was saved and handed to the desktop.
bool DownloadUpdate(UpdateHost& host, const std::string& address, const std::string& version,
                    const std::string& caption);
// The home and support pages named in the list; true when one was opened.
bool OpenHomePage(UpdateHost& host, const TExeFileVersion& version);
bool OpenSupportPage(UpdateHost& host, const TExeFileVersion& version);
// The server's own address; 1.
int OpenMakerSite();

} // namespace sorvi::update
