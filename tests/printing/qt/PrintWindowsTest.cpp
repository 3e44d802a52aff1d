// The print set-up dialogs, the page choice, the preview and the progress
// window offscreen, as a person sees and uses them, and the main window's
// print requests asked from a job's thread and from the GUI thread.
#include "common/settings/Registry.h"
#include "platform/Services.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"
#include "printing/ui/PreviewForm.h"
#include "printing/ui/PrintSetUpForm.h"
#include "printing/ui/PrintingInformationForm.h"
#include "printing/ui/SetPrintPageForm.h"
#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::platform::MessageAnswer;
using sorvi::platform::qt::ToQString;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::WhenModalShown;

namespace {

// Fixture adding a preview-job helper, a reader of the printed page texts and a drawn-window check
// to the engine test base.
class PrintWindowsTest : public sorvi::test::EngineTest {
protected:
    // A preview job of pages whose only text is "page <i>".
    void PreviewPages(int pages)
    {
        BeginListJob(1, "Sorvi preview");
        for (int i = 0; i < pages; ++i) {
            // One text per page at column 1, so PrintedTexts can read it back as each page's first
            // text item.
            engine_->PrintText(1, 0, "page " + std::to_string(i));
            engine_->EndPage();
        }
        ASSERT_EQ(engine_->EndJob(), 1);
    }
    // Reads the first text item of every page the fake device received, in page order; at() throws
    // if a page has no text.
    std::vector<std::string> PrintedTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& page : device_->pages)
            texts.push_back(Texts(page->Items()).at(0).text);
        return texts;
    }
    // The window drawn as it is shown: not empty, and not all one colour.
    static void ExpectDrawn(QWidget& window)
    {
        // grab renders the widget offscreen, so the check works without a visible display.
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QRgb first = image.pixel(0, 0);
        // Samples every third pixel in both directions against the top-left one; a blank or
        // single-colour window leaves varied false.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << window.objectName().toStdString();
    }

    sorvi::platform::ScopedRecordingServices services_;
};

TEST_F(PrintWindowsTest, TheSetUpDialogShowsThePrinterPaperTargetAndLevelAndOkStoresThem)
{
    // Stored first so Execute reads it; the 1550 top margin must come back unchanged after the OK
    // below saves again.
    PrintOutCondition stored{1, 1550, 0, 9, 1};
    ASSERT_TRUE(stored.Save());
    // The level label and position given to the engine; the dialog must show both and write the
    // spin value back on OK.
    engine_->Level = {"  \"工種\"の階層"_sj, 3};
    TPrintSetUp2 dialog;
    // Execute readies the dialog from the engine and the stored condition and answers 1; the test
    // then drives the controls directly.
    ASSERT_EQ(dialog.Execute(*engine_), 1);
    EXPECT_EQ(dialog.PaperTypeLabel->text(), ToQString("A4縦"_sj));
    EXPECT_EQ(dialog.PrinterNameLabel->text(), QStringLiteral("fake"));
    EXPECT_TRUE(dialog.PreviewRadioButton->isChecked());
    EXPECT_FALSE(dialog.PrinterRadioButton->isChecked());
    EXPECT_TRUE(dialog.setPrinterButton->isEnabled());
    EXPECT_EQ(dialog.LabelSetLevel->text(), ToQString("  \"工種\"の階層"_sj));
    EXPECT_EQ(dialog.UpDownSetLevel->value(), 3);
    EXPECT_EQ(dialog.HelpBitBtn->text(), ToQString("ヘルプ(&H)"_sj));
    dialog.show();
    ExpectDrawn(dialog);

    // Clipboard and level 5 chosen before OK; OK saves the clipboard choice as output target 2 and
    // sets the engine's level position.
    dialog.ClipBoardRadioButton->setChecked(true);
    dialog.UpDownSetLevel->setValue(5);
    dialog.OkBitBtn->click();
    PrintOutCondition after;
    after.Load();
    EXPECT_EQ(after.OutputTarget, 2);
    EXPECT_EQ(after.TopMargin, 1550);
    EXPECT_EQ(engine_->Level.Position, 5);

    // The margin dialog shows whole millimetres; its OK keeps the new ones
    // until the set-up dialog's OK.
    TPrintSetUp plain;
    ASSERT_EQ(plain.Execute(*engine_), 1);
    // The plain set-up dialog has no level controls, so its level label pointer stays null.
    EXPECT_EQ(plain.LabelSetLevel, nullptr);
    // The margin dialog is found by object name; the stored 1550 shows as 15, with a maximum of
    // 100.
    WhenModalShown<QDialog>([](QDialog& margins) {
        auto* top = margins.findChild<QSpinBox*>("UpDownTopMargin");
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->value(), 15);
        EXPECT_EQ(top->maximum(), 100);
        top->setValue(20);
        margins.accept();
    });
    // The button runs the margin dialog modally; the callback above answers it.
    plain.SetMarginButton->click();
    EXPECT_EQ(plain.Model().TopMarginMm(), 20);
    // Rejecting the set-up dialog drops the 20 from its model, so the stored margin stays 1550.
    plain.reject();
    after.Load();
    EXPECT_EQ(after.TopMargin, 1550);
}

