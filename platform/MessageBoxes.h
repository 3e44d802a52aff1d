#pragma once
// Modal message boxes and beeps: the interfaces the core calls, the boxes
// that serve while no user interface is installed (written to standard
// error), and the recording implementations of the tests. The Qt
// implementations show a QMessageBox on the GUI thread (a document thread's
// call is carried over and waits for the answer).
//
// Texts and captions are CP932, as everywhere in the program; an
// implementation that shows them converts at its edge.
//
// Every implementation must be safe to call from any thread.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace sorvi::platform {

// The icon of a box.
enum class MessageIcon { None, Information, Warning, Error, Question };

// The buttons of a box.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The button that closed a box. The values are the button identifiers the
// callers compare with (OK 1, Cancel 2, Yes 6, No 7).
enum class MessageAnswer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The first button of a box: its default button, the one Enter presses
// (OK, or Yes).
MessageAnswer FirstButton(MessageButtons buttons);

// The answer that confirms nothing: OK for an OK box, Cancel for a box with
// Cancel, No for a Yes/No question.
MessageAnswer UnattendedAnswer(MessageButtons buttons);

struct MessageBoxRequest {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string text;    // CP932
    std::string caption; // CP932, already defaulted by the caller
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally, owned by the active window, and returns the
    // button pressed.
    virtual MessageAnswer Show(const MessageBoxRequest& request) = 0;
};

// The boxes of a program without a user interface (a command-line tool, or a
// program that has not installed one): each box is written as one line to a
// stream, standard error by default, its texts converted to UTF-8, and
// answered with its default button, the first one (OK, or Yes), as a person
// pressing Enter would answer it.
class StandardErrorMessageBoxes final : public MessageBoxes {
public:
    explicit StandardErrorMessageBoxes(std::FILE* out = stderr);
    MessageAnswer Show(const MessageBoxRequest& request) override;

private:
    std::mutex mutex_;
    std::FILE* out_;
};

// The system sounds a box can be accompanied by.
enum class SystemSound { Standard, Information, Warning, Question };

class Beeper {
public:
    virtual ~Beeper() = default;
    // A tone of the given frequency (Hz) and duration (ms).
    virtual void Tone(int frequency, int durationMs) = 0;
    // The desktop's sound for a kind of message.
    virtual void Sound(SystemSound sound) = 0;
};

// Records every box and answers from a script. With no scripted answer an
// OK box answers Ok, a box with Cancel answers Cancel and a Yes/No question
// answers No: an unattended run never confirms anything.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(const MessageBoxRequest& request) override;

    // Queues the answer for the next box shown.
    void QueueAnswer(MessageAnswer answer);

    std::vector<MessageBoxRequest> Shown() const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
    std::deque<MessageAnswer> answers_;
};

struct RecordedBeep {
    bool isTone = false;
    int frequency = 0;                         // tones only
    int durationMs = 0;                        // tones only
    SystemSound sound = SystemSound::Standard; // system sounds only

    friend bool operator==(const RecordedBeep&, const RecordedBeep&) = default;
};

// Records every beep instead of sounding it.
class RecordingBeeper final : public Beeper {
public:
    void Tone(int frequency, int durationMs) override;
    void Sound(SystemSound sound) override;

    std::vector<RecordedBeep> Beeps() const;
    void Clear();

    static RecordedBeep ToneOf(int frequency, int durationMs)
    {
        return {true, frequency, durationMs, SystemSound::Standard};
    }
    static RecordedBeep SoundOf(SystemSound sound) { return {false, 0, 0, sound}; }

private:
    mutable std::mutex mutex_;
    std::vector<RecordedBeep> beeps_;
};

} // namespace sorvi::platform
