/*
 * Routes the help menu's web commands to the installed update host. Each command copies the shared
 * pointer under the mutex, so a host uninstalled meanwhile lives until the command returns.
 * Without a host, each command shows a message saying there is no update service.
 */
#include "shell/startup/WebLinks.h"

#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"

#include <mutex>

namespace sorvi::startup {

namespace {

std::mutex g_mutex;
std::shared_ptr<update::UpdateHost> g_host;

std::shared_ptr<update::UpdateHost> Host()
{
    const std::lock_guard lock(g_mutex);
    return g_host;
}

void NoService(const char* caption)
{
    InfoMessage("更新サービスが設定されていないため、Webサイトに接続できません."_sj, caption);
}

} // namespace

void InstallUpdateHost(std::shared_ptr<update::UpdateHost> host)
{
    const std::lock_guard lock(g_mutex);
    g_host = std::move(host);
}

void OpenHomePage()
{
    if (const auto host = Host())
        update::OpenHomePage(*host, TExeFileVersion());
    else
        NoService("Sorvi HomePage");
}

void OpenSupportPage()
{
    if (const auto host = Host())
        update::OpenSupportPage(*host, TExeFileVersion());
    else
        NoService("Sorvi HomePage");
}

void CheckForUpdate()
{
    if (const auto host = Host())
        update::CheckForUpdate(*host, TExeFileVersion());
    else
        InfoMessage("更新サービスが設定されていないため、最新版を確認できません."_sj, "最新版のチェック"_sj);
}

void OpenMakerSite()
{
    // The host is only checked for presence, since update::OpenMakerSite takes none.
    if (Host())
        update::OpenMakerSite();
    else
        NoService("Sorvi HomePage");
}

} // namespace sorvi::startup
