/*
 * Lays out the project information dialog from the model's spec tables and moves data between the
 * controls and the model's fields. The constructor builds every control once and files it in
 * arrays indexed by the text, date, rate and pick-list numbers. Each showing activates the model
 * and fills the controls from it; OK copies all the controls back and then checks the rates. Text
 * fields with a pick list are editable combo boxes, so their text is always read and written
 * through TextControl.
 */
#include "shell/qt/KojiInformationForm.h"

#include "shell/qt/EstimDialogControls.h"
#include "common/messages/MessageBox.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

using namespace sorvi::dialogs;
using sorvi::shellqt::ShownText;
using sorvi::shellqt::UpDownEdit;

namespace {

constexpr long kHelpTopic = 902001;

// Where each control goes: the dates sit after the estimate number and the
// site, the note lines share one label.
QLineEdit* TextControl(QWidget* control)
{
    // An editable combo box is reached through its line edit; any other widget that is not a line
    // edit gives null.
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

} // namespace

TKojiInformationForm::TKojiInformationForm(KojiInformationModel& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setObjectName("KojiInformationForm");
    setWindowTitle(ShownText(KojiInformationCaption()));
    auto* grid = new QGridLayout;
    int row = 0;
    // Each row puts its label in column 0 and its control across columns 1 to 3; an empty label
    // leaves column 0 blank.
    const auto addRow = [&](const char* label, QWidget* control, int span = 3) {
        if (label[0] != '\0')
            grid->addWidget(new QLabel(ShownText(label), this), row, 0);
        grid->addWidget(control, row, 1, 1, span);
        ++row;
    };
    const auto makeText = [&](KojiText t) -> QWidget* {
        const KojiTextSpec& spec = KojiTextSpecs()[static_cast<std::size_t>(t)];
        QWidget* control = nullptr;
        // A text with a pick list becomes an editable combo box that never adds typed text to its
        // list. It is filed in lists_ under the spec's list number so that Fill can refill it.
        if (spec.pickList >= 0) {
            auto* box = new QComboBox(this);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMaxVisibleItems(20);
            lists_[static_cast<std::size_t>(spec.pickList)] = box;
            control = box;
        } else {
            control = new QLineEdit(this);
        }
        control->setObjectName(spec.control);
        QLineEdit* edit = TextControl(control);
        // The byte limit goes on the line edit where the typing happens; the input-method state is
        // set on that edit and also on the outer control, which for a combo box is the box itself.
        edit->setValidator(new sorvi::shellqt::ByteLimitValidator(spec.limit, edit));
        sorvi::shellqt::SetInputMethodOpen(*edit, spec.imeOpen);
        sorvi::shellqt::SetInputMethodOpen(*control, spec.imeOpen);
        texts_[static_cast<std::size_t>(t)] = control;
        return control;
    };
    const auto makeDate = [&](KojiDate d) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(KojiDateSpecs()[static_cast<std::size_t>(d)].control);
        // Dates are limited to 10 bytes and are typed with the input method closed.
        edit->setValidator(new sorvi::shellqt::ByteLimitValidator(10, edit));
        sorvi::shellqt::SetInputMethodOpen(*edit, false);
        dates_[static_cast<std::size_t>(d)] = edit;
        return edit;
    };

    // Estimate number and submission date on one line.
    {
        auto* line = new QHBoxLayout;
        line->addWidget(makeText(KojiText::EstimateNo), 1);
        // This row's left label comes from the first text spec and its middle label from the first
        // date spec; the period row below uses date labels 1 and 2 in the same way.
        line->addWidget(new QLabel(ShownText(KojiDateSpecs()[0].label), this));
        line->addWidget(makeDate(KojiDate::Submission), 1);
        grid->addWidget(new QLabel(ShownText(KojiTextSpecs()[0].label), this), row, 0);
        grid->addLayout(line, row, 1, 1, 3);
        ++row;
    }
    for (KojiText t :
         {KojiText::Customer, KojiText::Customer2, KojiText::Honorific, KojiText::ProjectName, KojiText::Site})
        addRow(KojiTextSpecs()[static_cast<std::size_t>(t)].label, makeText(t));
    {
        auto* line = new QHBoxLayout;
        line->addWidget(makeDate(KojiDate::PeriodStart), 1);
        line->addWidget(new QLabel(ShownText(KojiDateSpecs()[2].label), this));
        line->addWidget(makeDate(KojiDate::PeriodEnd), 1);
        grid->addWidget(new QLabel(ShownText(KojiDateSpecs()[1].label), this), row, 0);
        grid->addLayout(line, row, 1, 1, 3);
        ++row;
    }
    for (KojiText t : {KojiText::Validity, KojiText::PaymentTerms, KojiText::Note1, KojiText::Note2, KojiText::Note3,
                       KojiText::PersonInCharge})
        addRow(KojiTextSpecs()[static_cast<std::size_t>(t)].label, makeText(t));

