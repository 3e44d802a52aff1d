/*
 * Builds the estimate print's set-up dialog and moves values between its controls and
 * EstimPrintSetUpModel, which holds the record and makes the decisions. Prepare attaches the print
 * device, refills the layout list and copies the model's values into the controls through
 * ShowControls. A closing button copies them back through GatherControls and lets the model's
 * Close decide whether the dialog may close. Check boxes and row-number combo boxes sit in arrays
 * indexed by the record's control index, so both copies walk the record by index. The printer
 * button runs the platform printer dialog on the device that Prepare stored.
 */
#include "printing/ui/EstimPrintSetUpForm.h"

#include "common/system/Help.h"
#include "platform/Help.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/ModulePrinter.h"
#include "platform/qt/QtText.h"
#include "printing/ui/NamedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>

using sorvi::estimprint::EstimPrintParam;
using sorvi::estimprint::SetUpButton;
using sorvi::platform::qt::NativeToQString;
using sorvi::platform::qt::ToQString;
using sorvi::printui::MakeNamedButton;
using namespace sorvi::sjis_literal;

namespace {

// One check box: its control index in the record, its object name and its caption. The constructor
// puts the box at CheckBoxes[index].
struct CheckBoxText {
    int index;
    const char* name;
    const char* text;
};

// The check boxes, in the record's order.
const CheckBoxText kSheetBoxes[] = {
    {EstimPrintParam::PrintCover, "CheckBoxPrintHyosi", "表紙を印刷する"_sj},
    {EstimPrintParam::PrintSummary, "CheckBoxPrintSokatu", "総括書を印刷する"_sj},
    {EstimPrintParam::PrintSummaryDetail, "CheckBoxPrintSokatuMeisai", "総括明細書を印刷する"_sj},
    {EstimPrintParam::PrintBreakdown, "CheckBoxPrintUtiwake", "内訳書を印刷する"_sj},
    {EstimPrintParam::PrintUnitPrice, "CheckBoxPrintDaika", "代価表を印刷する"_sj},
};
// The printing-method boxes, shown in a second column. A record index named in neither table
// leaves its CheckBoxes slot null.
const CheckBoxText kOptionBoxes[] = {
    {EstimPrintParam::WithoutZeroQuantity, "CheckBoxWithoutNumZero", "数量０のデータは印刷しない"_sj},
    {EstimPrintParam::UseSameMark, "CheckBoxUseSameMark", "同じ単位が連続する場合は〃を使う"_sj},
    {EstimPrintParam::UseMinusMark, "CheckBoxUseMinusMark", "マイナスに△を使う"_sj},
    {EstimPrintParam::PackFewLines, "CheckBoxPackingFewData", "行数の少ないページをまとめる"_sj},
    {EstimPrintParam::BlankQuantity, "CheckBoxNotPrintNum", "数量を印刷しない"_sj},
    {EstimPrintParam::BlankUnitPrice, "CheckBoxNotPrintTanka", "単価を印刷しない"_sj},
    {EstimPrintParam::BlankAmount, "CheckBoxNotPrintKingaku", "金額を印刷しない"_sj},
};
// One caption per row-number level, kLevels of them; the constructor's row-number loop indexes it
// by level from 0.
constexpr const char* kLevelLabels[EstimPrintParam::kLevels] = {
    "1階層行番号"_sj,  "２階層行番号"_sj, "３階層行番号"_sj, "４階層行番号"_sj,
    "５階層行番号"_sj, "６階層行番号"_sj, "７階層行番号"_sj,
};

// Makes a named spin box limited to minimum through maximum, with input-method input turned off so
// typing reaches the box as plain key presses.
QSpinBox* UpDown(const char* name, int minimum, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

} // namespace

TEstimPrintSetUpForm::TEstimPrintSetUpForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EstimPrintSetUpForm");
    setWindowTitle(ToQString("見積書の印刷"_sj));
    // Stays on top of the program's other windows and has only a title and a close box; the close
    // box ends in reject, like Esc and the cancel button.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layoutBox = new QGroupBox(ToQString("レイアウトファイル"_sj), this);
    ComboBoxLayoutFile = new QComboBox(layoutBox);
    ComboBoxLayoutFile->setObjectName("ComboBoxLayoutFile");
    ComboBoxLayoutFile->setMinimumWidth(260);
    PrinterButton = MakeNamedButton("PrinterButton", "プリンター"_sj, layoutBox);
    LabelPrinterName = new QLabel(layoutBox);
    LabelPrinterName->setObjectName("LabelPrinterName");
    LabelPrinterName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* top = new QGridLayout(layoutBox);
    top->addWidget(ComboBoxLayoutFile, 0, 0, 1, 2);
    top->addWidget(PrinterButton, 1, 0);
    top->addWidget(LabelPrinterName, 1, 1);
    top->setColumnStretch(1, 1);

