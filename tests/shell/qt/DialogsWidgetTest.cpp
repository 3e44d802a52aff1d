// The project-information, system-settings and exchange dialogs as a person
// sees them (offscreen): their Japanese captions drawn, the byte limits of
// their texts, and what their buttons hand to their models.
#include "shell/qt/DialogControls.h"
#include "shell/qt/ExchangeForms.h"
#include "shell/qt/KojiInformationForm.h"
#include "shell/qt/SetFindStringForm.h"
#include "shell/qt/SystemInformationForm.h"
#include "shell/qt/UpdateForms.h"
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/support/qt/ModalWidgets.h"
#include "estimate/masters/Bugakari.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "common/settings/GlobalInform.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::dialogs;
using sorvi::platform::qt::ToQString;

namespace {

class DialogsWidgetTest : public sorvi::test::SettingsTestEnvironment {
protected:
    DialogsWidgetTest()
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
    }
    ~DialogsWidgetTest() override
    {
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
    }

    sorvi::platform::ScopedRecordingServices services_;
    BUGAKARI columns_;
};

class NoReloads final : public SettingsReloads {
public:
    void ReloadMasters() override {}
    void ReloadVendorsAndWorkTypes() override {}
};

// Every character some installed font can draw: Qt falls back to it when
// the widget's own font has no glyph.
bool Drawable(const QFont& font, char32_t c)
{
    if (QFontMetrics(font).inFontUcs4(c))
        return true;
    static const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : families)
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(c))
            return true;
    return false;
}

// The texts a dialog shows: its title, labels, buttons, group boxes, tabs
// and grid titles.
QStringList ShownTexts(QWidget& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        texts << box->title();
    for (const QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (const QTableWidget* grid : dialog.findChildren<QTableWidget*>())
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << grid->horizontalHeaderItem(c)->text();
    return texts;
}

// The dialog is drawn, and every Japanese character of its texts has a
// glyph. A grab goes to $SORVI_DIALOG_GRABS when it is set.
void ExpectDrawnWithJapanese(QDialog& dialog, const char* name)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
    if (const QByteArray folder = qgetenv("SORVI_DIALOG_GRABS"); !folder.isEmpty())
        image.save(QString::fromUtf8(folder) + "/" + name + ".png");
    int japanese = 0;
    for (const QString& text : ShownTexts(dialog))
        for (const char32_t c : text.toUcs4()) {
            if (c < 0x3000)
                continue;
            ++japanese;
            EXPECT_TRUE(Drawable(dialog.font(), c)) << name << ": U+" << std::hex << static_cast<unsigned>(c);
        }
    EXPECT_GT(japanese, 0) << name;
    dialog.hide();
}

} // namespace

TEST_F(DialogsWidgetTest, EveryDialogIsDrawnWithItsJapaneseCaptions)
{
    KojiInformationModel koji([this] { return dataFolder_; });
    TKojiInformationForm kojiForm(koji);
    ExpectDrawnWithJapanese(kojiForm, "KojiInformationForm");
    NoReloads reloads;
    SystemSettingsModel settings(reloads);
    TSystemInformationForm systemForm(settings);
    systemForm.LoadSettings();
    for (int page = 0; page < systemForm.Pages()->count(); ++page) {
        systemForm.Pages()->setCurrentIndex(page);
        ExpectDrawnWithJapanese(systemForm, ("SystemInformationForm" + std::to_string(page)).c_str());
    }
    BcsTypeModel bcs;
    TSelectBCSTypeForm bcsForm(bcs);
    ExpectDrawnWithJapanese(bcsForm, "SelectBCSTypeForm");
    PeltoTransferModel pelto;
    TSendPeltoForm peltoForm(pelto);
    ExpectDrawnWithJapanese(peltoForm, "SendPeltoForm");
    // The search dialog has its prompt and the buttons of the others.
    TSetFindStringForm findForm(nullptr, sorvi::dialogs::SearchHistory(dataFolder_ / "history.txt"));
    ExpectDrawnWithJapanese(findForm, "SetFindStringForm");
    const auto* prompt = findForm.findChild<QLabel*>("Label1");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), ToQString("文 字 列"_sj));
    EXPECT_EQ(findForm.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(findForm.CancelButton->text(), ToQString("キャンセル"_sj));
}

