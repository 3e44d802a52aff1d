/*
 * Implements the shared dialog controls: a validator that counts a text's CP932 bytes, helpers for
 * the refusal beep and the input-method state, the round trip of control text to CP932, the
 * OK/Cancel/Help button row, and an edit with stepping arrows.
 */
#include "platform/qt/DialogControls.h"

#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "common/text/SjisLiteral.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

namespace sorvi::shellqt {

ByteLimitValidator::ByteLimitValidator(int limit, QObject* parent) : QValidator(parent), limit_(limit)
{
}

QValidator::State ByteLimitValidator::validate(QString& input, int&) const
{
    const std::optional<std::string> bytes = sorvi::platform::qt::FromQString(input);
    // A text that CP932 cannot encode, or one longer than limit bytes, is refused; with limit 4,
    // two double-byte characters pass and a third does not.
    if (!bytes || static_cast<int>(bytes->size()) > limit_)
        return Invalid;
    return Acceptable;
}

void BeepOnRefusal(QLineEdit& edit)
{
    // The edit is the connection's context, so the connection ends with the edit.
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit,
                     [] { sorvi::platform::CurrentBeeper()->Sound(sorvi::platform::SystemSound::Standard); });
}

void SetInputMethodOpen(QWidget& control, bool open)
{
    control.setAttribute(Qt::WA_InputMethodEnabled, open);
    control.setInputMethodHints(open ? Qt::ImhNone : Qt::ImhPreferLatin);
}

QString ShownText(std::string_view cp932)
{
    return sorvi::platform::qt::ToQString(cp932);
}

std::string Cp932Of(const QString& text)
{
    if (std::optional<std::string> bytes = sorvi::platform::qt::FromQString(text))
        return *bytes;
    // When the whole text fails, each character is converted on its own and those that fail are
    // dropped.
    std::string kept;
    for (const QChar c : text)
        if (const std::optional<std::string> one = sorvi::platform::qt::FromQString(QString(c)))
            kept += *one;
    return kept;
}

DialogButtons MakeDialogButtons(QDialog& dialog, std::function<void()> help, EnterKey enter)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName("BitBtn1");
    auto* cancel = new QPushButton(ShownText("キャンセル"_sj), &dialog);
    cancel->setObjectName("BitBtn2");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    if (help) {
        auto* button = new QPushButton(ShownText("ヘルプ(&H)"_sj), &dialog);
        button->setObjectName("BitBtn3");
        QObject::connect(button, &QPushButton::clicked, &dialog, std::move(help));
        row->addWidget(button);
    }
    // A button that has the focus takes Enter only where OK is the
    // default: elsewhere Enter belongs to the dialog's own key handler.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        button->setAutoDefault(enter == EnterKey::PressesOk);
    if (enter == EnterKey::PressesOk)
        ok->setDefault(true);
    // The row has no parent layout; the caller places it in the dialog.
    return {row, ok, cancel};
}

UpDownEdit::UpDownEdit(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), up_(new QToolButton(this)), down_(new QToolButton(this)),
      minimum_(minimum), maximum_(maximum), position_(minimum)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        // The arrows never take the focus, so a click leaves it in the edit; auto-repeat keeps
        // stepping while an arrow is held.
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(button);
    }
    row->addLayout(arrows);
    // Focus given to this widget goes to the edit. The edit's text stays empty until the first
    // step.
    setFocusProxy(edit_);
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownEdit::SetPosition(int position)
{
    // std::clamp needs minimum not above maximum; in the range 1 to 10, a step of 1 from 10 stays
    // at 10.
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDownEdit::Step(int steps)
{
    SetPosition(position_ + steps);
    // Only Step writes the text; neither SetPosition nor typing changes the other.
    edit_->setText(QString::number(position_));
}

} // namespace sorvi::shellqt
