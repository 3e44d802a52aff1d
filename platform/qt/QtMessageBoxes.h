#pragma once
// Message boxes and beeps of the desktop. A box is a QMessageBox shown
// modally on the GUI thread, owned by the active window; a call from a
// document thread is carried over and waits for the answer.
#include "platform/MessageBoxes.h"

#include <functional>

namespace sorvi::platform::qt {

// The box shows its caption and text as plain text (a '<' in a message is no
// markup), with the icon and buttons asked for; its first button (OK, or Yes)
// is the default. Escape (and closing the box) answers what confirms
// nothing: OK in an OK box, Cancel where there is one, else No.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(const MessageBoxRequest& request) override;
};

// Qt has no tone generator: a tone, whatever its frequency and length,
// sounds as the desktop's beep, and so does each kind of system sound.
class QtBeeper final : public Beeper {
public:
    // The beep runs on the GUI thread; QApplication::beep unless given.
    explicit QtBeeper(std::function<void()> beep = {});
    void Tone(int frequency, int durationMs) override;
    void Sound(SystemSound sound) override;

private:
    std::function<void()> beep_;
};

} // namespace sorvi::platform::qt
