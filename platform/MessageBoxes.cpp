/*
 * Supplies the default-button helpers and three implementations: boxes written as one line each to
 * a stream, boxes that record each request and answer from a queue, and a beeper that records
 * beeps instead of sounding them. Each implementation guards its state with its own mutex.
 */
#include "platform/MessageBoxes.h"

#include "platform/TextEncoding.h"

namespace sorvi::platform {

namespace {

// A CP932 text for the terminal; bytes that are no CP932 text go out as
// they are.
std::string ForTerminal(const std::string& text)
{
    EncodedText converted = ConvertEncoding("UTF-8", "CP932", text);
    // When the conversion fails, the original bytes are written unchanged instead of nothing.
    return converted.ok ? std::move(converted.text) : text;
}

// The kind of a box by its icon, in the order of MessageIcon.
constexpr const char* kKinds[] = {"message", "information", "warning", "error", "question"};

const char* NameOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return "OK";
    case MessageAnswer::Cancel: return "Cancel";
    case MessageAnswer::Yes: return "Yes";
    case MessageAnswer::No: return "No";
    }
    return "";
}

} // namespace

MessageAnswer FirstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    }
    return MessageAnswer::Ok;
}

MessageAnswer UnattendedAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo: return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

StandardErrorMessageBoxes::StandardErrorMessageBoxes(std::FILE* out) : out_(out)
{
}

MessageAnswer StandardErrorMessageBoxes::Show(const MessageBoxRequest& request)
{
    const MessageAnswer answer = FirstButton(request.buttons);
    // The icon's enumerator value indexes kKinds, so None reads "message" and Warning (2) reads
    // "warning". A Yes/No question box captioned Save with the text Quit? becomes "Save: question:
    // Quit? [Yes]"; an OK-only box gets no bracket.
    std::string line =
        ForTerminal(request.caption) + ": " + kKinds[static_cast<int>(request.icon)] + ": " + ForTerminal(request.text);
    if (request.buttons != MessageButtons::Ok)
        line += std::string(" [") + NameOf(answer) + "]";
    line += '\n';
    // The line is built before locking, so only the write and the flush are serialized, and lines
    // written through this object never interleave.
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    return answer;
}

MessageAnswer RecordingMessageBoxes::Show(const MessageBoxRequest& request)
{
    std::lock_guard lock(mutex_);
    shown_.push_back(request);
    // The request is recorded even when the queue is empty, and queued answers are used in the
    // order they were queued.
    if (answers_.empty())
        return UnattendedAnswer(request.buttons);
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void RecordingMessageBoxes::QueueAnswer(MessageAnswer answer)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

std::vector<MessageBoxRequest> RecordingMessageBoxes::Shown() const
{
    std::lock_guard lock(mutex_);
    return shown_;
}

std::size_t RecordingMessageBoxes::Count() const
{
    std::lock_guard lock(mutex_);
    return shown_.size();
}

void RecordingMessageBoxes::Clear()
{
    std::lock_guard lock(mutex_);
    shown_.clear();
    answers_.clear();
}

void RecordingBeeper::Tone(int frequency, int durationMs)
{
    std::lock_guard lock(mutex_);
    // ToneOf and SoundOf fill the fields a beep does not use with fixed values, so a recorded beep
    // compares equal to one built the same way.
    beeps_.push_back(ToneOf(frequency, durationMs));
}

void RecordingBeeper::Sound(SystemSound sound)
{
    std::lock_guard lock(mutex_);
    beeps_.push_back(SoundOf(sound));
}

std::vector<RecordedBeep> RecordingBeeper::Beeps() const
{
    std::lock_guard lock(mutex_);
    return beeps_;
}

void RecordingBeeper::Clear()
{
    std::lock_guard lock(mutex_);
    beeps_.clear();
}

} // namespace sorvi::platform