    auto* sheets = new QGroupBox(ToQString("印刷する書類"_sj), this);
    auto* sheetColumn = new QVBoxLayout(sheets);
    for (const CheckBoxText& c : kSheetBoxes) {
        auto* box = new QCheckBox(ToQString(c.text), sheets);
        box->setObjectName(QString::fromLatin1(c.name));
        // The box goes into the slot of its record index, not of its position in the table;
        // ShowControls and GatherControls read that same slot.
        CheckBoxes[static_cast<std::size_t>(c.index)] = box;
        sheetColumn->addWidget(box);
    }
    auto* options = new QGroupBox(ToQString("印刷の方法"_sj), this);
    auto* optionColumn = new QVBoxLayout(options);
    for (const CheckBoxText& c : kOptionBoxes) {
        auto* box = new QCheckBox(ToQString(c.text), options);
        box->setObjectName(QString::fromLatin1(c.name));
        CheckBoxes[static_cast<std::size_t>(c.index)] = box;
        optionColumn->addWidget(box);
    }

    auto* counts = new QGridLayout;
    // Both ranges come from EstimPrintParam, so setValue in ShowControls clamps an out-of-range
    // record value into them.
    UpDownSyukeiLevel =
        UpDown("UpDownSyukeiLevel", EstimPrintParam::kMinTotalLevel, EstimPrintParam::kMaxTotalLevel, this);
    UpDownBusuu = UpDown("UpDownBusuu", EstimPrintParam::kMinCopies, EstimPrintParam::kMaxCopies, this);
    counts->addWidget(new QLabel(ToQString("集計レベル"_sj), this), 0, 0);
    counts->addWidget(UpDownSyukeiLevel, 0, 1);
    counts->addWidget(new QLabel(ToQString("印刷部数"_sj), this), 1, 0);
    counts->addWidget(UpDownBusuu, 1, 1);

    auto* numbers = new QGroupBox(ToQString("行番号"_sj), this);
    auto* numberGrid = new QGridLayout(numbers);
    for (int level = 0; level < EstimPrintParam::kLevels; ++level) {
        auto* box = new QComboBox(numbers);
        // Names run from ComboBox1 to ComboBox<kLevels>, one higher than the level index.
        box->setObjectName(QStringLiteral("ComboBox%1").arg(level + 1));
        // Every level offers the same kRowNumberItems, so a box's current index is the style
        // number stored in the record.
        for (const char* item : sorvi::estimprint::kRowNumberItems)
            box->addItem(ToQString(item));
        RowNumberBoxes[static_cast<std::size_t>(level)] = box;
        numberGrid->addWidget(new QLabel(ToQString(kLevelLabels[level]), numbers), level, 0);
        numberGrid->addWidget(box, level, 1);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(sheets);
    left->addLayout(counts);
    left->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(options);
    middle->addWidget(numbers);

    BtnPrint = MakeNamedButton("BtnPrint", "印刷(&P)"_sj, this);
    BtnPDF = MakeNamedButton("BtnPDF", "PDF保存"_sj, this);
    BtnPreview = MakeNamedButton("BtnPreview", "ﾌﾟﾚﾋﾞｭｰ(&V)"_sj, this);
    BitBtn3 = MakeNamedButton("BitBtn3", "キャンセル"_sj, this);
    BitBtn4 = MakeNamedButton("BitBtn4", "ヘルプ(&H)"_sj, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BtnPrint, BtnPDF, BtnPreview, BitBtn3, BitBtn4})
        buttons->addWidget(b);

    auto* column = new QVBoxLayout(this);
    column->addWidget(layoutBox);
    column->addLayout(middle);
    column->addLayout(buttons);

    // The keyboard walks the layout, the sheets, the options, the counts and
    // the row numbers, then the printer and the closing buttons.
    QWidget* previous = ComboBoxLayoutFile;
    // Each call puts next right after the widget chained last, so the tab order is exactly the
    // order of the calls below, starting from the layout list.
    auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    // Check boxes are chained through the tables, so the tab order follows their listing and only
    // indices that have a box are visited.
    for (const CheckBoxText& c : kSheetBoxes)
        chain(CheckBoxes[static_cast<std::size_t>(c.index)]);
    for (const CheckBoxText& c : kOptionBoxes)
        chain(CheckBoxes[static_cast<std::size_t>(c.index)]);
    chain(UpDownSyukeiLevel);
    chain(UpDownBusuu);
    for (QComboBox* box : RowNumberBoxes)
        chain(box);
    // The printer button comes late in the tab order, next to the closing buttons, although it
    // sits at the top of the window.
    for (QWidget* w : std::initializer_list<QWidget*>{PrinterButton, BtnPrint, BtnPDF, BtnPreview, BitBtn3, BitBtn4})
        chain(w);

