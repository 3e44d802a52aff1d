#pragma once
// Whether the files on the clipboard were cut (to be moved by the paste) or
// copied. The clipboard keeps it in its own format beside the file list
// (Clipboard::kFileCutMarkFormat, "1" for a cut, "0" for a copy); file
// managers of the desktop read and write it in two conventions, which a
// desktop clipboard converts with these functions:
// - x-special/gnome-copied-files: a first line "cut" or "copy", then the
//   file URLs, one a line;
// - application/x-kde-cutselection: "1" when the files were cut.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::platform {

inline constexpr std::string_view kCutMark = "1";
inline constexpr std::string_view kCopyMark = "0";

// The mark's data of a cut or a copy.
std::string_view FileCutMark(bool cut);
// True when the mark's data says cut (its first byte is '1').
bool IsCutMark(std::string_view mark);

// The gnome convention's bytes: "cut" or "copy", then each URL on a line.
std::string GnomeCopiedFiles(bool cut, const std::vector<std::string>& urls);
// What the gnome convention's first line says: true cut, false copy,
// nothing when it is neither word (a carriage return before the line end is
// allowed).
std::optional<bool> GnomeCopiedFilesCut(std::string_view bytes);
// The kde convention: a cut when its text, spaces and line ends aside, is "1".
bool KdeCutSelectionCut(std::string_view bytes);

} // namespace sorvi::platform
