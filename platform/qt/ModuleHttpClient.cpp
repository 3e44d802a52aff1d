/*
 * Forwards each http or https request to a client that the network module's factory function
 * makes. Client makes that client on the first request that passes IsWebAddress; neither
 * constructor opens anything, they only bind the module. After one failed attempt, failed_ stops
 * every later request from asking the module again, and Get and Head return an empty HttpResult.
 */
#include "platform/qt/ModuleHttpClient.h"

#include "platform/LoadableModule.h"
#include "platform/Shell.h"
#include "platform/qt/network/NetworkModule.h"
#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <string>

namespace sorvi::platform::qt {
namespace {

LoadableModule& NetworkModule()
{
    // A function-local static: it is made on the first call and shared by every
    // default-constructed client.
    static LoadableModule module(kNetworkModuleFile);
    return module;
}

} // namespace

ModuleHttpClient::ModuleHttpClient() : module_(NetworkModule())
{
}

ModuleHttpClient::ModuleHttpClient(LoadableModule& module) : module_(module)
{
}

ModuleHttpClient::~ModuleHttpClient() = default;

HttpResult ModuleHttpClient::Get(const std::string& address, std::size_t maxBytes, const HttpProgress& progress)
{
    // Refused before Client runs, so an address that is not a web address never opens the module.
    if (!IsWebAddress(address))
        return {};
    HttpClient* client = Client();
    return client ? client->Get(address, maxBytes, progress) : HttpResult{};
}

HttpResult ModuleHttpClient::Head(const std::string& address)
{
    if (!IsWebAddress(address))
        return {};
    HttpClient* client = Client();
    return client ? client->Head(address) : HttpResult{};
}

HttpClient* ModuleHttpClient::Client()
{
    if (client_ || failed_)
        return client_.get();
    auto* make = ModuleFunction<NewHttpClientFunction>(module_, kNewHttpClientSymbol);
    if (make)
        client_.reset(make());
    if (!client_) {
        // Said once per client; each later request fails quietly.
        failed_ = true;
        std::fprintf(stderr, "%s\n", module_.Error().c_str());
        const std::string text = std::string("ネットワーク機能のモジュール ("_sj) + module_.FileName() +
                                 ") を読み込めませんでした.\nプログラムを入れ直してください."_sj;
        ::MsgError(text.c_str());
    }
    return client_.get();
}

} // namespace sorvi::platform::qt
