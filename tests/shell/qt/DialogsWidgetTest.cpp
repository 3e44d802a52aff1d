// The project-information, system-settings and exchange dialogs as a person
// sees them (offscreen): their Japanese captions drawn, the byte limits of
// their texts, and what their buttons hand to their models.
#include "shell/qt/EstimDialogControls.h"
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

// Each test starts and ends with a freshly validated settings record made current, so settings a
// test stores (the font size of 12 or 13 below) never reach the next test; the folder in
// `dataFolder_` comes from `SettingsTestEnvironment`.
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
        // The destructor repeats the constructor's reset, because the settings dialog's OK writes
        // the current record and would otherwise leave it changed.
        INFORM record = INFORM::Fresh();
        record.Validate();
        sorvi::settings::SetInform(record);
    }

    // Records message boxes, file-dialog requests and beeps instead of showing them. Tests read
    // `boxes->Count()`, queue folder answers with `dialogs->QueueAnswer` and count `beeper`
    // entries.
    sorvi::platform::ScopedRecordingServices services_;
    // Reads back what the settings dialog stored for the labour-rate grid, e.g.
    // `BudgetUnitPrice(2)` after a price is typed.
    BUGAKARI columns_;
};

// A `SettingsReloads` whose reloads do nothing, so the settings model can be built and accepted
// without touching masters, vendors or work types.
class NoReloads final : public SettingsReloads {
public:
    void ReloadMasters() override {}
    void ReloadVendorsAndWorkTypes() override {}
};

// Every character some installed font can draw: Qt falls back to it when
// the widget's own font has no glyph.
bool Drawable(const QFont& font, char32_t c)
{
    // The widget's own font is tried first; only when it has no glyph are the Japanese-capable
    // families searched, as Qt's fallback would.
    if (QFontMetrics(font).inFontUcs4(c))
        return true;
    // Static, so the font database is asked only once per test run.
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
    // Only captions are collected: the contents of line edits, combo boxes and grid cells are left
    // out, so typed data never counts as a caption.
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
    // The dialog must be exposed before `grab()`, or the image may be empty or undrawn.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // A width above 100 pixels rules out a grab of a collapsed or empty window.
    EXPECT_GT(image.width(), 100);
    if (const QByteArray folder = qgetenv("SORVI_DIALOG_GRABS"); !folder.isEmpty())
        image.save(QString::fromUtf8(folder) + "/" + name + ".png");
    int japanese = 0;
    for (const QString& text : ShownTexts(dialog))
        for (const char32_t c : text.toUcs4()) {
            // Characters below U+3000 (ASCII, Latin and other scripts before the CJK blocks) are
            // skipped; kana, kanji and full- and half-width forms are counted and checked.
            if (c < 0x3000)
                continue;
            ++japanese;
            EXPECT_TRUE(Drawable(dialog.font(), c)) << name << ": U+" << std::hex << static_cast<unsigned>(c);
        }
    // At least one counted character proves the captions really are Japanese and not empty or left
    // in English.
    EXPECT_GT(japanese, 0) << name;
    dialog.hide();
}

} // namespace

// Every dialog goes through the same drawing check; the settings dialog once per page, named
// "SystemInformationForm0", "SystemInformationForm1" and so on.
TEST_F(DialogsWidgetTest, EveryDialogIsDrawnWithItsJapaneseCaptions)
{
    KojiInformationModel koji([this] { return dataFolder_; });
    TKojiInformationForm kojiForm(koji);
    ExpectDrawnWithJapanese(kojiForm, "KojiInformationForm");
    NoReloads reloads;
    SystemSettingsModel settings(reloads);
    TSystemInformationForm systemForm(settings);
    // `LoadSettings` fills the controls from the current settings before the first show.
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
    // Limit of 6 bytes. Traced by the cases: "abcdef" is 6 bytes, so it is accepted, and one more
    // letter makes 7. "御中様" is 3 double-byte characters = 6, and a fourth makes 8. Six half-width
    // katakana take one byte each = 6. Hangul and the emoji have no CP932 encoding, so they are
    // invalid whatever their length.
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
        // `validate` takes the cursor position by reference; its value is not checked here.
        int pos = 0;
        EXPECT_EQ(validator.validate(c.text, pos), c.state) << c.text.toStdString();
    }
}

