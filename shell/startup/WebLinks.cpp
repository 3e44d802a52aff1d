#include "shell/startup/WebLinks.h"

#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"

namespace sorvi::startup {

namespace {

void NoService(const char* caption)
{
    InfoMessage("更新サービスが設定されていないため、Webサイトに接続できません."_sj, caption);
}

} // namespace

void OpenHomePage()
{
    NoService("Sorvi HomePage");
}

void CheckForUpdate()
{
    InfoMessage("更新サービスが設定されていないため、最新版を確認できません."_sj, "最新版のチェック"_sj);
}

void OpenMakerSite()
{
    NoService("Sorvi HomePage");
}

} // namespace sorvi::startup
