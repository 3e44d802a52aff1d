// The program's HTTP client when its network module cannot be opened, and
// the addresses it lets through. The module's client itself answers the
// update command's requests in tests/shell/qt/UpdateLoopbackTest.cpp.
#include "platform/qt/ModuleHttpClient.h"

#include "platform/LoadableModule.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

namespace {

using sorvi::platform::LoadableModule;
using sorvi::platform::qt::ModuleHttpClient;

TEST(ModuleHttpClientTest, AMissingModuleFailsEachRequestAfterOneMessage)
{
    sorvi::platform::ScopedRecordingServices services;
    LoadableModule missing("libsorvi_missing_network.so");
    ModuleHttpClient http(missing);
    // Not a web address: refused before the module is even looked for.
    for (const char* address : {"file:///etc/passwd", "ftp://example.com/", "http:", ""})
        EXPECT_FALSE(http.Get(address, 100).ok) << address;
    EXPECT_EQ(missing.Error(), "");
    EXPECT_EQ(services.boxes->Count(), 0u);

    const auto got = http.Get("http://127.0.0.1:9/url_list.txt", 100);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.status, 0);
    EXPECT_FALSE(http.Head("https://127.0.0.1:9/setup.bin").ok);
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].text,
              std::string("ネットワーク機能のモジュール (libsorvi_missing_network.so) を読み込めませんでした.\n"_sj) +
                  "プログラムを入れ直してください."_sj);
}

TEST(ModuleHttpClientTest, TheProgramsModuleRefusesWhatIsNoWebAddress)
{
    sorvi::platform::ScopedRecordingServices services;
    ModuleHttpClient http;
    for (const char* address : {"file:///etc/passwd", "ftp://example.com/", "http://"})
        EXPECT_FALSE(http.Get(address, 100).ok) << address;
    EXPECT_EQ(services.boxes->Count(), 0u);
}

} // namespace