TEST_F(PrintWindowsTest, WithoutAPrinterThePrinterAndPaperButtonsAreOffAndTheNameEmpty)
{
    // A device without a printer: both printer buttons are off, the name is empty and the paper is
    // the device's own landscape A4.
    PrinterManager printerless(ui_, std::make_shared<sorvi::canvas::PaperPageDevice>());
    TPrintSetUp dialog;
    ASSERT_EQ(dialog.Execute(printerless), 1);
    EXPECT_FALSE(dialog.setPrinterButton->isEnabled());
    EXPECT_FALSE(dialog.setPrinterButton2->isEnabled());
    EXPECT_TRUE(dialog.PrinterNameLabel->text().isEmpty());
    EXPECT_EQ(dialog.PaperTypeLabel->text(), ToQString("A4横"_sj));
}

TEST_F(PrintWindowsTest, ThePageChoiceOffersEveryPageAndReturnsThePageOnDisplayForTheFirstChoice)
{
    TSetPrintPageForm form;
    // Prepare(12) gives both spin boxes the range 1 to 12, valued at the full span; they stay
    // disabled while the first radio button is chosen.
    form.Prepare(12);
    EXPECT_EQ(form.windowTitle(), ToQString("印刷するﾍﾟｰｼﾞ範囲の指定"_sj));
    for (QSpinBox* box : {form.UpDown1, form.UpDown2}) {
        EXPECT_EQ(box->minimum(), 1);
        EXPECT_EQ(box->maximum(), 12);
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(form.UpDown1->value(), 1);
    EXPECT_EQ(form.UpDown2->value(), 12);
    EXPECT_TRUE(form.RadioButton1->isChecked());
    form.show();
    ExpectDrawn(form);
    form.RadioButton2->click();
    EXPECT_TRUE(form.UpDown1->isEnabled());
    form.RadioButton1->click();
    EXPECT_FALSE(form.UpDown1->isEnabled());
    form.accept();
    // With the first choice accepted, GetRange answers {0, 0} rather than the spin values.
    EXPECT_EQ(form.GetRange(), (sorvi::printing::PageRange{0, 0}));
    std::int32_t select = 0;
    // Accepting stores the chosen radio button, here 1, under the page-selection registry value.
    ASSERT_TRUE(RegReadBinary(sorvi::printing::kSetPrintPageSelectValue, &select, sizeof select));
    EXPECT_EQ(select, 1);
}

TEST_F(PrintWindowsTest, ThePreviewPagesZoomsAndPrintsARangeInOneDocument)
{
    // One page first: both paging buttons must be off, with the label "Page  1/ 1".
    PreviewPages(1);
    TSetPrintPageForm pages;
    {
        TPreviewForm preview(pages);
        preview.SetJob(engine_.get());
        preview.show();
        EXPECT_EQ(preview.Label1->text(), QStringLiteral("Page  1/ 1"));
        EXPECT_FALSE(preview.PrevButton->isEnabled());
        EXPECT_FALSE(preview.NextButton->isEnabled());
        ExpectDrawn(preview);
        preview.reject();
    }
    // The first job's page files are removed before the engine records a new job.
    engine_->DeletePageFiles();

    PreviewPages(6);
    TPreviewForm preview(pages);
    preview.SetJob(engine_.get());
    preview.show();
    // Page Down with Shift still pages; the scroll box does not take it.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::ShiftModifier);
    QApplication::sendEvent(preview.ScrollBox1, &down);
    EXPECT_EQ(preview.Label1->text(), QStringLiteral("Page  2/ 6"));
    // Ctrl+Page Up sent twice from page 2: the first goes to page 1 and the second stays there, as
    // there is no earlier page.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::ControlModifier);
    QApplication::sendEvent(preview.BitBtn1, &up);
    QApplication::sendEvent(preview.BitBtn1, &up);
    EXPECT_EQ(preview.Label1->text(), QStringLiteral("Page  1/ 6"));

    std::vector<QString> rates;
    // Each zoom-up adds 25 percent; after four the rate is 200% and the button turns off.
    for (int i = 0; i < 4; ++i) {
        preview.ZoomUpBtn->click();
        rates.push_back(preview.ZoomRateText->text());
    }
    EXPECT_EQ(rates, (std::vector<QString>{"125%", "150%", "175%", "200%"}));
    EXPECT_FALSE(preview.ZoomUpBtn->isEnabled());
    // At 200% the paint box is wider than the viewport, so the preview scrolls.
    EXPECT_GT(preview.PaintBox()->width(), preview.ScrollBox1->viewport()->width());

    // Print, pages 3 to 5.
    WhenModalShown<TSetPrintPageForm>([](TSetPrintPageForm& form) {
        form.RadioButton2->click();
        form.UpDown1->setValue(3);
        form.UpDown2->setValue(5);
        form.accept();
    });
    preview.BitBtn1->click();
    // All three pages go to the device as one document.
    EXPECT_EQ(device_->documents, 1);
    EXPECT_EQ(PrintedTexts(), (std::vector<std::string>{"page 2", "page 3", "page 4"}));
    preview.reject();
    engine_->DeletePageFiles();
}

TEST_F(PrintWindowsTest, ThePreviewReopensAtItsZoomAndAMinimisedOneNormal)
{
    TSetPrintPageForm pages;
    {
        TPreviewForm first(pages);
        // With no stored placement the preview opens maximised.
        EXPECT_TRUE(first.windowState() & Qt::WindowMaximized); // nothing stored
        first.ZoomUpBtn->click();
        first.ZoomUpBtn->click();
        first.show();
        // Closed while minimised; the placement stored for the next form is normal, not minimised.
        first.showMinimized();
        first.reject();
    }
    TPreviewForm next(pages);
    EXPECT_EQ(next.ZoomRateText->text(), QStringLiteral("150%"));
    ASSERT_TRUE(next.Model().PlacementToRestore());
    EXPECT_EQ(next.Model().PlacementToRestore()->state, sorvi::printing::PreviewPlacement::kNormal);
}

TEST_F(PrintWindowsTest, ThePreviewMadeNormalFitsTheScreensWorkArea)
{
    // The main window over the whole of the screen's work area.
    QWidget owner;
    // The screen's work area, the space left free by the desktop's own panels.
    const QRect area = owner.screen()->availableGeometry();
    owner.setGeometry(area);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TSetPrintPageForm pages;
    // Nothing stored: maximised, and made normal no larger than the screen
    // (where in the owner it opens is the platform's to say).
    TPreviewForm preview(pages, &owner);
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    preview.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    const QRect frame = preview.frameGeometry();
    EXPECT_LE(frame.width(), area.width());
    EXPECT_LE(frame.height(), area.height());
    // As large as it was made where the screen has the room.
    EXPECT_EQ(preview.width(), std::min(1036, area.width() - (frame.width() - preview.width())));
    EXPECT_EQ(preview.height(), std::min(706, area.height() - (frame.height() - preview.height())));
    preview.reject();
}

TEST_F(PrintWindowsTest, AbortAsksAndOnlyYesStopsTheJobOnItsThreadAtItsNextCheck)
{
    TPrintingInformationForm progress;
    // The progress window is 322 by 126, stays on top and has no close button.
    EXPECT_EQ(progress.size(), QSize(322, 126));
    EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    progress.SetCaption("Sorvi 見積書一覧表"_sj);
    progress.SetTitle("Sorvi 見積書一覧表"_sj);
    progress.SetText("ただ今印刷中です..."_sj);
    EXPECT_EQ(progress.windowTitle(), ToQString("Sorvi 見積書一覧表"_sj));
    // The title label drops the leading "Sorvi " of the title given.
    EXPECT_EQ(progress.Label1->text(), ToQString("見積書一覧表"_sj));
    progress.ShowProgress();
    // ShowProgress shows the window modeless, so the job thread can keep printing behind it.
    EXPECT_FALSE(progress.isModal());
    ExpectDrawn(progress);

    // First pass answers No to the abort confirmation, second pass Yes.
    for (const bool yes : {false, true}) {
        BeginListJob(0);
        progress.SetJob(engine_.get());
        progress.ShowProgress();
        // The answer is queued before the click, so the confirmation returns it without waiting.
        services_.boxes->QueueAnswer(yes ? MessageAnswer::Yes : MessageAnswer::No);
        std::atomic<bool> clicked{false};
        std::atomic<int> checksAfterClick{0};
        // Prints page 0, then waits for the click before the first CheckCancel; checksAfterClick
        // counts checks after the click that did not cancel.
        std::thread job([&] {
            for (int page = 0; page < 3; ++page) {
                engine_->PrintText(1, 0, "x");
                engine_->EndPage();
                while (page == 0 && !clicked.load())
                    std::this_thread::yield();
                if (engine_->CheckCancel() != 0)
                    break;
                if (clicked.load())
                    ++checksAfterClick;
            }
            engine_->EndJob();
        });
        // The click shows the confirmation and takes its answer before clicked is set, so the
        // job's first check already sees the outcome.
        progress.BitBtn1->click();
        clicked = true;
        job.join();
        // Yes closes the job at the first check and hides the window; No lets all three pages
        // print and keeps the window shown.
        if (yes) {
            EXPECT_TRUE(engine_->Closed());
            EXPECT_EQ(checksAfterClick.load(), 0);
            EXPECT_FALSE(progress.isVisible());
        } else {
            EXPECT_FALSE(engine_->Closed());
            EXPECT_EQ(engine_->Pages(), 3);
            EXPECT_TRUE(progress.isVisible());
        }
    }
    // One confirmation per pass, both with the same text and caption.
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "中止しますか?"_sj);
    EXPECT_EQ(shown[1].caption, "印刷中止の確認"_sj);
}

