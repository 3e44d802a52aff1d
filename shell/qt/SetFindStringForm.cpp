#include "shell/qt/SetFindStringForm.h"

#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Typing or pasting a character CP932 cannot hold changes nothing: the text
// is refused at input, never shortened later.
class Cp932Validator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        return sorvi::platform::qt::FromQString(input) ? Acceptable : Invalid;
    }
};

} // namespace

TSetFindStringForm::TSetFindStringForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SetFindStringForm");
    setModal(true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(280);
    ComboBox1->setValidator(new Cp932Validator(ComboBox1));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OKButton = buttons->button(QDialogButtonBox::Ok);
    CancelButton = buttons->button(QDialogButtonBox::Cancel);
    OKButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComboBox1);
    layout->addWidget(buttons);
    ComboBox1->setFocus();
}

std::optional<std::string> TSetFindStringForm::SearchText() const
{
    return sorvi::platform::qt::FromQString(ComboBox1->currentText());
}
