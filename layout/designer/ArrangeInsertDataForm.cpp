/*
 * Builds the dialog for lining up insert data rows and moves its values in and out as one choice
 * struct. SetArrange fills the type list, edits and check box from a choice, and Arrange reads
 * them back with the edits as CP932 text. The type names pass through unchanged because only the
 * chosen index is edited. The widgets are children of the dialog.
 */
#include "layout/designer/ArrangeInsertDataForm.h"

#include "common/text/SjisLiteral.h"
#include "layout/designer/DesignerDialogParts.h"
#include "platform/qt/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using sorvi::designer::Shown;
using sorvi::shellqt::Cp932Of;

TArrangeInsertDataForm::TArrangeInsertDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ArrangeInsertDataForm");
    setWindowTitle(Shown("差込データの自動整列"_sj));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    InsertDataTypeComboBox = new QComboBox(this);
    InsertDataTypeComboBox->setObjectName("InsertDataTypeComboBox");
    // This keeps the box wide enough for 12 characters even before it is filled.
    InsertDataTypeComboBox->setMinimumContentsLength(12);
    auto* typeLabel = new QLabel(Shown("対象差込データ"_sj), this);
    typeLabel->setBuddy(InsertDataTypeComboBox);
    grid->addWidget(typeLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(InsertDataTypeComboBox, 0, 1, 1, 2);
    XPosEdit = sorvi::designer::MakeLengthEdit(this, "XPosEdit");
    YPosEdit = sorvi::designer::MakeLengthEdit(this, "YPosEdit");
    IntervalEdit = sorvi::designer::MakeLengthEdit(this, "IntervalEdit");
    sorvi::designer::AddLengthRow(*grid, 1, "Ｘ："_sj, XPosEdit);
    sorvi::designer::AddLengthRow(*grid, 2, "Ｙ："_sj, YPosEdit);
    sorvi::designer::AddLengthRow(*grid, 3, "間隔："_sj, IntervalEdit);
    layout->addLayout(grid);
    ArrangeAttributesCheckBox = new QCheckBox(Shown("フォント、印刷形式を統一する"_sj), this);
    ArrangeAttributesCheckBox->setObjectName("ArrangeAttributesCheckBox");
    layout->addWidget(ArrangeAttributesCheckBox);
    // The button row's help action opens the designer help on this dialog's topic.
    layout->addLayout(sorvi::shellqt::MakeDialogButtons(*this, sorvi::designer::HelpOn(902001)).row);
}

void TArrangeInsertDataForm::SetArrange(const ArrangeInsertChoice& arrange)
{
    // The names are kept so that Arrange returns the same list the chosen index refers to.
    names_ = arrange.typeNames;
    InsertDataTypeComboBox->clear();
    for (const std::string& name : names_)
        InsertDataTypeComboBox->addItem(Shown(name));
    InsertDataTypeComboBox->setCurrentIndex(arrange.chosen);
    XPosEdit->setText(Shown(arrange.x));
    YPosEdit->setText(Shown(arrange.y));
    IntervalEdit->setText(Shown(arrange.interval));
    ArrangeAttributesCheckBox->setChecked(arrange.unify);
}

ArrangeInsertChoice TArrangeInsertDataForm::Arrange() const
{
    ArrangeInsertChoice arrange;
    arrange.typeNames = names_;
    // The index is -1 when the list is empty.
    arrange.chosen = InsertDataTypeComboBox->currentIndex();
    // The edits are returned as text, not parsed into lengths.
    arrange.x = Cp932Of(XPosEdit->text());
    arrange.y = Cp932Of(YPosEdit->text());
    arrange.interval = Cp932Of(IntervalEdit->text());
    arrange.unify = ArrangeAttributesCheckBox->isChecked();
    return arrange;
}
