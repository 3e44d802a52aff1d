/*
 * Installs the Qt services and checks that the program's own help, busy-cursor and clipboard
 * calls, made on a worker thread, take effect on the desktop. ScopedRecordingServices puts the
 * earlier services back when each test ends. The clipboard test also resets the format table on
 * both sides, so format registrations do not carry over between tests.
 */
#include "platform/qt/QtServices.h"

#include "common/clipboard/ClipboardStream.h"
#include "common/system/BusyCursor.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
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
    // With SORVIMAX_HOME set to an empty folder, no help is found, so ShowHelp shows its not-found
    // box carrying the requested context number.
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

TEST(QtServices, RowsCopiedOnADocumentThreadReachTheDesktopsClipboardInBothFormats)
{
    const sorvi::platform::ScopedRecordingServices putBackAfterwards;
    sorvi::platform::qt::InstallQtServices();
    // The format table is reset before use so the text and estimate formats are registered afresh
    // for this test.
    sorvi::clip::ResetFormatTable();
    sorvi::io::MemoryStream rows;
    rows.Write("見積"_sj);
    // The three bytes are tab, 0x5C and NUL. The text form expected below shows 0x5C as ¥ and ends
    // before the NUL, while the private MIME format keeps every byte.
    rows.Write(std::string_view("\t\\\0", 3));

    sorvi::io::MemoryStream pasted;
    EXPECT_TRUE(CallOnWorkerThread([&] {
        return ClipboardPutStream(rows, {sorvi::clip::kTextFormat, sorvi::clip::kEstimDataFormat}) &&
               ClipboardGetStream(pasted, sorvi::clip::kEstimDataFormat);
    }));
    EXPECT_EQ(pasted.View(), rows.View());
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"見積\t¥"));
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("application/x-sorvi-estim-data")),
              QByteArray(rows.Data(), static_cast<qsizetype>(rows.Size())));

    sorvi::clip::ResetFormatTable();
    // Resetting the table and detaching the clipboard keeps the next test from starting with this
    // test's clipboard state.
    sorvi::platform::SetClipboard(nullptr);
}

} // namespace
