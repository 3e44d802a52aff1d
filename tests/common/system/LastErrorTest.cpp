#include "common/system/LastError.h"

#include "common/text/Sjis.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

TEST(GetLastErrorText, GivesTheMessageOfErrnoOnOneLineAndKeepsErrno)
{
    errno = ENOENT;
    const std::string text = GetLastErrorText();
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(text, "No such file or directory"); // the tests run in the C locale
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(GetLastErrorText, EveryMessageIsValidCp932)
{
    for (int error = 1; error < 134; ++error) {
        errno = error;
        const std::string text = GetLastErrorText();
        EXPECT_FALSE(text.empty()) << error;
        EXPECT_TRUE(sorvi::sjis::ToUtf8(text).ok) << error;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << error;
    }
}
