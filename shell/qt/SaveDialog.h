#pragma once
// The main window's save dialog: a file dialog that, before it closes on a
// chosen name, checks it with the extension of its selected filter and asks
// before an existing file is overwritten ("No" keeps it open). Each use
// gives its own filters and their extensions, so that the check takes the
// extension of the dialog in use.
#include "platform/FileDialogs.h"
#include "shell/commands/DocumentWindows.h"

#include <QFileDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SaveDialogRequest {
    std::string title;                   // CP932
    std::vector<std::string> filters;    // CP932, "description (*.ext)" for each
    std::vector<std::string> extensions; // the filters' extensions, with their dots
    std::filesystem::path initialFolder;
    std::string fileName; // CP932: the name proposed
    int filterIndex = 1;  // 1-based
    // A file name CP932 cannot hold is refused (FileDialogRequest).
    bool nameInCp932 = false;
};

class TSaveDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit TSaveDialog(QWidget* parent, const SaveDialogRequest& request);

    // The dialog shown modally: the name as chosen (without the extension the
    // check added) and the filter; nothing when cancelled.
    static std::optional<sorvi::commands::SaveChoice> Ask(QWidget* parent, const SaveDialogRequest& request);

    int FilterIndex() const;

    void accept() override;

private:
    std::vector<std::string> extensions_;
    bool nameInCp932_;
};

namespace sorvi::shellqt {

// The program's file dialogs: the desktop's open dialog, and the main
// window's save dialog above (with its own overwrite question) for every
// save asked through the platform interface. A document thread's call is
// shown on the GUI thread and waits for the answer.
class MainWindowFileDialogs final : public sorvi::platform::FileDialogs {
public:
    std::optional<std::filesystem::path> OpenFile(const sorvi::platform::FileDialogRequest& request) override;
    std::optional<sorvi::platform::SaveFileChoice> SaveFile(const sorvi::platform::FileDialogRequest& request) override;
    // The desktop's folder dialog.
    std::optional<std::filesystem::path> ChooseFolder(const sorvi::platform::FileDialogRequest& request) override;
};

} // namespace sorvi::shellqt