TEST_F(DialogsWidgetTest, ProjectInformationShowsTheListsAndHandsTypedTextsToTheModelOnOk)
{
    // Two lines in the customer file become the two entries of list 1, which the form shows at
    // once.
    sorvi::test::WriteWholeFile(dataFolder_ / *sorvi::sjis::PathFromSjis("顧客名.txt"_sj),
                                sorvi::test::Lines({"A社"_sj, "B社"_sj}));
    KojiInformationModel model([this] { return dataFolder_; });
    KojiInformation header;
    // Raw `fixed` values carry four decimal places: 855000 shows as "85.5" and 1000000 is 100.
    header.costRate = fixed(855000);
    header.adjustRate = fixed(1000000);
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
    // Return moves focus to the submission date instead of pressing OK, as in the Windows dialog
    // this copies.
    QTest::keyClick(form.TextEdit(KojiText::EstimateNo), Qt::Key_Return);
    EXPECT_TRUE(form.DateEdit(KojiDate::Submission)->hasFocus());
    form.TextEdit(KojiText::Customer)->setText(ToQString("B社"_sj));
    form.RateEdit(KojiRate::Tax)->Edit()->setText(QStringLiteral("8.9"));
    form.OkButton()->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(model.Fields().Text(KojiText::EstimateNo), "No.2026-12");
    EXPECT_EQ(model.Fields().Text(KojiText::Customer), "B社"_sj);
    // `Ok` writes the dialog's fields into the header. The typed tax "8.9" arrives as 8, because
    // the tax rate is kept as an integer.
    model.Ok(header);
    EXPECT_EQ(header.taxRate, 8);
    // The chosen customer "B社" was second in the file and is now first in the list.
    EXPECT_EQ(model.List(1).front(), "B社"_sj);
}

