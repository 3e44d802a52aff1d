#include "platform/qt/QtText.h"

#include "common/text/Sjis.h"

namespace sorvi::platform::qt {

namespace {

// True when every surrogate of the UTF-16 text is half of a pair; Qt turns
// a lone one into '?' when it converts to UTF-8.
bool SurrogatesPaired(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> TryToQString(std::string_view cp932)
{
    if (!sjis::ToUtf8(cp932).ok)
        return std::nullopt;
    return ToQString(cp932);
}

QString ToQString(std::string_view cp932)
{
    const std::string shown = sjis::ToDisplayUtf8(cp932);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::optional<std::string> FromQString(const QString& text)
{
    if (!SurrogatesPaired(text))
        return std::nullopt;
    // CP932 maps both the yen sign and the backslash to 0x5C.
    const QByteArray utf8 = text.toUtf8();
    sjis::Conversion converted =
        sjis::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!converted.ok)
        return std::nullopt;
    return std::move(converted.text);
}

std::optional<QString> NativeToQString(std::string_view utf8)
{
    const QByteArrayView bytes(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (!bytes.isValidUtf8())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QString> PathToQString(const std::filesystem::path& path)
{
    return NativeToQString(path.native());
}

std::optional<std::filesystem::path> PathFromQString(const QString& text)
{
    if (!SurrogatesPaired(text))
        return std::nullopt;
    return std::filesystem::path(text.toStdString());
}

} // namespace sorvi::platform::qt
