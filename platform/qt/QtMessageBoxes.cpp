/*
 * Maps the platform's icon, button and answer values onto QMessageBox's and back, and builds each
 * box on the GUI thread. FirstButton and UnattendedAnswer choose the default and escape buttons,
 * and the unattended answer also stands in when no standard button was clicked. The beeper only
 * forwards to its callable on the GUI thread.
 */
#include "platform/qt/QtMessageBoxes.h"

#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace sorvi::platform::qt {

namespace {

QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators; such a box shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A buttons value outside the enumerators gives a box with OK alone.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

std::optional<MessageAnswer> AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    // Any other button, including NoButton when the box closed without a click, gives nothing, so
    // ShowHere picks the answer.
    default: return std::nullopt;
    }
}

// On the GUI thread.
MessageAnswer ShowHere(const MessageBoxRequest& request)
{
    QMessageBox box(IconOf(request.icon), ToQString(request.caption), ToQString(request.text),
                    ButtonsOf(request.buttons), QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Both buttons come from the same request.buttons as ButtonsOf's set, so they are among the
    // buttons shown; for YesNo, Yes is the default.
    box.setDefaultButton(ButtonOf(FirstButton(request.buttons)));
    box.setEscapeButton(ButtonOf(UnattendedAnswer(request.buttons)));
    box.exec();
    // A box closed without a button (the program ending under it) confirms
    // nothing.
    const std::optional<MessageAnswer> answer = AnswerOf(box.standardButton(box.clickedButton()));
    return answer.value_or(UnattendedAnswer(request.buttons));
}

} // namespace

MessageAnswer QtMessageBoxes::Show(const MessageBoxRequest& request)
{
    // The request is captured by reference; this is sound because CallOnGuiThread waits for the
    // box's answer before returning.
    return CallOnGuiThread([&request] { return ShowHere(request); });
}

// An empty callable falls back to QApplication::beep, so beep_ always holds something to call.
QtBeeper::QtBeeper(std::function<void()> beep) : beep_(beep ? std::move(beep) : &QApplication::beep)
{
}

void QtBeeper::Tone(int, int)
{
    // Frequency and duration are dropped; every tone sounds the same beep.
    RunOnGuiThread(beep_);
}

void QtBeeper::Sound(SystemSound)
{
    RunOnGuiThread(beep_);
}

} // namespace sorvi::platform::qt
