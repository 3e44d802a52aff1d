/*
 * Builds the line width dialog: a labelled up-down edit ranged 0 to kWidest, whose inner edit
 * takes one digit from 0 to kWidest with the input method closed. SetPosition pushes an index into
 * the arrows. Position reads back the typed text, falling back to the arrows when that text is not
 * a number. The dialog starts at index 1.
 */
#include "layout/designer/SetLineWidthForm.h"

#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using sorvi::designer::Shown;

TSetLineWidthForm::TSetLineWidthForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SetLineWidthForm");
    setWindowTitle(Shown("線の太さの設定"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    UpDown1 = new sorvi::shellqt::UpDownEdit(0, kWidest, this);
    UpDown1->setObjectName("UpDown1");
    MaskEdit1 = UpDown1->Edit();
    MaskEdit1->setObjectName("MaskEdit1");
    // Since kWidest is 4, one character suffices, and the validator rejects 5 to 9.
    MaskEdit1->setMaxLength(1);
    MaskEdit1->setValidator(new QIntValidator(0, kWidest, MaskEdit1));
    sorvi::shellqt::SetInputMethodOpen(*MaskEdit1, false);
    auto* label = new QLabel(Shown("線の太さ："_sj), this);
    label->setBuddy(MaskEdit1);
    row->addWidget(label);
    row->addWidget(UpDown1);
    row->addStretch();
    layout->addLayout(row);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, {}).row);
    SetPosition(1);
}

void TSetLineWidthForm::SetPosition(int index)
{
    UpDown1->SetPosition(index);
    UpDown1->Step(0);
}

int TSetLineWidthForm::Position() const
{
    bool ok = false;
    const int typed = MaskEdit1->text().toInt(&ok);
    // Empty text fails toInt and uses the arrows' position; "3" gives 3. The clamp keeps either
    // source within 0 to 4.
    return std::clamp(ok ? typed : UpDown1->Position(), 0, kWidest);
}
