// The estimate print's set-up dialog offscreen: drawn with its caption and
// default button, and shown by the main window's print-conditions request
// from a document thread, with the PDF flag and without.
#include "common/settings/Registry.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "printing/engine/PrintEngine.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/ui/EstimPrintSetUpForm.h"
#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace sorvi::sjis_literal;
using sorvi::estimprint::EstimPrintParam;
using sorvi::platform::qt::ToQString;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::WhenModalShown;

namespace {

// SetUp writes two row layouts into home_ and installs device_ as the print device. TearDown
// installs nullptr, so that no later test sees this device. services_ records the message boxes
// shown, which are read back at the end.
class EstimPrintSetUpFormTest : public sorvi::test::EngineTest {
protected:
    void SetUp() override
    {
        // These two layouts are what the dialog's combo box lists. The request test picks the
        // second one.
        ASSERT_TRUE(sorvi::test::WriteRowLayout(home_ / u8"A4横.qzLay", 2, 10, A4Landscape));
        ASSERT_TRUE(sorvi::test::WriteRowLayout(home_ / u8"B5横.qzLay", 2, 10, B5Landscape));
        sorvi::printing::InstallPrintDevice(device_);
    }
    void TearDown() override { sorvi::printing::InstallPrintDevice(nullptr); }

    sorvi::platform::ScopedRecordingServices services_;
};

TEST_F(EstimPrintSetUpFormTest, TheDialogDrawsItsControlsAndDefaultButton)
{
    TEstimPrintSetUpForm form;
    form.setWindowTitle(ToQString("<見積書> 印刷条件の設定"_sj));
    // Prepare must succeed against the installed device before the form is shown and grabbed
    // offscreen.
    ASSERT_TRUE(form.Prepare(*device_));
    form.show();
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
    image.save(QString::fromStdString((tmp_ / "EstimPrintSetUp.png").string()));
    EXPECT_EQ(form.windowTitle(), ToQString("<見積書> 印刷条件の設定"_sj));
    EXPECT_TRUE(form.BtnPrint->isDefault());
    EXPECT_FALSE(form.BtnPDF->isDefault());
    EXPECT_EQ(form.ComboBoxLayoutFile->count(), 2);
    // Nothing stored yet: the first layout listed is chosen.
    EXPECT_EQ(form.ComboBoxLayoutFile->currentIndex(), 0);
    // With nothing stored, the defaults show: the cover is checked, the unit price is unchecked,
    // the level is 7, and the first and seventh row boxes number differently.
    EXPECT_TRUE(form.CheckBoxes[EstimPrintParam::PrintCover]->isChecked());
    EXPECT_FALSE(form.CheckBoxes[EstimPrintParam::PrintUnitPrice]->isChecked());
    EXPECT_EQ(form.UpDownSyukeiLevel->value(), 7);
    EXPECT_EQ(form.RowNumberBoxes[0]->currentText(), "A,B,C ...");
    EXPECT_EQ(form.RowNumberBoxes[6]->currentText(), "1,2,3 ...");
    // Every text fits its control: nothing is cut off.
    for (QCheckBox* box : form.findChildren<QCheckBox*>()) {
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
    }
    form.hide();
}

TEST_F(EstimPrintSetUpFormTest, TheRequestShowsTheDialogAndAnswersByItsButton)
{
    QWidget owner;
    // The bar lookup gives nullptr for every bar.
    sorvi::shellqt::QtMainWindowRequests windows(&owner, [](sorvi::commands::Bar) { return nullptr; });

    // From the PDF command: only 「PDF保存」 and 「キャンセル」 close it.
    WhenModalShown<TEstimPrintSetUpForm>([](TEstimPrintSetUpForm& form) {
        EXPECT_EQ(form.windowTitle(), ToQString("<見積書> 印刷条件の設定"_sj));
        EXPECT_FALSE(form.BtnPrint->isEnabled());
        EXPECT_FALSE(form.BtnPreview->isEnabled());
        EXPECT_TRUE(form.BtnPDF->isEnabled());
        EXPECT_TRUE(form.BtnPDF->isDefault());
        EXPECT_TRUE(form.BitBtn3->isEnabled());
        form.ComboBoxLayoutFile->setCurrentIndex(1);
        // setCurrentIndex does not emit textActivated, so the signal is emitted by hand, as a
        // user's choice would emit it.
        emit form.ComboBoxLayoutFile->textActivated(form.ComboBoxLayoutFile->currentText());
        form.UpDownBusuu->setValue(2);
        form.BtnPDF->click();
    });
    // PrintConditions runs on a worker thread while the handler registered above drives the modal
    // dialog. Its result, 1, follows the PDF button's click.
    EXPECT_EQ(CallOnWorkerThread([&] { return windows.PrintConditions(true, "Sorvi 見積書"_sj); }), 1);
    // The paper and orientation come from the B5横 layout chosen in the dialog, not from the first
    // layout listed.
    EXPECT_EQ(device_->PaperCode(), 13);
    EXPECT_EQ(device_->Orientation(), 2);
    const sorvi::estimprint::EstimPrintChoice choice = sorvi::estimprint::CurrentEstimPrintChoice();
    // Target 3 is what the PDF button stores. The cancelled run below must leave it as it is.
    EXPECT_EQ(choice.target, 3);
    EXPECT_EQ(choice.layoutName, "B5横"_sj);
    EXPECT_EQ(choice.options[EstimPrintParam::Copies], 2);

    // From the print command: 「印刷(&P)」 is the default; Escape cancels and
    // keeps what was stored.
    WhenModalShown<TEstimPrintSetUpForm>([](TEstimPrintSetUpForm& form) {
        EXPECT_TRUE(form.BtnPrint->isEnabled());
        EXPECT_TRUE(form.BtnPrint->isDefault());
        // The choices stored by the PDF run come back when the dialog opens again.
        EXPECT_EQ(form.ComboBoxLayoutFile->currentText(), ToQString("B5横"_sj));
        EXPECT_EQ(form.UpDownBusuu->value(), 2);
        form.UpDownBusuu->setValue(4);
        // The copies are changed to 4 before reject(), and this change must not be stored: Load
        // still gives 2.
        form.reject();
    });
    EXPECT_EQ(CallOnWorkerThread([&] { return windows.PrintConditions(false, "Sorvi 見積書"_sj); }), 0);
    EXPECT_EQ(EstimPrintParam::Load()[EstimPrintParam::Copies], 2);
    EXPECT_EQ(sorvi::estimprint::CurrentEstimPrintChoice().target, 3);

    // A printer that gives no information: the error, and no dialog.
    device_->failMetrics = true;
    // Without a WhenModalShown handler set, the call returns 0. The recorded message box carries
    // the print caption.
    EXPECT_EQ(CallOnWorkerThread([&] { return windows.PrintConditions(false, "Sorvi 見積書"_sj); }), 0);
    ASSERT_FALSE(services_.boxes->Shown().empty());
    EXPECT_EQ(services_.boxes->Shown().back().caption, "Sorvimax 見積書の印刷"_sj);
}

} // namespace
