#pragma once
// The file-open dialog: the interface the core calls, and the recording
// implementation used headless and by the tests. The Qt implementation shows
// a QFileDialog on the GUI thread (a document thread's call is carried over
// and waits for the answer).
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
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows a modal dialog for choosing one existing file; the chosen file,
    // or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) = 0;
};

// Records every dialog and answers from a script. With no scripted answer a
// dialog is cancelled: an unattended run never picks a file.
class RecordingFileDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) override;

    // Queues the answer of the next dialog shown (nothing: cancelled).
    void QueueAnswer(std::optional<std::filesystem::path> answer);

    std::vector<FileDialogRequest> Shown() const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<FileDialogRequest> shown_;
    std::deque<std::optional<std::filesystem::path>> answers_;
};

} // namespace sorvi::platform
