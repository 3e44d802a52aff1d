#pragma once
// The programs' folders: the program folder (the data folder, see
// platform/DataFolder.h), the layout folder (layouts, item masters, master
// files) and the folders of the two sibling products Dorna and Pelto, kept
// in the settings "LayoutFolder", "DornaFolder" and "PeltoFolder" as path
// bytes. Every folder returned ends in '/', and the ...File helpers join a
// folder and a file name with one '/', whatever the setting ends in.
//
// File names are CP932 text (the program's own names such as "業者.txt", or
// names taken from the user); a name that is not valid CP932 gives an empty
// path, which opens nothing.
#include <filesystem>
#include <string_view>

// The setting "LayoutFolder", or the program folder when it is empty.
std::filesystem::path GetLayoutFolder();
// The setting "DornaFolder", or the program folder when it is empty.
std::filesystem::path GetDornaFolder();
// The setting "PeltoFolder"; empty when it was never set (no default).
std::filesystem::path GetPeltoFolder();

// The file in the program folder.
std::filesystem::path ProgramFolderFile(std::string_view name);
// The file in the layout folder.
std::filesystem::path LayoutFolderFile(std::string_view name);
// The item master name + ".qzItm" in the layout folder, in the spelling the
// folder holds (GetExactPathName).
std::filesystem::path ItemMasterPath(std::string_view name);
// "EstimTempData.txt" in the program folder: the rows last copied.
std::filesystem::path EstimTempDataPath();