TEST_F(DialogsWidgetTest, SystemSettingsGridAndPagesGoToTheModel)
{
    NoReloads reloads;
    SystemSettingsModel model(reloads);
    TSystemInformationForm form(model);
    form.LoadSettings();
    // Form cell (2,2) is model cell (3,3): row and column in the model are each one greater. The
    // model keeps the raw text "12500", shows it as "12,500", and stores a raw price of 12500 ×
    // 10000 = 125000000.
    EXPECT_EQ(form.Grid()->columnWidth(2), 93);
    form.Grid()->item(2, 2)->setText(QStringLiteral("12500"));
    EXPECT_EQ(model.Grid().CellText(3, 3), "12500");
    EXPECT_EQ(model.Grid().ShownText(3, 3), "12,500");
    // The Dorna folder label is enabled only while Dorna linking is checked; the check is stored
    // as `linkDorna` 1 on accept.
    EXPECT_FALSE(form.DornaFolderLabel()->isEnabled());
    form.UseDorna()->setChecked(true);
    EXPECT_TRUE(form.DornaFolderLabel()->isEnabled());

    // The folder buttons: the browser opens on the label's folder with its
    // title; a chosen folder shows in the label, a cancelled one changes
    // nothing.
    const QString dornaBefore = form.DornaFolderLabel()->text();
    const std::filesystem::path layoutBefore = model.LayoutFolderLabel();
    std::filesystem::create_directory(dataFolder_ / "shared");
    // Answers are used in click order: the layout button gets the new "shared" folder, and the
    // Dorna button gets no folder, as if cancelled.
    services_.dialogs->QueueAnswer(dataFolder_ / "shared");
    services_.dialogs->QueueAnswer(std::nullopt);
    form.findChild<QToolButton*>("SetLayoutFIleFolderButton")->click();
    form.findChild<QToolButton*>("SetDnFolderButton")->click();
    const std::vector<sorvi::platform::FileDialogRequest> browsed = services_.dialogs->Shown();
    ASSERT_EQ(browsed.size(), 2u);
    EXPECT_EQ(browsed[0].title, SystemSettingsModel::LayoutFolderTitle());
    EXPECT_EQ(browsed[1].title, SystemSettingsModel::DornaFolderTitle());
    // The browser opens on the folder the model held before the click.
    EXPECT_EQ(browsed[0].initialFolder, layoutBefore);
    // The label only has to start with the chosen path. If the path cannot become a `QString`, "?"
    // makes the check fail.
    EXPECT_TRUE(form.LayoutFolderLabel()->text().startsWith(
        sorvi::platform::qt::PathToQString(dataFolder_ / "shared").value_or(QStringLiteral("?"))));
    // A cancelled browse leaves the label text as it was.
    EXPECT_EQ(form.DornaFolderLabel()->text(), dornaBefore);
    form.FontSize()->setValue(12);
    form.accept();
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 12);
    EXPECT_EQ(sorvi::settings::CurrentInform().linkDorna, 1);
    // The recording box service saw nothing, so the accept passed every range check.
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
    // Level 2 is what the Pelto dialog shows when no value has been set.
    EXPECT_EQ(peltoForm.Level()->value(), 2);
    // With no Pelto folder, OK shows a message and the dialog stays open.
    peltoForm.OkButton()->click();
    EXPECT_TRUE(peltoForm.isVisible());
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, "Peltoのフォルダを設定してください."_sj);

    BcsTypeModel bcs;
    TSelectBCSTypeForm bcsForm(bcs);
    // The mode set before `show()` chooses the title and radio-button texts; switching the mode
    // and showing again relabels the same form.
    bcs.SetMode(kBcsSaving);
    bcsForm.show();
    bcsForm.Estimate()->setChecked(true);
    // The check made before the reject is still in place after the next show, and the model
    // reports estimate amounts.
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
            // Button texts are matched with and without the "&" mnemonic; Cancel may be in
            // Japanese or English.
            if (button->text() == QStringLiteral("OK") || button->text() == QStringLiteral("&OK"))
                ok = button;
            else if (button->text() == ToQString("キャンセル"_sj) || button->text() == QStringLiteral("Cancel") ||
                     button->text() == QStringLiteral("&Cancel"))
                cancel = button;
        }
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        int oks = 0;
        // OK is counted by its clicks instead of by the dialog's result, because the Pelto OK
        // keeps its dialog open.
        const QMetaObject::Connection counted = QObject::connect(ok, &QPushButton::clicked, [&oks] { ++oks; });

        c.dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog));
        // Activating the window first lets the synthetic keys reach the focused widget.
        c.dialog->activateWindow();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Return);
        EXPECT_EQ(oks, 1) << "Enter did not press OK";

        // Shown again, since Enter closed every dialog except the Pelto one.
        c.dialog->show();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Escape);
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected);

        // Enter on a focused Cancel must close the dialog as rejected and leave the OK count at 1.
        c.dialog->show();
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(oks, 1) << "Enter on Cancel pressed OK";
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected);
        // The lambda holds a reference to this iteration's `oks`, so it is disconnected before
        // that variable goes out of scope.
        QObject::disconnect(counted);
    }
    // The Pelto dialog's OK found no folder: it said so and stayed open.
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, "Peltoのフォルダを設定してください."_sj);

    KojiInformationModel koji([this] { return dataFolder_; });
    TKojiInformationForm kojiForm(koji);
    kojiForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kojiForm));
    // In the project-information dialog Enter walks the fields, yet Esc still rejects it.
    QTest::keyClick(kojiForm.TextEdit(KojiText::EstimateNo), Qt::Key_Escape);
    EXPECT_FALSE(kojiForm.isVisible());
    EXPECT_EQ(kojiForm.result(), QDialog::Rejected);
}

