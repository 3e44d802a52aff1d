#include "common/system/LastError.h"

#include "common/text/Sjis.h"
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

} // namespace

char* GetLastErrorText()
{
    const int error = errno;
    char buffer[512];
    // The GNU strerror_r: the message in the language of LC_MESSAGES and the
    // character set of the locale, UTF-8 on every desktop we run on.
    const char* message = ::strerror_r(error, buffer, sizeof buffer);
    std::string text;
    const sorvi::sjis::Conversion converted = sorvi::sjis::FromUtf8(message ? message : "");
    text = converted.ok ? converted.text : EnglishText(error);
    const std::size_t lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos)
        text.erase(lineEnd);
    char* result = TempStr(text.c_str());
    errno = error;
    return result;
}
