#include "common/system/LastError.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// The message in the C locale: plain ASCII English.
std::string EnglishText(int error)
{
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c == static_cast<locale_t>(nullptr))
        return "Error " + std::to_string(error);
    std::string text = ::strerror_l(error, c);
    ::freelocale(c);
    return text;
}

// The program's own text of an error a user meets on a save or an open;
// null for the others.
const char* OwnText(int error)
{
    switch (error) {
    case ENOSPC: return "ディスクの空き領域が不足しています."_sj;
    case EACCES:
    case EPERM: return "アクセスが拒否されました."_sj;
    case EROFS: return "読み取り専用のため書き込めません."_sj;
    case ENOENT: return "指定されたファイルまたはフォルダが見つかりません."_sj;
    case ENAMETOOLONG: return "ファイル名が長すぎます."_sj;
    case EIO: return "ディスクの読み書きでエラーが発生しました."_sj;
    // A write past the file-size limit of the process (ulimit -f).
    case EFBIG: return "ファイルサイズの上限を超えるため書き込めません."_sj;
    default: return nullptr;
    }
}

} // namespace

std::string SystemErrorText(int error)
{
    if (const char* own = OwnText(error))
        return own;
    char buffer[512];
    // The GNU strerror_r: the message in the language of LC_MESSAGES and the
    // character set of the locale, UTF-8 on every desktop we run on.
    const char* message = ::strerror_r(error, buffer, sizeof buffer);
    const sorvi::sjis::Conversion converted = sorvi::sjis::FromUtf8(message ? message : "");
    std::string text = converted.ok ? converted.text : EnglishText(error);
    const std::size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos)
        text.erase(lineEnd);
    return text;
}

char* GetLastErrorText()
{
    const int error = errno;
    char* result = TempStr(SystemErrorText(error).c_str());
    errno = error;
    return result;
}
