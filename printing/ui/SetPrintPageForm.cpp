/*
 * Builds the page-choice dialog as a view of SetPrintPageModel. A radio click sets the model's
 * choice, and ShowChoice then checks the radios and enables the spin boxes from the model. Prepare
 * must run before the dialog is shown, because it alone sets the boxes' range and starting values.
 * accept writes the boxes into the model before the model's Accept, so GetRange returns what was
 * on screen at OK.
 */
#include "printing/ui/SetPrintPageForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using sorvi::platform::qt::ToQString;

TSetPrintPageForm::TSetPrintPageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SetPrintPageForm");
    setWindowTitle(ToQString("印刷するﾍﾟｰｼﾞ範囲の指定"_sj));
    RadioButton1 = new QRadioButton(ToQString("表示中のﾍﾟｰｼﾞのみを印刷する"_sj), this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton(ToQString("指定したﾍﾟｰｼﾞを印刷する"_sj), this);
    RadioButton2->setObjectName("RadioButton2");
    // The page boxes get their range in Prepare; until then they keep QSpinBox's default range.
    const auto page = [this](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        return box;
    };
    UpDown1 = page("UpDown1");
    UpDown2 = page("UpDown2");
    auto* range = new QHBoxLayout;
    // The indent places the range under the second radio, to which it belongs.
    range->addSpacing(24);
    range->addWidget(UpDown1);
    range->addWidget(new QLabel(ToQString("～"_sj), this));
    range->addWidget(UpDown2);
    range->addStretch();

    const auto buttons = sorvi::shellqt::MakeDialogButtons(*this, {});
    buttons.ok->setObjectName("OkBitBtn");
    buttons.cancel->setObjectName("CancelBitBtn");

    auto* column = new QVBoxLayout(this);
    column->addWidget(RadioButton1);
    column->addWidget(RadioButton2);
    column->addLayout(range);
    column->addLayout(buttons.row);

    // Both radios are set again from the model after every click, so what is shown always follows
    // the model.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        model_.SelectDisplayedPage(true);
        ShowChoice();
    });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        model_.SelectDisplayedPage(false);
        ShowChoice();
    });
}

void TSetPrintPageForm::Prepare(int pageCount)
{
    model_.Prepare(pageCount);
    // The limit is the model's page count, not the argument itself. With a page count of 5, both
    // boxes accept 1 to 5.
    for (QSpinBox* box : {UpDown1, UpDown2})
        box->setRange(1, model_.PageCount());
    // The values are set after the range, so the model's first and last pages are not cut down by
    // the range the box had before.
    UpDown1->setValue(model_.First());
    UpDown2->setValue(model_.Last());
    ShowChoice();
}

void TSetPrintPageForm::ShowChoice()
{
    RadioButton1->setChecked(model_.DisplayedPage());
    RadioButton2->setChecked(!model_.DisplayedPage());
    UpDown1->setEnabled(model_.RangeEnabled());
    UpDown2->setEnabled(model_.RangeEnabled());
}

void TSetPrintPageForm::accept()
{
    // Order matters: the model must hold the on-screen values before Accept runs, and
    // QDialog::accept closes the dialog with Accepted only after that.
    model_.SetFirst(UpDown1->value());
    model_.SetLast(UpDown2->value());
    model_.Accept();
    QDialog::accept();
}