namespace {

// Types the text into the edit key by key; returns how many beeps it gave.
std::size_t TypeCountingBeeps(sorvi::platform::RecordingBeeper& beeper, QWidget* edit, const QString& text)
{
    // Counting from the current number of beeps keeps earlier beeps out of the result.
    const std::size_t before = beeper.Beeps().size();
    QTest::keyClicks(edit, text);
    return beeper.Beeps().size() - before;
}

// The editor of a grid cell: the current cell opens it (or, when the
// current cell does not, the edit request).
QLineEdit* OpenCellEditor(QTableWidget* grid, int row, int column)
{
    // Making a cell current may already open its editor through the grid's edit triggers;
    // `editItem` is used only when it does not.
    grid->setCurrentCell(row, column);
    const auto shown = [grid]() -> QLineEdit* {
        for (QLineEdit* edit : grid->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    if (shown() == nullptr)
        grid->editItem(grid->item(row, column));
    QLineEdit* edit = nullptr;
    (void)QTest::qWaitFor([&] { return (edit = shown()) != nullptr; });
    return edit;
}

} // namespace

// The rate edits of the project information and the price cells of the
// labour-rate grid take only numbers of their range: a letter, a minus, a
// decimal too many or a value above the range is refused as it is typed,
// with a beep; the spin boxes of the system settings beep at what they
// refuse too.
TEST_F(DialogsWidgetTest, RateAndPriceFieldsRefuseWhatIsNoNumberOfTheirRangeWithABeep)
{
    sorvi::platform::RecordingBeeper& beeper = *services_.beeper;
    KojiInformationModel koji([this] { return dataFolder_; });
    koji.SetHeader(KojiInformation{});
    TKojiInformationForm kojiForm(koji);
    kojiForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kojiForm));
    struct Case {
        const char* typed;
        const char* kept;
        std::size_t beeps;
    };
    const Case cases[] = {
        {"abc", "", 3}, {"-5", "5", 1}, {"12", "12", 0}, {"0.001", "0.00", 1}, {"5000", "500", 1}, {"85.5", "85.5", 0},
    };
    for (KojiRate rate : {KojiRate::Cost, KojiRate::Adjust}) {
        QLineEdit* edit = kojiForm.RateEdit(rate)->Edit();
        for (const Case& c : cases) {
            edit->clear();
            EXPECT_EQ(TypeCountingBeeps(beeper, edit, QString::fromLatin1(c.typed)), c.beeps) << c.typed;
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept)) << c.typed;
        }
    }
    QLineEdit* tax = kojiForm.RateEdit(KojiRate::Tax)->Edit();
    tax->clear();
    // The minus and the letter are refused, so "5" remains.
    EXPECT_EQ(TypeCountingBeeps(beeper, tax, QStringLiteral("-5x")), 2u);
    EXPECT_EQ(tax->text(), QStringLiteral("5"));
    tax->clear();
    // In "31", the "1" would make 31, above the tax range of 0 to 30, so only "3" remains.
    EXPECT_EQ(TypeCountingBeeps(beeper, tax, QStringLiteral("31")), 1u);
    EXPECT_EQ(tax->text(), QStringLiteral("3"));
    kojiForm.reject();

    NoReloads reloads;
    SystemSettingsModel settings(reloads);
    TSystemInformationForm settingsForm(settings);
    settingsForm.LoadSettings();
    settingsForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsForm));
    // Page 3 holds the labour-rate grid.
    settingsForm.Pages()->setCurrentIndex(3);
    QTableWidget* grid = settingsForm.Grid();
    // Columns 2 and 3 are the price columns. Typing "abc" beeps 3 times and keeps nothing; typing
    // "-5" keeps "5"; typing "00.5" then gives "500.5".
    for (int column : {2, 3}) {
        QLineEdit* cell = OpenCellEditor(grid, 2, column);
        ASSERT_NE(cell, nullptr);
        cell->clear();
        EXPECT_EQ(TypeCountingBeeps(beeper, cell, QStringLiteral("abc")), 3u);
        EXPECT_EQ(TypeCountingBeeps(beeper, cell, QStringLiteral("-5")), 1u);
        EXPECT_EQ(TypeCountingBeeps(beeper, cell, QStringLiteral("00.5")), 0u);
        EXPECT_EQ(cell->text(), QStringLiteral("500.5"));
        // Enter commits the cell once the event loop turns.
        QTest::keyClick(cell, Qt::Key_Return);
        // The commit reaches the model only once the event loop turns, hence the wait. Model
        // column is form column + 1.
        EXPECT_TRUE(QTest::qWaitFor([&] { return settings.Grid().CellText(3, column + 1) == "500.5"; })) << column;
    }
    // A name cell takes letters without a sound.
    QLineEdit* name = OpenCellEditor(grid, 2, 0);
    ASSERT_NE(name, nullptr);
    name->clear();
    EXPECT_EQ(TypeCountingBeeps(beeper, name, QStringLiteral("abc")), 0u);

    settingsForm.Pages()->setCurrentIndex(2);
    auto* costRate = settingsForm.findChild<QSpinBox*>("UpDownGenkaRate");
    ASSERT_NE(costRate, nullptr);
    QLineEdit* spinEdit = costRate->findChild<QLineEdit*>();
    ASSERT_NE(spinEdit, nullptr);
    spinEdit->selectAll();
    // Only that some key beeped is checked; the exact count is left to the spin box.
    EXPECT_GT(TypeCountingBeeps(beeper, spinEdit, QStringLiteral("x-")), 0u);
    settingsForm.reject();
}

