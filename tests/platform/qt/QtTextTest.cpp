/*
 * Tests the conversion between CP932 bytes and QString. ToQString shows 0x5C as ¥ and replaces
 * undecodable bytes with U+FFFD. TryToQString returns nullopt for those same inputs. FromQString
 * maps both backslash and ¥ to 0x5C and returns nullopt for any character CP932 cannot encode.
 */
#include "platform/qt/QtText.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using sorvi::platform::qt::FromQString;
using sorvi::platform::qt::ToQString;
using sorvi::platform::qt::TryToQString;

QString U(const char16_t* text)
{
    return QString::fromUtf16(text);
}

TEST(QtText, CP932TextIsShownWithTheYenSignAndComesBackAsTheSameBytes)
{
    struct Case {
        std::string cp932;
        QString shown;
    };
    const Case cases[] = {
        {"", U(u"")},
        {"ABC 123\n", U(u"ABC 123\n")},
        {"見積書"_sj, U(u"見積書")},
        {"ﾌｧｲﾙ"_sj, U(u"ﾌｧｲﾙ")},
        {"C:\\data\\x", U(u"C:¥data¥x")},
        // 0x5C as the second byte of a double-byte character is no yen sign.
        {"ソ表\\"_sj, U(u"ソ表¥")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cp932);
        EXPECT_EQ(ToQString(c.cp932), c.shown);
        EXPECT_EQ(TryToQString(c.cp932), std::optional<QString>(c.shown));
        // Each case must also round-trip back to exactly the original bytes.
        EXPECT_EQ(FromQString(c.shown), std::optional<std::string>(c.cp932));
    }
}

TEST(QtText, BytesThatAreNoCP932TextAreRefusedOrShownAsReplacementCharacters)
{
    struct Case {
        std::string bytes;
        QString shown;
    };
    const Case cases[] = {
        {"a\x81", U(u"a\uFFFD")},     // lone lead byte at the end
        {"a\x81 b", U(u"a\uFFFD b")}, // lead byte without its trail byte
        {"\x80"
         "b\xFD\\",
         U(u"\uFFFDb\uFFFD¥")}, // unassigned single bytes
        {std::string("見"_sj) + "\xA0" + "積"_sj, U(u"見\uFFFD積")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ToQString(c.bytes), c.shown);
        // Any byte that ToQString would replace makes TryToQString give nothing at all.
        EXPECT_EQ(TryToQString(c.bytes), std::nullopt);
    }
}

TEST(QtText, TextFromQtTakesTheBackslashAsTheYenSignAndRefusesWhatCP932CannotHold)
{
    EXPECT_EQ(FromQString(U(u"a\\b")), std::optional<std::string>("a\\b"));
    // The yen sign becomes 0x5C, the same byte a backslash gives.
    EXPECT_EQ(FromQString(U(u"¥100")), std::optional<std::string>("\\100"));
    for (const QString& text :
         {U(u"caf\u00E9"), U(u"見積\U0001F600"), QString(QChar(0xD800)) + U(u"x"), U(u"\uFFFD")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(FromQString(text), std::nullopt);
    }
}

} // namespace
