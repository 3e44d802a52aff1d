#include "platform/qt/FontConfigWarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

namespace {

// Qt's font database, filled and asked for Japanese text after the warm-up,
// works on the configuration the warm-up loaded rather than loading its own.
TEST(FontConfigWarmUp, QtsFontDatabaseKeepsTheConfigurationLoadedAhead)
{
    sorvi::platform::qt::FontConfigWarmUp warmUp;
    warmUp.Wait();
    FcConfig* const loaded = FcConfigGetCurrent();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    const QFontMetrics metrics{QFont()};
    EXPECT_GT(metrics.horizontalAdvance(QString::fromUtf16(u"見積書")), 0);
    EXPECT_EQ(FcConfigGetCurrent(), loaded);
}

} // namespace