// A rate or price out of its range on OK is named in a message, and the
// dialog stays open with nothing stored; corrected, the OK goes through.
TEST_F(DialogsWidgetTest, OutOfRangeOnOkNamesTheFieldAndKeepsTheDialogOpen)
{
    KojiInformationModel koji([this] { return dataFolder_; });
    KojiInformation header;
    // Cost rate 80 and adjust rate 100 in raw units.
    header.costRate = fixed(800000);
    header.adjustRate = fixed(1000000);
    header.taxRate = 10;
    koji.SetHeader(header);
    TKojiInformationForm kojiForm(koji);
    kojiForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kojiForm));
    QLineEdit* cost = kojiForm.RateEdit(KojiRate::Cost)->Edit();
    cost->clear();
    // "0.00" passes the typing filter, since only the upper bound is checked there, but OK rejects
    // it against the range of 5 to 500.
    QTest::keyClicks(cost, QStringLiteral("0.00"));
    kojiForm.OkButton()->click();
    EXPECT_TRUE(kojiForm.isVisible());
    EXPECT_NE(kojiForm.result(), QDialog::Accepted);
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, "原価率は5から500までの数で入力してください."_sj);
    EXPECT_EQ(services_.boxes->Shown()[0].caption, "工事情報の設定"_sj);
    // Focus goes back to the field named in the message.
    EXPECT_TRUE(cost->hasFocus());

    // The cost rate is corrected first, so the empty tax field becomes the next error.
    kojiForm.RateEdit(KojiRate::Tax)->Edit()->clear();
    cost->setText(QStringLiteral("85"));
    kojiForm.OkButton()->click();
    EXPECT_TRUE(kojiForm.isVisible());
    ASSERT_EQ(services_.boxes->Count(), 2u);
    EXPECT_EQ(services_.boxes->Shown()[1].text, "消費税率は0から30までの数で入力してください."_sj);

    kojiForm.RateEdit(KojiRate::Tax)->Edit()->setText(QStringLiteral("8"));
    kojiForm.OkButton()->click();
    EXPECT_EQ(kojiForm.result(), QDialog::Accepted);
    koji.Ok(header);
    // Raw 850000 is the typed 85.
    EXPECT_EQ(header.costRate, fixed(850000));
    EXPECT_EQ(header.taxRate, 8);
    // No third box: the corrected OK went through without a message.
    EXPECT_EQ(services_.boxes->Count(), 2u);

    // A price that came from the labour-rate file as no number.
    NoReloads reloads;
    SystemSettingsModel settings(reloads);
    TSystemInformationForm settingsForm(settings);
    settingsForm.LoadSettings();
    // The cell is set straight into the model, bypassing the editor's filter, as a value read from
    // the labour-rate file would be.
    settings.Grid().SetCellText(3, 3, "-5");
    // The font size is only stored if OK succeeds; checked below.
    settingsForm.FontSize()->setValue(13);
    settingsForm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsForm));
    settingsForm.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_TRUE(settingsForm.isVisible());
    ASSERT_EQ(services_.boxes->Count(), 3u);
    EXPECT_EQ(services_.boxes->Shown()[2].text, "3行目の予算単価は0から9,999,999,999までの数で入力してください."_sj);
    EXPECT_NE(sorvi::settings::CurrentInform().fontSize, 13);
    // The failed OK turns to the grid page and selects form cell (2,2), which the message calls
    // row 3.
    EXPECT_EQ(settingsForm.Pages()->currentIndex(), 3);
    EXPECT_EQ(settingsForm.Grid()->currentRow(), 2);
    EXPECT_EQ(settingsForm.Grid()->currentColumn(), 2);

    // Once the price is corrected, OK stores the whole page, font size 13 included.
    settingsForm.Grid()->item(2, 2)->setText(QStringLiteral("5"));
    settingsForm.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(settingsForm.result(), QDialog::Accepted);
    EXPECT_EQ(sorvi::settings::CurrentInform().fontSize, 13);
}
