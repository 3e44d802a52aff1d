#pragma once
// The file-open, file-save and folder dialogs of the desktop: a QFileDialog shown modally on the GUI
// thread, owned by the active window; a call from a document thread is
// carried over and waits for the answer.
#include "platform/FileDialogs.h"

class QFileDialog;

namespace sorvi::platform::qt {

// Gives the dialog the Japanese names of the kinds of its entries
// (「フォルダー」, 「qzDat ファイル」), which Qt's translation leaves in
// English. Every file dialog of the programs gets them.
void UseJapaneseEntryKinds(QFileDialog& dialog);

// The dialog is Qt's own (not the desktop's native one), so that it looks and
// behaves the same on every desktop. Its filter list comes from the request's
// "description|pattern" pairs, each shown as "description (patterns)" with
// the ';'-separated patterns; it starts in the initial folder with the
// proposed name selected. The open dialog takes only an existing file; the
// save dialog starts on the request's filter, appends the selected filter's
// extension to a name typed without one and asks before it overwrites a file.
class QtFileDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> OpenFile(const FileDialogRequest& request) override;
    std::optional<SaveFileChoice> SaveFile(const FileDialogRequest& request) override;
    // Folders only, starting in the initial folder.
    std::optional<std::filesystem::path> ChooseFolder(const FileDialogRequest& request) override;
};

} // namespace sorvi::platform::qt
