#include "platform/qt/QtServices.h"

#include "common/system/BusyCursor.h"
#include "common/system/Help.h"
#include "platform/Services.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using sorvi::test::CallOnWorkerThread;
using sorvi::test::ScopedEnv;
using sorvi::test::TempFolder;
using sorvi::test::WhenModalShown;

// The program's own calls, made on a document thread, reach the Qt services
// once they are installed.
TEST(QtServices, TheProgramsCallsFromADocumentThreadShowOnTheDesktop)
{
    const sorvi::platform::ScopedRecordingServices putBackAfterwards;
    sorvi::platform::qt::InstallQtServices();
    TempFolder noHelp("sorvi-qt-services");
    const ScopedEnv home("SORVIMAX_HOME", noHelp.Path().c_str());

    QString caption;
    QString text;
    WhenModalShown<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    CallOnWorkerThread([] { ShowHelp(HH_HELP_CONTEXT, 903002); });
    EXPECT_EQ(caption, QStringLiteral("SorviHelp"));
    EXPECT_EQ(text, QString::fromUtf16(u"ヘルプトピックが見つかりません.(903002)"));

    CallOnWorkerThread([] { BeginBusyCursor(); });
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    CallOnWorkerThread([] { EndBusyCursor(); });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
