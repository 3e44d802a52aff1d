/*
 * Builds the search-text dialog and keeps its combo box in step with the search history. The
 * constructor loads the history, fills the drop-down from it and empties the edit text.
 * ConfirmText reads the box as CP932, lets the history pick the form to keep, then refills the
 * drop-down and shows that form. The destructor saves the history. A validator on the box refuses
 * any text that FromQString cannot convert, so SearchText gives nothing only for text set around
 * the box.
 */
#include "shell/qt/SetFindStringForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"
#include "shell/qt/EstimDialogControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

// Typing or pasting a character CP932 cannot hold changes nothing: the text
// is refused at input, never shortened later.
class Cp932Validator final : public QValidator {
public:
    using QValidator::QValidator;

    // The whole input is converted on each edit, and the cursor position is ignored. Invalid makes
    // the line edit keep its previous text instead of taking the edit.
    State validate(QString& input, int&) const override
    {
        return sorvi::platform::qt::FromQString(input) ? Acceptable : Invalid;
    }
};

} // namespace

TSetFindStringForm::TSetFindStringForm(QWidget* parent, sorvi::dialogs::SearchHistory history)
    : QDialog(parent), history_(std::move(history))
{
    setObjectName("SetFindStringForm");
    setModal(true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    // NoInsert keeps Enter from adding the typed text as an item, so the list changes only through
    // ShowHistory.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(280);
    ComboBox1->setValidator(new Cp932Validator(ComboBox1));

    auto* prompt = new QLabel(sorvi::shellqt::ShownText("文 字 列"_sj), this);
    prompt->setObjectName("Label1");
    prompt->setBuddy(ComboBox1);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(prompt);
    textRow->addWidget(ComboBox1, 1);

    const sorvi::shellqt::DialogButtons buttons = sorvi::shellqt::MakeDialogButtons(*this, {});
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(buttons.row);
    // History first, then the list, then clearEditText: filling an empty combo box makes its first
    // item current, which would otherwise put the latest history entry in the box.
    history_.Load();
    ShowHistory();
    ComboBox1->clearEditText();
    ComboBox1->setFocus();
}

TSetFindStringForm::~TSetFindStringForm()
{
    // A history that cannot be written is lost without a message.
    (void)history_.Save();
}

void TSetFindStringForm::ShowHistory()
{
    // Cleared first so that each refill does not repeat items. Items keep the history's order.
    ComboBox1->clear();
    for (const std::string& item : history_.Items())
        ComboBox1->addItem(sorvi::platform::qt::ToQString(item));
}

std::optional<std::string> TSetFindStringForm::ConfirmText()
{
    const std::optional<std::string> typed = SearchText();
    if (!typed)
        return std::nullopt;
    // When Confirm gives nothing, the list and the box stay as they were.
    std::optional<std::string> chosen = history_.Confirm(*typed);
    if (chosen) {
        ShowHistory();
        // Set after ShowHistory, because refilling resets the edit text to the first item.
        ComboBox1->setEditText(sorvi::platform::qt::ToQString(*chosen));
    }
    return chosen;
}

std::optional<std::string> TSetFindStringForm::SearchText() const
{
    return sorvi::platform::qt::FromQString(ComboBox1->currentText());
}
