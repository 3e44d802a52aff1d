#pragma once
// The explorer's four file commands: Cut, Copy, Paste and Delete.
//
// Cut, Copy and Delete act on the files of the selected rows, gathered
// anew at each command; with none nothing happens, and a selection of more
// than kMaxCommandFiles files is refused. Cut and Copy put the files on the
// clipboard with the mark of a cut or a copy; Paste puts the clipboard's
// files into the listed folder (moved after a cut, then the clipboard is
// emptied; copied after a copy), by CopyFilesTo's naming rule; Delete asks,
// then moves each file to the trash, and removes one the trash cannot take
// only when the user says so. A command that cannot run at all says
// "InvokeCommand failed"; files that could not be handled are named in one
// message. While a command runs the explorer is busy (its idle turn waits)
// and the hourglass shows.
//
// The changes on disk reach the list through its folder watch, at a later
// idle turn.
#include "explorer/core/CopyFilesTo.h"
#include "explorer/core/SelectEstimFileLogic.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace sorvi::explorer {

inline constexpr std::size_t kMaxCommandFiles = 1023;

// The message of a command that could not run.
inline constexpr const char* kInvokeCommandFailed = "InvokeCommand failed";

// Names the files that could not be handled, in one message; nothing when
// there are none.
void ReportUnhandledFiles(const std::vector<std::filesystem::path>& files);

class ExplorerFileCommands {
public:
    explicit ExplorerFileCommands(SelectEstimFileLogic& logic, SameFilesystemTest same = SameFilesystem);

    void FileCutClick() { PutOnClipboard(true); }
    void FileCopyClick() { PutOnClipboard(false); }
    void FilePasteClick();
    void FileDeleteClick();

private:
    // The selected files, gathered anew; false when there are none or too
    // many.
    bool CollectForCommand();
    void PutOnClipboard(bool cut);

    SelectEstimFileLogic& logic_;
    SameFilesystemTest same_;
};

} // namespace sorvi::explorer