TEST_F(PrintWindowsTest, AJobsSetUpDialogComesUpOnTheGuiThreadWhetherAskedFromAWorkerOrTheGuiThread)
{
    QWidget owner;
    sorvi::shellqt::QtMainWindowRequests windows(&owner, [](sorvi::commands::Bar) { return nullptr; });
    sorvi::commands::SerializedRequests requests(windows, sorvi::platform::qt::OnGuiThread);
    auto printUi = std::make_shared<sorvi::shellqt::MainWindowPrintUi>();
    PrinterManager job(printUi, device_);

    // Not attached yet: answered as without windows.
    EXPECT_EQ(job.BeginJob("Sorvi 実行予算書"_sj, 100, sorvi::printing::kSelectPrinter), 0);
    printUi->Attach(&requests, &windows);

    std::atomic<bool> onGui{false};
    // Shared by both requests: records the thread, checks the title built from the job name,
    // chooses preview and presses OK.
    const auto answer = [&onGui](TPrintSetUp& dialog) {
        onGui = QThread::currentThread() == QCoreApplication::instance()->thread();
        EXPECT_EQ(dialog.windowTitle(), ToQString("<実行予算書> 印刷先の指定"_sj));
        dialog.PreviewRadioButton->setChecked(true);
        dialog.OkBitBtn->click();
    };
    WhenModalShown<TPrintSetUp>(answer);
    // Asked from a worker, the dialog still comes up on the GUI thread, and the job answers 1 in
    // preview mode.
    EXPECT_EQ(CallOnWorkerThread([&] { return job.BeginJob("Sorvi 実行予算書"_sj, 100, 2045); }), 1);
    EXPECT_TRUE(onGui.load());
    EXPECT_EQ(job.OutputMode, sorvi::printing::kPreviewMode);
    // Abort ends the job, so the next BeginJob starts from scratch.
    job.Abort();

    onGui = false;
    WhenModalShown<TPrintSetUp>(answer);
    // The same request asked from the test's own thread.
    EXPECT_EQ(job.BeginJob("Sorvi 実行予算書"_sj, 100, 2045), 1);
    EXPECT_TRUE(onGui.load());
    job.Abort();

    // A device that fails while the dialog is readied: the error, and the
    // request answers 0.
    device_->failMetrics = true;
    EXPECT_EQ(CallOnWorkerThread([&] { return job.BeginJob("Sorvi a", 100, 2053); }), 0);
    ASSERT_FALSE(services_.boxes->Shown().empty());
    EXPECT_EQ(services_.boxes->Shown().back().text, "プリンターの情報が取得できません.\n処理を中止します."_sj);
    EXPECT_EQ(services_.boxes->Shown().back().caption, "Sorvimax 見積書データの印刷"_sj);
    // Detached before requests and windows go out of scope.
    printUi->Attach(nullptr, nullptr);
}

} // namespace
