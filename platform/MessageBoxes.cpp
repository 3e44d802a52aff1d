#include "MessageBoxes.h"

namespace sorvi::platform {

namespace {

MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

} // namespace

MessageAnswer RecordingMessageBoxes::Show(const MessageBoxRequest& request)
{
    std::lock_guard lock(mutex_);
    shown_.push_back(request);
    if (answers_.empty())
        return DefaultAnswer(request.buttons);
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
