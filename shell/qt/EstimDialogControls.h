#pragma once
// Controls of the estimating program's dialogs: the validator of number
// fields and the priority group. The controls both programs share are in
// platform/qt/DialogControls.h.
#include "platform/qt/DialogControls.h"
#include "shell/dialogs/NumberField.h"

#include <QValidator>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace sorvi::shellqt {

// Accepts only what may become a number of the field: a text the field
// refuses (a letter, a minus, a decimal too many, a value above its range)
// is refused as it is typed; one below the range is let through for the
// dialog's OK to name.
class NumberValidator final : public QValidator {
    Q_OBJECT

public:
    NumberValidator(const sorvi::dialogs::NumberField& field, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    sorvi::dialogs::NumberField field_;
};

// The group 「優先モード」 with its buttons 「基準見積から」 and 「実行予算から」.
struct PriorityButtons {
    QGroupBox* box;
    QRadioButton* fromEstim;
    QRadioButton* fromYosan;
};
PriorityButtons MakePriorityGroup(const char* name, QWidget* parent);

} // namespace sorvi::shellqt
