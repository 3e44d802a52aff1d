/*
 * Builds the output set-up dialog and ties it to its model. Execute loads the model from a print
 * job and copies its choices into the radio buttons, the level box and the labels; accept copies
 * them back and calls the model's Accept. The printer and paper buttons run the platform printer
 * dialog on the job's device and refresh the labels when the model reports a change. With
 * withLevel the dialog also offers a level spin box, and the margin button edits the model's top
 * and left margins in millimetres in a separate dialog.
 */
#include "printing/ui/PrintSetUpForm.h"

#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"
#include "platform/Help.h"
#include "platform/qt/ModulePrinter.h"
#include "platform/qt/QtText.h"
#include "printing/ui/NamedButton.h"
#include "printing/engine/PrinterManager.h"
#include "printing/ui/SetPaperMarginForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

using sorvi::platform::qt::NativeToQString;
using sorvi::platform::qt::ToQString;
using sorvi::printui::MakeNamedButton;

namespace {

// A sunken, framed label at least 220 pixels wide for the printer name and the paper text.
QLabel* Label(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(220);
    return label;
}

} // namespace

TPrintSetUp::TPrintSetUp(QWidget* parent, bool withLevel) : QDialog(parent)
{
    // The object name tells the two variants apart.
    setObjectName(withLevel ? "PrintSetUp2" : "PrintSetUp");
    setWindowTitle(ToQString("印刷先の設定"_sj));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    setPrinterButton = MakeNamedButton("setPrinterButton", "ﾌﾟﾘﾝﾀ"_sj, this);
    setPrinterButton2 = MakeNamedButton("setPrinterButton2", "用紙"_sj, this);
    PrinterNameLabel = Label("PrinterNameLabel", this);
    PaperTypeLabel = Label("PaperTypeLabel", this);
    auto* printer = new QGridLayout;
    printer->addWidget(setPrinterButton, 0, 0);
    printer->addWidget(PrinterNameLabel, 0, 1);
    printer->addWidget(setPrinterButton2, 1, 0);
    printer->addWidget(PaperTypeLabel, 1, 1);

    auto* targets = new QGroupBox(ToQString("出力先の選択"_sj), this);
    targets->setObjectName("GroupBox1");
    PrinterRadioButton = new QRadioButton(ToQString("ﾌﾟﾘﾝﾀに出力"_sj), targets);
    PrinterRadioButton->setObjectName("PrinterRadioButton");
    PreviewRadioButton = new QRadioButton(ToQString("印刷ﾌﾟﾚﾋﾞｭｰ"_sj), targets);
    PreviewRadioButton->setObjectName("PreviewRadioButton");
    ClipBoardRadioButton = new QRadioButton(ToQString("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにﾃｷｽﾄ出力"_sj), targets);
    ClipBoardRadioButton->setObjectName("ClipBoardRadioButton");
    auto* targetColumn = new QVBoxLayout(targets);
    targetColumn->addWidget(PrinterRadioButton);
    targetColumn->addWidget(PreviewRadioButton);
    targetColumn->addWidget(ClipBoardRadioButton);
    SetMarginButton = MakeNamedButton("SetMarginButton", "余白"_sj, this);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(targets, 1);
    targetRow->addWidget(SetMarginButton, 0, Qt::AlignBottom);

    auto* column = new QVBoxLayout(this);
    column->addLayout(printer);
    column->addLayout(targetRow);
    // The level controls exist only in the withLevel variant; Execute and accept test them for
    // null before use.
    if (withLevel) {
        auto* bevel = new QFrame(this);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        LabelSetLevel = new QLabel(ToQString("集計・印刷するレベル"_sj), this);
        LabelSetLevel->setObjectName("LabelSetLevel");
        UpDownSetLevel = new QSpinBox(this);
        UpDownSetLevel->setObjectName("UpDownSetLevel");
        // The range comes from PrintLevel; Execute then replaces the starting value 1 with the
        // model's position.
        UpDownSetLevel->setRange(PrintLevel::kLowest, PrintLevel::kHighest);
        UpDownSetLevel->setValue(1);
        UpDownSetLevel->setAttribute(Qt::WA_InputMethodEnabled, false);
        auto* level = new QHBoxLayout;
        level->addWidget(LabelSetLevel, 1);
        level->addWidget(UpDownSetLevel);
        column->addWidget(bevel);
        column->addLayout(level);
    }

    OkBitBtn = MakeNamedButton("OkBitBtn", "OK", this);
    CancelBitBtn = MakeNamedButton("CancelBitBtn", "キャンセル"_sj, this);
    HelpBitBtn = MakeNamedButton("HelpBitBtn", "ヘルプ(&H)"_sj, this);
    OkBitBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(CancelBitBtn);
    buttons->addWidget(HelpBitBtn);
    column->addLayout(buttons);

    connect(OkBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBitBtn, &QPushButton::clicked, this,
            [] { ShowHelp(sorvi::platform::kHelpContext, sorvi::printing::kPrintSetUpHelpTopic); });
    // Both buttons share RunPrinterDialog; the flag picks the page set-up dialog for the paper
    // button.
    connect(setPrinterButton, &QPushButton::clicked, this, [this] { RunPrinterDialog(false); });
    connect(setPrinterButton2, &QPushButton::clicked, this, [this] { RunPrinterDialog(true); });
    connect(SetMarginButton, &QPushButton::clicked, this, &TPrintSetUp::SetMarginButtonClick);
}

