#pragma once
// Copying or moving files into a folder of the explorer, for a paste and
// for a drop, with the explorer's rule for names that are taken: a file
// whose name the folder holds gets the first free "(n)" name, n from 1 to
// 1000, put where the name's first "(" stood, else before its extension
// ("見積(3).qzDat" becomes "見積(1).qzDat", "memo" becomes "memo(1)"); with
// all of them taken the file is left where it is, without a message.
//
// A copy never replaces a file: it is written to a temporary file of the
// target folder (a name the list never shows), takes the source's
// modification time and permissions, and is then given its name only if
// that name is still free; a name taken meanwhile makes it try the next
// number. A moved file's source is deleted only after its copy exists.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sorvi::explorer {

enum class MoveRule {
    Never,            // a copy-paste: the sources stay
    WithinFilesystem, // a drop: moved within one filesystem, copied across
    Always,           // a cut-paste: moved
};

// Whether a source file and a target folder lie on one filesystem.
using SameFilesystemTest =
    std::function<bool(const std::filesystem::path& source, const std::filesystem::path& targetFolder)>;
// The st_dev of both compared (false when either cannot be read).
bool SameFilesystem(const std::filesystem::path& source, const std::filesystem::path& targetFolder);

// The file name with "(n)" in place of everything from its first "(" on,
// else before its extension (from the last ".").
std::string NumberedName(const std::string& fileName, int n);

struct CopyOutcome {
    int handled = 0;                           // files copied or moved
    std::vector<std::filesystem::path> failed; // in list order: not copied or not moved (folders too)
};

// Called with the chosen name after the copy is written and before it is
// given that name: where another program may take the name meanwhile.
using BeforeNaming = std::function<void(const std::filesystem::path& target)>;

// Copies or moves the files into the folder, the last path first.
CopyOutcome CopyFilesTo(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& paths,
                        MoveRule rule, const SameFilesystemTest& same = SameFilesystem,
                        const BeforeNaming& beforeNaming = {});

} // namespace sorvi::explorer
