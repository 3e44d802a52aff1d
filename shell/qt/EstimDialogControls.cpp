/*
 * Two pieces for the estimating dialogs: a validator that maps CheckNumberEntry's verdict on the
 * typed bytes to Qt's three validation states, and a factory that builds the priority group box
 * and returns its two radio buttons to the caller.
 */
#include "shell/qt/EstimDialogControls.h"

#include "platform/qt/QtText.h"
#include "common/text/SjisLiteral.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace sorvi::shellqt {

NumberValidator::NumberValidator(const sorvi::dialogs::NumberField& field, QObject* parent)
    : QValidator(parent), field_(field)
{
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    // A text that cannot be turned into bytes is refused before any number check runs.
    const std::optional<std::string> bytes = sorvi::platform::qt::FromQString(input);
    if (!bytes)
        return Invalid;
    switch (sorvi::dialogs::CheckNumberEntry(*bytes, field_)) {
    case sorvi::dialogs::NumberEntry::Complete: return Acceptable;
    case sorvi::dialogs::NumberEntry::Unfinished: return Intermediate;
    case sorvi::dialogs::NumberEntry::Refused: break;
    }
    return Invalid;
}

PriorityButtons MakePriorityGroup(const char* name, QWidget* parent)
{
    auto* box = new QGroupBox(ShownText("優先モード"_sj), parent);
    box->setObjectName(name);
    auto* fromEstim = new QRadioButton(ShownText("基準見積から"_sj), box);
    fromEstim->setObjectName("RadioButtonFromEstim");
    auto* fromYosan = new QRadioButton(ShownText("実行予算から"_sj), box);
    fromYosan->setObjectName("RadioButtonFromYosan");
    // Both buttons have the box as their parent, so Qt makes them mutually exclusive; neither is
    // checked here.
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(fromEstim);
    layout->addWidget(fromYosan);
    return {box, fromEstim, fromYosan};
}

} // namespace sorvi::shellqt