int TPrintSetUp::Execute(PrinterManager& job)
{
    // Execute loads the model and fills the controls but does not show the dialog; it returns the
    // model's value.
    job_ = &job;
    const int result = model_.Execute(job);
    QRadioButton* buttons[] = {PrinterRadioButton, PreviewRadioButton, ClipBoardRadioButton};
    // Auto-exclusion is off while the buttons are set, because with it on a checked button cannot
    // be unchecked; a target outside 0 to 2 leaves all three unchecked.
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(false);
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(model_.Target() == i);
    for (QRadioButton* button : buttons)
        button->setAutoExclusive(true);
    if (LabelSetLevel != nullptr) {
        // An empty label from the model keeps the caption already shown.
        if (!model_.LevelLabel().empty())
            LabelSetLevel->setText(ToQString(model_.LevelLabel()));
        UpDownSetLevel->setValue(model_.LevelPosition());
    }
    ShowLabels();
    return result;
}

void TPrintSetUp::ShowLabels()
{
    PrinterNameLabel->setText(NativeToQString(model_.PrinterName()).value_or(QString()));
    PaperTypeLabel->setText(ToQString(model_.PaperLabel()));
    // Without a printer, both printer dialog buttons are disabled.
    const bool printer = model_.HasPrinter();
    setPrinterButton->setEnabled(printer);
    setPrinterButton2->setEnabled(printer);
}

void TPrintSetUp::RunPrinterDialog(bool paper)
{
    // Before the first Execute there is no job and the buttons do nothing.
    if (job_ == nullptr)
        return;
    try {
        using sorvi::platform::qt::PrinterDialog;
        const std::optional<bool> accepted = sorvi::platform::qt::RunPrinterDialog(
            job_->Device(), this, paper ? PrinterDialog::PageSetup : PrinterDialog::Printer);
        // The labels are refreshed only when the dialog was accepted and the model's UpdateLabels
        // returns 1.
        if (accepted.value_or(false) && model_.UpdateLabels() == 1)
            ShowLabels();
    } catch (const std::exception&) {
        // A failure of the printer dialog is reported to the model instead of leaving the slot as
        // an exception.
        model_.PrinterSetUpFailed();
    }
}

void TPrintSetUp::SetMarginButtonClick()
{
    // The margin dialog lives on the stack for this one edit; the model's margins change only when
    // it is accepted.
    TSetPaperMarginForm margins(this);
    margins.SetMargins(model_.TopMarginMm(), model_.LeftMarginMm());
    if (margins.exec() == QDialog::Accepted)
        model_.SetMarginsMm(margins.TopMargin(), margins.LeftMargin());
}

void TPrintSetUp::accept()
{
    // The checked button's position gives the target, 0 to 2, or -1 when none is checked, a state
    // Execute can leave.
    const int target = PrinterRadioButton->isChecked()     ? 0
                       : PreviewRadioButton->isChecked()   ? 1
                       : ClipBoardRadioButton->isChecked() ? 2
                                                           : -1;
    model_.SelectTarget(target);
    // The level goes to the model before Accept, so Accept sees it.
    if (UpDownSetLevel != nullptr)
        model_.SetLevelPosition(UpDownSetLevel->value());
    model_.Accept();
    QDialog::accept();
}