// Limits count the bytes the text takes in the file, not Qt's characters,
// and a character the file cannot hold is never typed.
TEST(ByteLimitValidator, CountsCp932BytesAndRefusesWhatCp932CannotHold)
{
    sorvi::shellqt::ByteLimitValidator validator(6, nullptr);
    struct Case {
        QString text;
        QValidator::State state;
    };
    for (Case c : std::vector<Case>{{QStringLiteral("abcdef"), QValidator::Acceptable},
                                    {QStringLiteral("abcdefg"), QValidator::Invalid},
                                    {ToQString("御中様"_sj), QValidator::Acceptable},
                                    {ToQString("御中様へ"_sj), QValidator::Invalid},
                                    {ToQString("ｱｲｳｴｵｶ"_sj), QValidator::Acceptable},
                                    {QString::fromUcs4(U"\uD55C"), QValidator::Invalid},
                                    {QString::fromUcs4(U"\U0001F600"), QValidator::Invalid}}) {
        int pos = 0;
        EXPECT_EQ(validator.validate(c.text, pos), c.state) << c.text.toStdString();
    }
}

TEST_F(DialogsWidgetTest, ProjectInformationShowsTheListsAndHandsTypedTextsToTheModelOnOk)
{
    sorvi::test::WriteWholeFile(dataFolder_ / *sorvi::sjis::PathFromSjis("顧客名.txt"_sj),
                                sorvi::test::Lines({"A社"_sj, "B社"_sj}));
    KojiInformationModel model([this] { return dataFolder_; });
    KojiInformation header;
    header.costRate = fixed(855000);
    model.SetHeader(header);
    TKojiInformationForm form(model);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.ListBox(1)->count(), 2);
    EXPECT_EQ(form.RateEdit(KojiRate::Cost)->Edit()->text(), QStringLiteral("85.5"));
    EXPECT_TRUE(form.TextEdit(KojiText::EstimateNo)->hasFocus());

    // Enter goes to the next control; the estimate number takes 10 bytes.
    QTest::keyClicks(form.TextEdit(KojiText::EstimateNo), QStringLiteral("No.2026-12345"));
    EXPECT_EQ(form.TextEdit(KojiText::EstimateNo)->text(), QStringLiteral("No.2026-12"));
    QTest::keyClick(form.TextEdit(KojiText::EstimateNo), Qt::Key_Return);
    EXPECT_TRUE(form.DateEdit(KojiDate::Submission)->hasFocus());
    form.TextEdit(KojiText::Customer)->setText(ToQString("B社"_sj));
    form.RateEdit(KojiRate::Tax)->Edit()->setText(QStringLiteral("8.9"));
    form.OkButton()->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(model.Fields().Text(KojiText::EstimateNo), "No.2026-12");
    EXPECT_EQ(model.Fields().Text(KojiText::Customer), "B社"_sj);
    model.Ok(header);
    EXPECT_EQ(header.taxRate, 8);
    EXPECT_EQ(model.List(1).front(), "B社"_sj);
}

TEST_F(DialogsWidgetTest, SystemSettingsGridAndPagesGoToTheModel)
{
    NoReloads reloads;
    SystemSettingsModel model(reloads);
    TSystemInformationForm form(model);
    form.LoadSettings();
    EXPECT_EQ(form.Grid()->columnWidth(2), 93);
    form.Grid()->item(2, 2)->setText(QStringLiteral("12500"));
    EXPECT_EQ(model.Grid().CellText(3, 3), "12500");
    EXPECT_EQ(model.Grid().ShownText(3, 3), "12,500");
    EXPECT_FALSE(form.DornaFolderLabel()->isEnabled());
    form.UseDorna()->setChecked(true);
    EXPECT_TRUE(form.DornaFolderLabel()->isEnabled());

    // The folder buttons: the browser opens on the label's folder with its
    // title; a chosen folder shows in the label, a cancelled one changes
    // nothing.
    const QString dornaBefore = form.DornaFolderLabel()->text();
    const std::filesystem::path layoutBefore = model.LayoutFolderLabel();
    std::filesystem::create_directory(dataFolder_ / "shared");
    services_.dialogs->QueueAnswer(dataFolder_ / "shared");
    services_.dialogs->QueueAnswer(std::nullopt);
    form.findChild<QToolButton*>("SetLayoutFIleFolderButton")->click();
    form.findChild<QToolButton*>("SetDnFolderButton")->click();
    const std::vector<sorvi::platform::FileDialogRequest> browsed = services_.dialogs->Shown();
    ASSERT_EQ(browsed.size(), 2u);
    EXPECT_EQ(browsed[0].title, SystemSettingsModel::LayoutFolderTitle());
    EXPECT_EQ(browsed[1].title, SystemSettingsModel::DornaFolderTitle());
    EXPECT_EQ(browsed[0].initialFolder, layoutBefore);
    EXPECT_TRUE(form.LayoutFolderLabel()->text().startsWith(
        sorvi::platform::qt::PathToQString(dataFolder_ / "shared").value_or(QStringLiteral("?"))));
    EXPECT_EQ(form.DornaFolderLabel()->text(), dornaBefore);
    form.FontSize()->setValue(12);
    form.accept();
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 12);
    EXPECT_EQ(sorvi::settings::CurrentInform().linkDorna, 1);
    EXPECT_EQ(columns_.BudgetUnitPrice(2).Raw(), 125000000);
    EXPECT_EQ(services_.boxes->Count(), 0u);
}

