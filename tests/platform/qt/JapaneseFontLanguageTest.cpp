// The font configuration chooses fonts for Japanese text once the program
// asked for it, whatever the locale; a language the user set stays. The
// choices are asked of the font configuration's own matcher in a process
// of its own, which inherits this one's environment as it is after the
// call, as the program's font configuration reads it.
#include "platform/qt/JapaneseFontLanguage.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The languages the font the configuration gives for "sans-serif" covers.
std::string SansSerifLanguages()
{
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{lang}"), QStringLiteral("sans-serif")});
    if (!match.waitForFinished(-1) || match.exitCode() != 0)
        return "(fc-match failed)";
    return match.readAllStandardOutput().toStdString();
}

bool CoversJapanese(const std::string& languages)
{
    return ("|" + languages + "|").find("|ja|") != std::string::npos;
}

class JapaneseFontLanguage : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("fc-match")).isEmpty())
            GTEST_SKIP() << "fc-match is not installed";
        ::unsetenv("FC_LANG");
        // A locale without a language, as a machine set up in English or
        // none at all has.
        ::setenv("LC_ALL", "C.UTF-8", 1);
    }
};

TEST_F(JapaneseFontLanguage, TheWindowsFontIsAJapaneseOneInAnyLocale)
{
    sorvi::platform::qt::UseJapaneseFontLanguage();
    EXPECT_STREQ(std::getenv("FC_LANG"), "ja");
    EXPECT_TRUE(CoversJapanese(SansSerifLanguages()));
}

TEST_F(JapaneseFontLanguage, ALanguageTheUserSetStays)
{
    ::setenv("FC_LANG", "en", 1);
    sorvi::platform::qt::UseJapaneseFontLanguage();
    EXPECT_STREQ(std::getenv("FC_LANG"), "en");
}

} // namespace
