/*
 * Records each dialog request under one mutex and answers it from a queue of scripted answers.
 * Open and folder dialogs share one queue and save dialogs have their own; an empty queue means a
 * cancel.
 */
#include "platform/FileDialogs.h"

namespace sorvi::platform {

std::optional<std::filesystem::path> RecordingFileDialogs::OpenFile(const FileDialogRequest& request)
{
    std::lock_guard lock(mutex_);
    shown_.push_back(request);
    // The request is recorded even when no answer is queued.
    if (answers_.empty())
        return std::nullopt;
    // A queued nothing cancels too, but unlike an empty queue it is used up.
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

std::optional<SaveFileChoice> RecordingFileDialogs::SaveFile(const FileDialogRequest& request)
{
    std::lock_guard lock(mutex_);
    shown_.push_back(request);
    // Save dialogs are counted apart, since shown_ mixes them with open and folder dialogs.
    ++saves_;
    if (saveAnswers_.empty())
        return std::nullopt;
    auto answer = std::move(saveAnswers_.front());
    saveAnswers_.pop_front();
    return answer;
}

void RecordingFileDialogs::QueueSaveAnswer(std::optional<SaveFileChoice> answer)
{
    std::lock_guard lock(mutex_);
    saveAnswers_.push_back(std::move(answer));
}

std::size_t RecordingFileDialogs::SaveCount() const
{
    std::lock_guard lock(mutex_);
    return saves_;
}

std::optional<std::filesystem::path> RecordingFileDialogs::ChooseFolder(const FileDialogRequest& request)
{
    // Folder dialogs take their answers from the same queue as open dialogs, in order of showing.
    return OpenFile(request);
}

void RecordingFileDialogs::QueueAnswer(std::optional<std::filesystem::path> answer)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

std::vector<FileDialogRequest> RecordingFileDialogs::Shown() const
{
    std::lock_guard lock(mutex_);
    // A copy taken under the lock, so the caller reads it while other threads go on recording.
    return shown_;
}

std::size_t RecordingFileDialogs::Count() const
{
    std::lock_guard lock(mutex_);
    return shown_.size();
}

void RecordingFileDialogs::Clear()
{
    // Clears records, counts and both answer queues together.
    std::lock_guard lock(mutex_);
    shown_.clear();
    saves_ = 0;
    answers_.clear();
    saveAnswers_.clear();
}

} // namespace sorvi::platform