TEST_F(DialogsWidgetTest, PeltoDialogStaysOpenWithoutAFolderAndBcsDialogShowsItsMode)
{
    PeltoTransferModel pelto;
    TSendPeltoForm peltoForm(pelto);
    peltoForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&peltoForm));
    EXPECT_TRUE(peltoForm.FolderLabel()->text().isEmpty());
    EXPECT_EQ(peltoForm.Level()->value(), 2);
    peltoForm.OkButton()->click();
    EXPECT_TRUE(peltoForm.isVisible());
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, "Peltoのフォルダを設定してください."_sj);

    BcsTypeModel bcs;
    TSelectBCSTypeForm bcsForm(bcs);
    bcs.SetMode(kBcsSaving);
    bcsForm.show();
    bcsForm.Estimate()->setChecked(true);
    bcsForm.reject();
    bcs.SetMode(kBcsLoading);
    bcsForm.show();
    EXPECT_EQ(bcsForm.windowTitle(), ToQString("BCS.CSVファイルの読み込み"_sj));
    EXPECT_EQ(bcsForm.Estimate()->text(), ToQString("見積金額として読み込む"_sj));
    EXPECT_TRUE(bcsForm.Estimate()->isChecked());
    EXPECT_EQ(bcs.AmountKind(), kBcsEstimateAmounts);
}

// As in the dialogs of Windows: in every dialog of ours with an OK button
// Enter is OK, also from a radio button or a number box, Enter on a focused
// Cancel is Cancel, and Esc is Cancel. The project-information and settings
// dialogs keep Enter for walking their fields.
TEST_F(DialogsWidgetTest, EnterIsOkAndEscIsCancelInEveryDialogWithAnOkButton)
{
    BcsTypeModel bcs;
    TSelectBCSTypeForm bcsForm(bcs);
    PeltoTransferModel pelto;
    TSendPeltoForm peltoForm(pelto);
    TSetFindStringForm findForm(nullptr, sorvi::dialogs::SearchHistory(dataFolder_ / "history.txt"));
    TFoundNewMajorVersionForm updateForm;
    struct Case {
        const char* name;
        QDialog* dialog;
        QWidget* focus; // where Enter is typed
    };
    const Case cases[] = {
        {"SelectBCSTypeForm", &bcsForm, bcsForm.Budget()},
        {"SendPeltoForm", &peltoForm, peltoForm.Level()},
        {"SetFindStringForm", &findForm, findForm.ComboBox1},
        {"FoundNewMajorVersionForm", &updateForm, updateForm.CheckBoxOpenPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        for (QPushButton* button : c.dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK") || button->text() == QStringLiteral("&OK"))
                ok = button;
            else if (button->text() == ToQString("キャンセル"_sj) || button->text() == QStringLiteral("Cancel") ||
                     button->text() == QStringLiteral("&Cancel"))
                cancel = button;
        }
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        int oks = 0;
        const QMetaObject::Connection counted = QObject::connect(ok, &QPushButton::clicked, [&oks] { ++oks; });

        c.dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog));
        c.dialog->activateWindow();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Return);
        EXPECT_EQ(oks, 1) << "Enter did not press OK";

        c.dialog->show();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Escape);
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected);

        c.dialog->show();
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(oks, 1) << "Enter on Cancel pressed OK";
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected);
        QObject::disconnect(counted);
    }
    // The Pelto dialog's OK found no folder: it said so and stayed open.
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, "Peltoのフォルダを設定してください."_sj);

    KojiInformationModel koji([this] { return dataFolder_; });
    TKojiInformationForm kojiForm(koji);
    kojiForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kojiForm));
    QTest::keyClick(kojiForm.TextEdit(KojiText::EstimateNo), Qt::Key_Escape);
    EXPECT_FALSE(kojiForm.isVisible());
    EXPECT_EQ(kojiForm.result(), QDialog::Rejected);
}