    // textActivated fires only when the user picks an item, not on programmatic changes, so
    // refilling the list in Prepare chooses no layout; the picked text is converted with Cp932Of
    // before it reaches the model.
    connect(ComboBoxLayoutFile, &QComboBox::textActivated, this,
            [this](const QString& text) { model_.ChooseLayout(sorvi::shellqt::Cp932Of(text)); });
    connect(PrinterButton, &QPushButton::clicked, this, &TEstimPrintSetUpForm::RunPrinterDialog);
    // Each output button passes its SetUpButton and its modal result; the dialog ends with that
    // result only when the model accepts the close.
    connect(BtnPrint, &QPushButton::clicked, this, [this] { Press(SetUpButton::Print, kPrintResult); });
    connect(BtnPDF, &QPushButton::clicked, this, [this] { Press(SetUpButton::Pdf, kPdfResult); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { Press(SetUpButton::Preview, kPreviewResult); });
    // QDialog::reject is virtual, so the cancel button reaches this class's override, which tells
    // the model Cancel.
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn4, &QPushButton::clicked, this,
            [] { ShowHelp(sorvi::platform::kHelpContext, sorvi::estimprint::kEstimPrintHelpTopic); });
    // Starts in the normal mode: print and preview are enabled and print is the default button.
    SetPdfOnly(false);
}

// Moves the default button, the one Return presses, between print and PDF; MakeNamedButton's
// buttons never take Return for themselves.
void TEstimPrintSetUpForm::SetPdfOnly(bool pdf)
{
    BtnPrint->setEnabled(!pdf);
    BtnPreview->setEnabled(!pdf);
    BtnPrint->setDefault(!pdf);
    BtnPDF->setDefault(pdf);
}

bool TEstimPrintSetUpForm::Prepare(sorvi::canvas::PrintDevice& device)
{
    // Kept for the printer button's dialog, and stored even when the model then refuses.
    device_ = &device;
    // On failure nothing in the dialog is refilled.
    if (!model_.Prepare(device))
        return false;
    {
        // Blocks the combo box's signals while it is cleared and refilled, so the intermediate
        // index changes reach no listener.
        const QSignalBlocker blocker(ComboBoxLayoutFile);
        ComboBoxLayoutFile->clear();
        for (const std::string& name : model_.LayoutNames())
            ComboBoxLayoutFile->addItem(ToQString(name));
        // The model's index selects the current layout; with signals still blocked this does not
        // count as a choice.
        ComboBoxLayoutFile->setCurrentIndex(model_.LayoutIndex());
    }
    ShowControls();
    // Each showing starts at the layout list, not where the last one ended.
    ComboBoxLayoutFile->setFocus(Qt::OtherFocusReason);
    return true;
}

void TEstimPrintSetUpForm::ShowControls()
{
    // A printer name that cannot be converted shows as an empty label.
    LabelPrinterName->setText(NativeToQString(model_.PrinterName()).value_or(QString()));
    PrinterButton->setEnabled(model_.HasPrinter());
    // Any nonzero control value checks a box; null slots, the record entries without a box, are
    // skipped.
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        if (CheckBoxes[i] != nullptr)
            CheckBoxes[i]->setChecked(model_.Control(static_cast<int>(i)) != 0);
    UpDownSyukeiLevel->setValue(model_.Control(EstimPrintParam::TotalLevel));
    UpDownBusuu->setValue(model_.Control(EstimPrintParam::Copies));
    for (int level = 0; level < EstimPrintParam::kLevels; ++level)
        RowNumberBoxes[static_cast<std::size_t>(level)]->setCurrentIndex(
            model_.Control(EstimPrintParam::FirstRowNumberStyle + level));
}

void TEstimPrintSetUpForm::GatherControls()
{
    // Each box writes back exactly 1 or 0, so a nonzero value other than 1 that ShowControls read
    // comes back as 1.
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i)
        if (CheckBoxes[i] != nullptr)
            model_.SetControl(static_cast<int>(i), CheckBoxes[i]->isChecked() ? 1 : 0);
    model_.SetControl(EstimPrintParam::TotalLevel, UpDownSyukeiLevel->value());
    model_.SetControl(EstimPrintParam::Copies, UpDownBusuu->value());
    for (int level = 0; level < EstimPrintParam::kLevels; ++level)
        model_.SetControl(EstimPrintParam::FirstRowNumberStyle + level,
                          RowNumberBoxes[static_cast<std::size_t>(level)]->currentIndex());
}

void TEstimPrintSetUpForm::Press(SetUpButton button, int result)
{
    // Gathered first so that Close judges what is on screen; when Close refuses, the dialog stays
    // open with the user's values intact.
    GatherControls();
    if (model_.Close(button))
        done(result);
}

// Cancel, Esc and the close box all come here; the model's answer is not consulted and the dialog
// always closes as rejected.
void TEstimPrintSetUpForm::reject()
{
    model_.Close(SetUpButton::Cancel);
    QDialog::reject();
}

void TEstimPrintSetUpForm::RunPrinterDialog()
{
    // Before the first Prepare there is no device and the button does nothing.
    if (device_ == nullptr)
        return;
    try {
        const std::optional<bool> accepted =
            sorvi::platform::qt::RunPrinterDialog(*device_, this, sorvi::platform::qt::PrinterDialog::Printer);
        // An empty optional or a cancelled dialog leaves the label alone; it is rewritten only
        // when the model reports that the printer changed.
        if (accepted.value_or(false) && model_.PrinterChanged())
            LabelPrinterName->setText(NativeToQString(model_.PrinterName()).value_or(QString()));
    } catch (const std::exception&) {
        // The printer dialog's failures leave the printer as it was.
    }
}
