#pragma once
// The layout files of the layout folder as the estimate print names them:
// a layout is its file name without ".qzLay", its file that name and
// ".qzLay" in the layout folder. Names are CP932.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::estimprint {

// The warning shown when the layout folder cannot be reached, and its
// caption.
extern const char* const kLayoutFolderWarning;
extern const char* const kLayoutFolderCaption;

// The name of the estimate layout the program ships into a new data
// folder (data/defaults), CP932: the layout a first print takes.
extern const char* const kShippedLayoutName;

// True when the layout folder exists; otherwise the warning is shown.
bool LayoutFolderReachable();

// Empties the list and, when the layout folder can be reached, fills it
// with the names of its regular files whose names end in ".qzLay" in any
// case, without that ending ("見積.2.qzLay" is "見積.2"), sorted; names that
// CP932 cannot hold are left out. The count.
int ListLayoutFiles(std::vector<std::string>& names);

// The file of a layout name: the layout folder, the name and ".qzLay", in
// the letter case the folder holds it.
std::filesystem::path LayoutFilePath(std::string_view name);

} // namespace sorvi::estimprint