    // The rates, the priority and the class.
    auto* rates = new QGridLayout;
    for (std::size_t i = 0; i < kKojiRateCount; ++i) {
        const KojiRateSpec& spec = KojiRateSpecs()[i];
        // Each rate is an up-down edit over its spec's range whose typing is checked by that
        // rate's NumberValidator, followed by a percent label in the third column.
        auto* edit = new UpDownEdit(spec.minimum, spec.maximum, this);
        edit->Edit()->setObjectName(spec.control);
        edit->Edit()->setValidator(new sorvi::shellqt::NumberValidator(KojiRateField(static_cast<KojiRate>(i)), edit));
        sorvi::shellqt::BeepOnRefusal(*edit->Edit());
        sorvi::shellqt::SetInputMethodOpen(*edit->Edit(), false);
        rates_[i] = edit;
        rates->addWidget(new QLabel(ShownText(spec.label), this), static_cast<int>(i), 0);
        rates->addWidget(edit, static_cast<int>(i), 1);
        rates->addWidget(new QLabel(ShownText("％"_sj), this), static_cast<int>(i), 2);
    }
    const sorvi::shellqt::PriorityButtons priority = sorvi::shellqt::MakePriorityGroup("GroupBox1", this);
    fromEstim_ = priority.fromEstim;
    fromYosan_ = priority.fromYosan;
    auto* lower = new QHBoxLayout;
    lower->addLayout(rates);
    lower->addWidget(priority.box);
    // The rates and the priority group share one grid row that spans all four columns.
    grid->addLayout(lower, row++, 0, 1, 4);
    addRow(KojiTextSpecs()[static_cast<std::size_t>(KojiText::EstimateClass)].label, makeText(KojiText::EstimateClass));

    const sorvi::shellqt::DialogButtons buttons = sorvi::shellqt::MakeDialogButtons(
        *this, [] { ShowHelp(HH_HELP_CONTEXT, kHelpTopic); }, sorvi::shellqt::EnterKey::NextField);
    ok_ = buttons.ok;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TKojiInformationForm::TextEdit(KojiText text) const
{
    return TextControl(texts_[static_cast<std::size_t>(text)]);
}

void TKojiInformationForm::Fill()
{
    const KojiInformationFields& f = model_.Fields();
    for (std::size_t i = 0; i < kKojiPickListCount; ++i) {
        QComboBox* box = lists_[i];
        // The lists are refilled before the texts are set. Adding the first item to an empty combo
        // box makes it current and puts it in the edit, so setting the text afterwards keeps the
        // model's text.
        box->clear();
        for (const std::string& entry : model_.List(i))
            box->addItem(ShownText(entry));
    }
    for (std::size_t i = 0; i < kKojiTextCount; ++i)
        TextControl(texts_[i])->setText(ShownText(f.texts[i]));
    for (std::size_t i = 0; i < kKojiDateCount; ++i)
        dates_[i]->setText(ShownText(f.dates[i]));
    for (std::size_t i = 0; i < kKojiRateCount; ++i) {
        rates_[i]->SetPosition(f.steps[i]);
        rates_[i]->Edit()->setText(ShownText(f.rates[i]));
    }
    // Mode 0 checks fromEstim and any other value checks fromYosan; OK writes the choice back as 0
    // or 1, so a stored 2 comes back as 1.
    fromEstim_->setChecked(f.priorityMode == 0);
    fromYosan_->setChecked(f.priorityMode != 0);
}

void TKojiInformationForm::showEvent(QShowEvent* event)
{
    // The model is activated before the fill so that the controls show what it holds at this
    // showing.
    model_.Activate();
    Fill();
    QDialog::showEvent(event);
    // Focus goes to the first text control once the base show has run.
    texts_[0]->setFocus();
}

void TKojiInformationForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter only move the focus, so they never close the dialog from a field.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKojiInformationForm::accept()
{
    // All controls are copied into the model before the range check, so a refused OK still leaves
    // the typed values in the model's fields.
    KojiInformationFields& f = model_.Fields();
    for (std::size_t i = 0; i < kKojiTextCount; ++i)
        f.texts[i] = sorvi::shellqt::Cp932Of(TextControl(texts_[i])->text());
    for (std::size_t i = 0; i < kKojiDateCount; ++i)
        f.dates[i] = sorvi::shellqt::Cp932Of(dates_[i]->text());
    for (std::size_t i = 0; i < kKojiRateCount; ++i)
        f.rates[i] = sorvi::shellqt::Cp932Of(rates_[i]->Edit()->text());
    f.priorityMode = fromEstim_->isChecked() ? 0 : 1;
    // A rate out of its range is named, and the dialog stays with the
    // rate's edit to correct.
    if (const std::optional<KojiRate> wrong = RateOutOfRange(f)) {
        // Only the rate that RateOutOfRange names is reported, and the dialog stays open with that
        // rate's text selected for retyping.
        MsgWarning(RateRangeMessage(*wrong).c_str(), KojiInformationCaption());
        QLineEdit* edit = RateEdit(*wrong)->Edit();
        edit->setFocus();
        edit->selectAll();
        return;
    }
    QDialog::accept();
}
