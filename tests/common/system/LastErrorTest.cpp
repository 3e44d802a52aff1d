/*
 * Checks the error texts: the common save and open errors come in Japanese Shift-JIS, other errors
 * keep the system's text, and no text is empty, spans lines or fails to decode.
 */
#include "common/system/LastError.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

// The errors a user meets on a save or an open read in Japanese; any other
// keeps the system's text (English in the C locale the tests run in).
TEST(SystemErrorText, SavesAndOpensFailInJapaneseAndOtherErrorsInTheSystemsText)
{
    struct Case {
        int error;
        std::string text;
    };
    const Case cases[] = {
        {ENOSPC, "ディスクの空き領域が不足しています."_sj},
        {EACCES, "アクセスが拒否されました."_sj},
        {EPERM, "アクセスが拒否されました."_sj},
        {EROFS, "読み取り専用のため書き込めません."_sj},
        {ENOENT, "指定されたファイルまたはフォルダが見つかりません."_sj},
        {ENAMETOOLONG, "ファイル名が長すぎます."_sj},
        {EIO, "ディスクの読み書きでエラーが発生しました."_sj},
        {EFBIG, "ファイルサイズの上限を超えるため書き込めません."_sj},
        {EBADF, "Bad file descriptor"},
        {EXDEV, "Invalid cross-device link"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemErrorText(c.error), c.text) << c.error;
}

TEST(GetLastErrorText, GivesTheTextOfErrnoOnOneLineAndKeepsErrno)
{
    errno = ENOSPC;
    const std::string text = GetLastErrorText();
    // Fetching the text must not change errno.
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(text, "ディスクの空き領域が不足しています."_sj);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(GetLastErrorText, EveryMessageIsValidCp932)
{
    // Every errno value from 1 to 133 is tried.
    for (int error = 1; error < 134; ++error) {
        errno = error;
        const std::string text = GetLastErrorText();
        EXPECT_FALSE(text.empty()) << error;
        // The text has to convert to UTF-8 without error, which means it is valid CP932.
        EXPECT_TRUE(sorvi::sjis::ToUtf8(text).ok) << error;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << error;
    }
}
