#pragma once
// The pick-list files of the drop-down boxes (「顧客名.txt」 and its kin in the
// layout folder): one entry a line, CP932, CR LF line ends. A confirmed
// entry goes to the top; a list that changed loses its empty entries and
// the entries beyond its maximum, and only a changed list is written, to a
// temporary file renamed over the old one, so that a failed write never
// truncates a list other users share.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::dialogs {

using PickList = std::vector<std::string>;

// The largest pick-list file read; a larger one is not read.
inline constexpr std::size_t kPickListFileMaxBytes = 1 << 20;

// The lines of a file's bytes: lines end at CR LF, LF or CR, a last line
// without an end counts, the bytes end at the first zero byte.
PickList PickListFromBytes(std::string_view bytes);

// What a read of a list file found.
enum class PickListFileState {
    Read,       // the file's lines
    Missing,    // no file: a list written there creates it
    Unreadable, // a file that could not be read (larger than
                // kPickListFileMaxBytes, no regular file, not allowed, a read
                // error): a list written there would replace entries never
                // read, so it must not be written
};

struct PickListRead {
    PickListFileState file = PickListFileState::Missing;
    PickList list; // the lines when Read, else empty
};

// Reads the lines of the file, or says why there are none.
PickListRead ReadPickList(const std::filesystem::path& file);

// Drops entries from the end while the list, written one entry a line with
// CR LF, would be larger than kPickListFileMaxBytes: a list written larger
// than a read accepts would be refused at the next read and, refused, never
// written again. True when it dropped any.
bool TrimPickListToFileSize(PickList& list);

// Confirms text in list: an empty text changes nothing; a text not in the
// list is inserted at the top (also into an empty list), one below the top
// moves to the top, the top one stays. True when the list changed; it then
// has no empty entries, at most maxEntries and no more than a read accepts
// (TrimPickListToFileSize).
bool ConfirmPickEntry(PickList& list, std::string_view text, std::size_t maxEntries);

// Writes the entries, each ended by CR LF, replacing the file only when
// every byte was written. False leaves the old file as it was.
bool WritePickList(const std::filesystem::path& file, const PickList& list);

} // namespace sorvi::dialogs
