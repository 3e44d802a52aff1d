#pragma once
// The file-open, file-save and folder dialogs: the interface the core calls, and the
// recording implementation used headless and by the tests. The Qt
// implementation shows a QFileDialog on the GUI thread (a document thread's
// call is carried over and waits for the answer).
//
// Title, filter and proposed name are CP932, as everywhere in the program;
// an implementation that shows them converts at its edge. Paths are native.
//
// Every implementation must be safe to call from any thread.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sorvi::platform {

struct FileDialogRequest {
    std::string title;                   // CP932
    std::string filter;                  // CP932: "description|pattern" pairs, '|'-separated
    std::filesystem::path initialFolder; // where the dialog starts
    std::string fileName;                // CP932: the name proposed, may be empty
    int filterIndex = 1;                 // 1-based: the filter selected first
    // Save dialogs: a chosen file name that CP932 cannot hold is refused
    // with a message and the dialog stays open (an estimate is titled and
    // listed by its name, in CP932).
    bool nameInCp932 = false;
    // Open dialogs: the extension (without the dot) given to a typed name
    // that has none, so that 「見積 様式」 finds 「見積 様式.qzLay」; empty for
    // none.
    std::string defaultExtension{};
};

// The answer of a save dialog: the name as chosen (the dialog appends no
// extension) and the filter selected when it closed.
struct SaveFileChoice {
    std::filesystem::path path;
    int filterIndex = 1; // 1-based
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows a modal dialog for choosing one existing file; the chosen file,
    // or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) = 0;
    // Shows a modal dialog for naming a file to write; before it closes on
    // the name of an existing file it asks whether to overwrite it. Nothing
    // when the dialog was cancelled.
    virtual std::optional<SaveFileChoice> SaveFile(const FileDialogRequest& request) = 0;
    // Shows a modal dialog for choosing one existing folder, starting in the
    // request's initial folder (filter and file name are not used); the
    // chosen folder, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> ChooseFolder(const FileDialogRequest& request) = 0;
};

// Records every dialog and answers from a script. With no scripted answer a
// dialog is cancelled: an unattended run never picks a file.
class RecordingFileDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) override;
    std::optional<SaveFileChoice> SaveFile(const FileDialogRequest& request) override;
    // Folder dialogs are recorded and answered like open dialogs.
    std::optional<std::filesystem::path> ChooseFolder(const FileDialogRequest& request) override;

    // Queues the answer of the next open dialog shown (nothing: cancelled).
    void QueueAnswer(std::optional<std::filesystem::path> answer);
    // Queues the answer of the next save dialog shown (nothing: cancelled).
    void QueueSaveAnswer(std::optional<SaveFileChoice> answer);

    // Every dialog shown, open and save, in order.
    std::vector<FileDialogRequest> Shown() const;
    std::size_t Count() const;
    // How many of them were save dialogs.
    std::size_t SaveCount() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<FileDialogRequest> shown_;
    std::size_t saves_ = 0;
    std::deque<std::optional<std::filesystem::path>> answers_;
    std::deque<std::optional<SaveFileChoice>> saveAnswers_;
};

} // namespace sorvi::platform
