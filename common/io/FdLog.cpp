/*
 * Builds the lines of the FD log and writes them. TimeStamp, PathForLog and FormatLastError each
 * give one piece as CP932 text, and AppendLog adds the finished line to a file in the data folder.
 * No state is shared between calls: the log file is opened, written once and closed again for each
 * line.
 */
#include "common/io/FdLog.h"

#include "platform/UniqueFd.h"
#include "platform/DataFolder.h"
#include "common/text/Sjis.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <unistd.h>

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // tm_year counts years from 1900 and tm_mon counts months from 0, hence the +1900 and +1.
    std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

namespace {

// Text that is ASCII only is kept as it is; only text with a byte of 0x80 or more goes through the
// CP932 conversion.
bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::string UntranslatedMessage(int error)
{
    // A separate "C" locale gives the untranslated message without touching the process or thread
    // locale; if it cannot be made, only the number is given, as "error N".
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c == static_cast<locale_t>(nullptr))
        return "error " + std::to_string(error);
    // The message is copied into text before freelocale, which may invalidate the string
    // strerror_l returned.
    std::string text = ::strerror_l(error, c);
    ::freelocale(c);
    return text;
}

} // namespace

std::string FormatLastError(int error)
{
    char buffer[256];
    // GNU strerror_r: the message in the current locale's language.
    std::string text = ::strerror_r(error, buffer, sizeof buffer);
    if (!IsAscii(text)) {
        auto converted = sorvi::sjis::FromUtf8(text);
        // If the translated message has no CP932 form, the untranslated one is used instead.
        text = converted.ok ? std::move(converted.text) : UntranslatedMessage(error);
    }
    const auto end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

std::string FormatLastError()
{
    return FormatLastError(errno);
}

int AppendLog(std::string_view fileName, std::string_view line)
{
    const auto name = sorvi::sjis::PathFromSjis(fileName);
    if (!name || name->empty())
        return 0;
    const auto path = sorvi::platform::DataFolder() / *name;
    // With O_APPEND each write lands at the current end, even when other processes append at the
    // same time; O_CREAT makes the file on first use.
    sorvi::platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!fd)
        return 0;
    // One write call, so that lines of several writers do not interleave.
    std::string record;
    record.reserve(line.size() + 2);
    record.append(line);
    record.append("\r\n");
    bool ok = true;
    std::size_t done = 0;
    // Partial writes are continued from done onward, and a write interrupted by a signal (EINTR)
    // is retried.
    while (done < record.size()) {
        const ssize_t n = ::write(fd.Get(), record.data() + done, record.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A nonzero result from Close also makes the call report failure.
    if (fd.Close() != 0)
        ok = false;
    return ok ? 1 : 0;
}

namespace sorvi::io {

std::string PathForLog(const std::filesystem::path& path)
{
    if (auto text = sorvi::sjis::PathToSjis(path))
        return *std::move(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path.native()) {
        const auto b = static_cast<unsigned char>(c);
        // '%' is escaped as well, so an escape can always be told from a literal percent sign. For
        // example, byte 0xE3 gives b >> 4 = 14, 'E', and b & 15 = 3, '3', so "%E3"; '%' (0x25)
        // gives "%25".
        if (b >= 0x80 || b == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace sorvi::io
