/*
 * A dialog with two length edits, for the move across and the move down, and a row of dialog
 * buttons. The caller calls SetMove before exec and Move after it. SetMove shows both values; Move
 * reads both edits back as CP932 text.
 */
#include "layout/designer/MoveAllDataForm.h"

#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using sorvi::designer::Shown;
using sorvi::shellqt::Cp932Of;

TMoveAllDataForm::TMoveAllDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("MoveAllDataForm");
    setWindowTitle(Shown("全体の一括移動"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    XMoveEdit = sorvi::designer::MakeLengthEdit(this, "XMoveEdit");
    YMoveEdit = sorvi::designer::MakeLengthEdit(this, "YMoveEdit");
    sorvi::designer::AddLengthRow(*grid, 0, "Ｘ方向移動量："_sj, XMoveEdit);
    sorvi::designer::AddLengthRow(*grid, 1, "Ｙ方向移動量："_sj, YMoveEdit);
    layout->addLayout(grid);
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, sorvi::designer::HelpOn(904001)).row);
}

void TMoveAllDataForm::SetMove(const MoveAllChoice& move)
{
    XMoveEdit->setText(Shown(move.x));
    YMoveEdit->setText(Shown(move.y));
    // Focus and the selection come after both texts are set, so typing at once replaces the whole
    // across value.
    XMoveEdit->setFocus();
    XMoveEdit->selectAll();
}

MoveAllChoice TMoveAllDataForm::Move() const
{
    return {Cp932Of(XMoveEdit->text()), Cp932Of(YMoveEdit->text())};
}
