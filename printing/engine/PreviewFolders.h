#pragma once
// The private folders of the preview's page files, "sorvi-preview-XXXXXX"
// in the temporary folder, and the removal of those left behind. A preview
// folder goes when its preview output does; a process killed during a
// preview leaves it, pages and all (some megabytes for a long estimate),
// and nothing else would ever remove it.
//
// Each folder therefore holds an owner file, written when the folder is
// made, that names the process which made it: its id, its start time (so
// that a later process given the same id is not taken for it), and the boot
// and the process-id namespace it ran in (an id means nothing in another
// boot, on another machine sharing the temporary folder, or in another
// container). The sweep at the program's start removes the folders of
// processes that are gone, and never one of a process still running.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::printing {

// The name of a preview folder is this prefix and the six letters or digits
// that mkdtemp chose.
inline constexpr std::string_view kPreviewFolderPrefix = "sorvi-preview-";
// The owner file in a preview folder (page files all end in ".EMF" or
// ".WMF").
inline constexpr const char* kPreviewOwnerFile = "owner";
// A preview folder whose owner cannot be told (no owner file yet, one of a
// process that cannot be looked up here, one made before folders had owner
// files) is left alone until its last change is this old: the folder may be
// one that another process has just made and not yet given its owner file.
inline constexpr std::chrono::hours kUnownedPreviewFolderAge{24};

// The process that made a preview folder. An empty field is not known.
struct PreviewOwner {
    long pid = 0;
    std::optional<std::uint64_t> startTime; // clock ticks after the boot (/proc/<pid>/stat, field 22)
    std::string boot;                       // the kernel's boot id
    std::string pidNamespace;               // the target of /proc/self/ns/pid
    bool operator==(const PreviewOwner&) const = default;
};

// This process as the owner of a preview folder.
PreviewOwner CurrentPreviewOwner();

// The owner file's text: one line "pid start boot namespace", an unknown
// field written as "-"; and back (none for a text of another form).
std::string FormatPreviewOwner(const PreviewOwner& owner);
std::optional<PreviewOwner> ParsePreviewOwner(std::string_view text);

// The start time of a running process (field 22 of /proc/<pid>/stat); none
// when it cannot be read.
std::optional<std::uint64_t> ProcessStartTime(long pid);

// Whether name is that of a preview folder.
bool IsPreviewFolderName(std::string_view name);

// The folder preview folders are made in: $TMPDIR, or /tmp when it is unset
// or empty.
std::filesystem::path PreviewTempFolder();

// Makes a new preview folder in tempFolder, readable by this user only, with
// this process's owner file; empty when either could not be made (nothing is
// left then).
std::filesystem::path MakePreviewFolder(const std::filesystem::path& tempFolder);

// Removes the preview folders in tempFolder that this user owns and whose
// process is gone (or, for one whose owner cannot be told, that have not
// changed for kUnownedPreviewFolderAge). Entries of other users, other
// names or other kinds (a symbolic link, a file) are not touched, and no
// link is followed. Returns how many folders went.
int SweepStalePreviewFolders(const std::filesystem::path& tempFolder);

} // namespace sorvi::printing
