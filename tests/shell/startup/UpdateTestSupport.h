#pragma once
// The update commands on a private settings store and program folder: a
// publisher key pair made by the test (its public half in
// "UpdatePublicKey"), the version block of a running "Sorvimax" 3.52, an
// update list naming a given server, and a host that records what the
// commands ask of the windows.
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "shell/startup/Update.h"
#include "common/settings/Registry.h"
#include "platform/Services.h"

#include <sodium.h>

#include <functional>
#include <string>
#include <vector>

namespace sorvi::test {

class RecordingProgress final : public update::DownloadProgress {
public:
    explicit RecordingProgress(std::vector<std::string>& log, std::function<bool()> cancelled)
        : log_(log), cancelled_(std::move(cancelled))
    {
        log_.push_back("open");
    }
    ~RecordingProgress() override { log_.push_back("close"); }
    void Start(std::uint64_t length) override { log_.push_back("start " + std::to_string(length)); }
    void Show(std::uint64_t received, std::uint64_t length) override
    {
        if (log_.back().rfind("show ", 0) != 0)
            log_.push_back("show " + std::to_string(length));
        (void)received;
    }
    bool Cancelled() override { return cancelled_ && cancelled_(); }
    void DisableCancel() override { log_.push_back("disable cancel"); }

private:
    std::vector<std::string>& log_;
    std::function<bool()> cancelled_;
};

class RecordingUpdateHost final : public update::UpdateHost {
public:
    RecordingUpdateHost(platform::HttpClient& http, std::filesystem::path programFolder)
        : http_(http), programFolder_(std::move(programFolder))
    {
    }
    platform::HttpClient& Http() override { return http_; }
    int DocumentCount() override { return documents; }
    void CloseMainWindow() override { ++closed; }
    update::NewMajorChoice ShowNewMajorNotice(int major) override
    {
        notices.push_back(major);
        return choice;
    }
    std::unique_ptr<update::DownloadProgress> OpenProgress() override
    {
        return std::make_unique<RecordingProgress>(progress, cancelled);
    }
    std::filesystem::path ProgramFolder() override { return programFolder_; }

    int documents = 0;
    int closed = 0;
    std::vector<int> notices;
    update::NewMajorChoice choice;
    std::vector<std::string> progress;
    std::function<bool()> cancelled;

private:
    platform::HttpClient& http_;
    std::filesystem::path programFolder_;
};

class UpdateTest : public SettingsTestEnvironment {
public:
    UpdateTest()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey_, secretKey_);
        std::string hex;
        for (const unsigned char byte : publicKey_) {
            constexpr const char* kDigits = "0123456789abcdef";
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
        RegWriteString(update::kPublicKeySetting, hex);
    }

    // The detached signature of message with the test's secret key.
    std::string Sign(std::string_view message) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             secretKey_);
        return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
    }
    // The publisher's signature of an update file: content offered as
    // version and saved as name.
    std::string Sign(std::string_view version, std::string_view name, std::string_view content) const
    {
        return Sign(update::SignedMessage(version, name, content));
    }

    // The version block of the running program.
    static TExeFileVersion Version()
    {
        static constexpr version::VersionEntry kBlock[] = {
            {"FileVersion", "3.52.0.0"}, {"InternalName", "Sorvimax"}, {"ProductVersion", "3.52"}};
        return TExeFileVersion(kBlock);
    }

    // An update list of the running major version 3 that offers current, and
    // major as the newest major version, whose section offers version
    // major + ".00".
    static std::string List(const std::string& base, const std::string& current, const std::string& major = "3",
                            const std::string& file = "setup.bin")
    {
        return "[Sorvimax.3]\r\nCurrentVersion=" + current + "\r\nCurrentFile=" + base + file +
               "\r\nHome=https://home.example/\r\nSupportPage=https://support.example/\r\n"
               "[Sorvimax]\r\nCurrentMajorVersion=" +
               major + "\r\n[Sorvimax." + major + "]\r\nCurrentVersion=" + major + ".00\r\nCurrentFile=" + base +
               "major" + major + ".bin\r\nAboutUpdate=https://about.example/" + major + "\r\n";
    }

protected:
    platform::ScopedRecordingServices services_;
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES] = {};
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES] = {};
};

} // namespace sorvi::test
