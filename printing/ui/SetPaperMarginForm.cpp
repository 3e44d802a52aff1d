/*
 * Builds the margin dialog: a framed grid with one row per margin (label, spin box, "mm") and OK
 * and Cancel below. The values go into the boxes through SetMargins and come back out through the
 * two getters. The only check on them is the range of each box.
 */
#include "printing/ui/SetPaperMarginForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/QtText.h"
#include "printing/dialogs/PrintSetUpModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using sorvi::platform::qt::ToQString;

TSetPaperMarginForm::TSetPaperMarginForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SetPaperMarginForm");
    setWindowTitle(ToQString("余白設定"_sj));
    auto* group = new QGroupBox(ToQString("データ印刷用紙の余白"_sj), this);
    auto* grid = new QGridLayout(group);
    // Each row sits in the given grid row, and its box is limited to 0 through
    // PrintSetUpModel::kMaxMarginMm. Input method composition is turned off, so the box takes
    // plain digits only.
    const auto margin = [&](int row, const char* label, const char* name) {
        auto* box = new QSpinBox(group);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, sorvi::printing::PrintSetUpModel::kMaxMarginMm);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        grid->addWidget(new QLabel(ToQString(label), group), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), group), row, 2);
        return box;
    };
    UpDownTopMargin = margin(0, "上余白"_sj, "UpDownTopMargin");
    UpDownLeftMargin = margin(1, "左余白"_sj, "UpDownLeftMargin");

    // The buttons are named so they can be found by object name.
    const auto buttons = sorvi::shellqt::MakeDialogButtons(*this, {});
    buttons.ok->setObjectName("OkBitBtn");
    buttons.cancel->setObjectName("CancelBitBtn");
    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addLayout(buttons.row);
}

// QSpinBox clamps values outside its range, so a margin of -5 reads back as 0.
void TSetPaperMarginForm::SetMargins(int topMm, int leftMm)
{
    UpDownTopMargin->setValue(topMm);
    UpDownLeftMargin->setValue(leftMm);
}

int TSetPaperMarginForm::TopMargin() const
{
    return UpDownTopMargin->value();
}

int TSetPaperMarginForm::LeftMargin() const
{
    return UpDownLeftMargin->value();
}
