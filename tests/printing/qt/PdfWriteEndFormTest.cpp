// The PDF notice offscreen: what it shows, Esc and OK, the check boxes kept
// for the print that asked and across a restart, and the main window's
// request that shows it for a job asked from the job's thread.
#include "common/settings/Registry.h"
#include "platform/Services.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"
#include "printing/estimprint/PdfWriteEndParams.h"
#include "printing/ui/PDFWriteEndForm.h"
#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace sorvi::sjis_literal;
using sorvi::estimprint::PdfWriteEndParams;
using sorvi::platform::qt::ToQString;
using sorvi::test::WhenModalShown;

namespace {

// Fixture on the engine test base; it records platform service calls through services_ and clears
// the stored notice settings after each test.
class PdfWriteEndFormTest : public sorvi::test::EngineTest {
protected:
    // Resetting to default-constructed params keeps the checkbox state one test stored from
    // reaching the next test's form.
    void TearDown() override { sorvi::estimprint::SetPdfWriteEndParams({}); }
    // Recording platform services, in place for as long as the fixture lives.
    sorvi::platform::ScopedRecordingServices services_;
};

} // namespace

TEST_F(PdfWriteEndFormTest, ShowsThePathEscAnswersNoOkYesAndTheBoxesSurviveARestart)
{
    // The file name has non-ASCII characters and a space, so the first label must show the native
    // path text unaltered.
    const std::filesystem::path pdf = tmp_.Path() / std::filesystem::path(u8"見積書 2024.pdf");
    {
        // Scoped so the form's destructor runs before the registry read below; the test relies on
        // that destructor to write the setting.
        TPDFWriteEndForm form;
        // No setting yet: both boxes checked.
        EXPECT_TRUE(form.CheckBoxMailer->isChecked());
        EXPECT_TRUE(form.CheckBoxAcrobat->isChecked());
        // The callback runs once the form is up modally, inside ShowNotice below; it checks texts
        // and layout, then unchecks the mailer box before pressing Esc.
        WhenModalShown<TPDFWriteEndForm>([&pdf, this](TPDFWriteEndForm& shown) {
            EXPECT_EQ(shown.windowTitle(), ToQString("PDF保存"_sj));
            EXPECT_EQ(shown.Label1->text(), QString::fromStdString(pdf.native()));
            EXPECT_EQ(shown.Label2->text(), ToQString("を出力しました."_sj));
            EXPECT_EQ(shown.CheckBoxMailer->text(), ToQString("メーラーを起動する"_sj));
            EXPECT_EQ(shown.CheckBoxAcrobat->text(), ToQString("AcrobatReaderを起動する"_sj));
            // The information icon beside the texts, fetched for the first showing.
            EXPECT_FALSE(shown.Image1->pixmap().isNull());
            // The image label must be at least as wide as its icon, so the icon is not clipped.
            EXPECT_GE(shown.Image1->width(), shown.Image1->pixmap().width());
            // Nothing cut off: every text has the width it needs.
            for (QLabel* label : {shown.Label1, shown.Label2})
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            for (QCheckBox* box : {shown.CheckBoxMailer, shown.CheckBoxAcrobat})
                EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
            // Saves a picture of the dialog into the temp folder for a look by hand; nothing is
            // asserted on it.
            shown.grab().toImage().save(QString::fromStdString((tmp_.Path() / "PDFWriteEndForm.png").string()));
            shown.CheckBoxMailer->setChecked(false);
            // Esc comes after the uncheck, so the stored params below must show a change made
            // during the same showing.
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        // ShowNotice answers 0 when the notice is closed with Esc.
        EXPECT_EQ(form.ShowNotice(pdf), 0);
        // Esc keeps what the user set.
        EXPECT_EQ(sorvi::estimprint::CurrentPdfWriteEndParams(), (PdfWriteEndParams{.mailer = false, .reader = true}));

        // Second showing, closed through BitBtn1, which ShowNotice reports as 1.
        WhenModalShown<TPDFWriteEndForm>([](TPDFWriteEndForm& shown) { shown.BitBtn1->click(); });
        EXPECT_EQ(form.ShowNotice(pdf), 1);
    }
    // Destroyed at program end: the setting holds both boxes.
    std::uint8_t bytes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The buffer is prefilled with 0xFF, so any byte the read leaves unwritten fails the
    // whole-buffer comparison below.
    ASSERT_TRUE(RegReadBinary("PDFWriteEndFormParams", bytes, sizeof bytes));
    const std::uint8_t expected[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);

    // Clearing the in-memory params leaves only the registry value, so the new form's boxes can
    // come only from what the destructor wrote.
    sorvi::estimprint::SetPdfWriteEndParams({});
    TPDFWriteEndForm again;
    EXPECT_FALSE(again.CheckBoxMailer->isChecked());
    EXPECT_TRUE(again.CheckBoxAcrobat->isChecked());
    EXPECT_EQ(sorvi::estimprint::CurrentPdfWriteEndParams(), (PdfWriteEndParams{.mailer = false, .reader = true}));
}

TEST_F(PdfWriteEndFormTest, TheMainWindowShowsItForTheJobAskedFromItsThread)
{
    QWidget owner;
    // The bar lookup answers null for every bar; this test uses none.
    sorvi::shellqt::QtMainWindowRequests windows(&owner, [](sorvi::commands::Bar) { return nullptr; });
    // Requests run on the GUI thread through OnGuiThread, so a call from the worker below waits
    // for the form shown there.
    sorvi::commands::SerializedRequests requests(windows, sorvi::platform::qt::OnGuiThread);
    auto printUi = std::make_shared<sorvi::shellqt::MainWindowPrintUi>();
    PrinterManager job(printUi, device_);
    job.PdfPath = tmp_.Path() / "estimate.pdf";
    // Attached after the job is made and detached at the end, before the stack objects it points
    // to are destroyed.
    printUi->Attach(&requests, &windows);

    // Atomic because it is set from inside the modal callback and read after the worker call
    // returns.
    std::atomic<bool> onGui{false};
    WhenModalShown<TPDFWriteEndForm>([&](TPDFWriteEndForm& shown) {
        onGui = QThread::currentThread() == QCoreApplication::instance()->thread();
        // The notice shown must be the main window's own instance, not a separate form.
        EXPECT_EQ(&shown, &windows.PdfWriteEndForm());
        EXPECT_EQ(shown.Label1->text(), QString::fromStdString(job.PdfPath.native()));
        shown.BitBtn1->click();
    });
    // PdfWritten is called from a worker thread; its answer of 1 is the OK pressed in the
    // callback.
    EXPECT_EQ(sorvi::test::CallOnWorkerThread([&] { return printUi->PdfWritten(job); }), 1);
    EXPECT_TRUE(onGui.load());
    printUi->Attach(nullptr, nullptr);
}
