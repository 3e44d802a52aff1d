/*
 * Builds the dialog for lining up lines with four millimetre edits for the start point, interval
 * and width. It copies a choice into and out of those edits as text. No state is kept beyond the
 * widgets.
 */
#include "layout/designer/ArrangeLineForm.h"

#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using sorvi::designer::Shown;
using sorvi::shellqt::Cp932Of;

TArrangeLineForm::TArrangeLineForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ArrangeLineForm");
    setWindowTitle(Shown("直線の自動整列"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    XPosEdit = sorvi::designer::MakeLengthEdit(this, "XPosEdit");
    YPosEdit = sorvi::designer::MakeLengthEdit(this, "YPosEdit");
    IntervalEdit = sorvi::designer::MakeLengthEdit(this, "IntervalEdit");
    WidthEdit = sorvi::designer::MakeLengthEdit(this, "WidthEdit");
    // Rows 0 to 3 each hold a caption, an edit and "mm".
    sorvi::designer::AddLengthRow(*grid, 0, "Ｘ："_sj, XPosEdit);
    sorvi::designer::AddLengthRow(*grid, 1, "Ｙ："_sj, YPosEdit);
    sorvi::designer::AddLengthRow(*grid, 2, "間隔："_sj, IntervalEdit);
    sorvi::designer::AddLengthRow(*grid, 3, "幅："_sj, WidthEdit);
    layout->addLayout(grid);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, sorvi::designer::HelpOn(903001)).row);
}

void TArrangeLineForm::SetArrange(const ArrangeLineChoice& arrange)
{
    XPosEdit->setText(Shown(arrange.x));
    YPosEdit->setText(Shown(arrange.y));
    IntervalEdit->setText(Shown(arrange.interval));
    WidthEdit->setText(Shown(arrange.width));
}

ArrangeLineChoice TArrangeLineForm::Arrange() const
{
    // Braced initialisation fills the choice's members in declaration order, so the order of these
    // four texts has to follow that declaration.
    return {Cp932Of(XPosEdit->text()), Cp932Of(YPosEdit->text()), Cp932Of(IntervalEdit->text()),
            Cp932Of(WidthEdit->text())};
}
