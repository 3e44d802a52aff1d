#pragma once
// Controls the windows of both programs share: the byte-limit validator of
// CP932 texts, the input-method state of a control, the dialog buttons, an
// edit with its up-down arrows, and the CP932 text of a control.
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace sorvi::shellqt {

// Accepts a text that CP932 can hold in at most limit bytes; a character
// CP932 cannot hold, or one more byte, is refused as it is typed.
class ByteLimitValidator final : public QValidator {
    Q_OBJECT

public:
    ByteLimitValidator(int limit, QObject* parent);
    State validate(QString& input, int& pos) const override;
    int Limit() const { return limit_; }

private:
    int limit_;
};

// Makes the edit beep at every input its validator or length refuses, so
// that nothing typed is lost without a sign.
void BeepOnRefusal(QLineEdit& edit);

// The input method opened (typing Japanese) or closed (numbers, codes).
void SetInputMethodOpen(QWidget& control, bool open);

// A CP932 text as Qt shows it, and a control's text as CP932 (characters
// CP932 cannot hold never reach the controls that use the validator; any
// other control's such character is dropped).
QString ShownText(std::string_view cp932);
std::string Cp932Of(const QString& text);

// What Enter does in a dialog: press OK (or the button that has the
// focus), or move the focus to the next control, in the dialogs whose form
// walks its fields with Enter itself.
enum class EnterKey { PressesOk, NextField };

// The buttons of a dialog, right-aligned: OK (accept), 「キャンセル」 (reject)
// and, when help is given, 「ヘルプ(&H)」. Esc is Cancel. With
// EnterKey::PressesOk, OK is the default button: Enter presses it, or the
// button that has the focus. With EnterKey::NextField, Enter presses none of
// them and the dialog's own key handler moves the focus.
struct DialogButtons {
    QHBoxLayout* row;
    QPushButton* ok;
    QPushButton* cancel;
};
DialogButtons MakeDialogButtons(QDialog& dialog, std::function<void()> help, EnterKey enter = EnterKey::PressesOk);

// An edit whose up and down arrows step a whole number within a range and
// write it into the edit; the text the user types is what counts.
class UpDownEdit final : public QWidget {
    Q_OBJECT

public:
    UpDownEdit(int minimum, int maximum, QWidget* parent);
    QLineEdit* Edit() const { return edit_; }
    // The arrows' position, and the edit's text.
    void SetPosition(int position);
    int Position() const { return position_; }
    void Step(int steps);

private:
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int position_;
};

} // namespace sorvi::shellqt
