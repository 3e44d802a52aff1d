#pragma once
// The unit master: up to 50 short unit names from 「単位.txt」 in the layout
// folder, one unit a line; a unit's number (1 to 50) is its line number. The
// unit cells of the editor offer them in a pick list and copy the chosen
// name into a row's unit.
//
// There is one process-wide instance. Document threads read it while the
// user-interface thread reloads it, so the names live in an immutable table
// that a reload replaces as a whole: a reader takes the current table
// (Snapshot) and keeps it for the length of its lookup or pick list; the
// reload never waits for a reader.
#include "common/containers/IndexIterator.h"
#include "estimate/masters/LoadedFileTime.h"
#include "estimate/masters/SharedTable.h"

#include <cstdio>
#include <filesystem>
#include <memory>

// One loaded unit file, never changed after it is built.
class TanniTable {
public:
    static constexpr int kUnits = 50;
    static constexpr int kNameBytes = 4;
    static constexpr int kTextBytes = 7; // "%2d %-4s"

    // Slot i holds the unit of line i + 1; an empty slot is no unit.
    char names[kUnits][kNameBytes + 3] = {};

    // The unit's name; the empty text for an index outside 0 to 49.
    const char* Name(int index) const { return index >= 0 && index < kUnits ? names[index] : ""; }
    // "%2d %-4s" of the unit number (index + 1) and the name for an index
    // 0 to 49, 7 blanks for any other. `out` holds at least 8 bytes.
    void Text(int index, char* out) const;

    // Reads up to 50 unit lines, 99 bytes a read (the rest of a longer line
    // is read as the next line), each cut at its line end and to 4 bytes
    // without splitting a double-byte character (a character that would be
    // split becomes a blank).
    [[nodiscard]] static std::shared_ptr<const TanniTable> Read(std::FILE* file);
};

class KUBUN {
public:
    static constexpr int kFileLineBytes = 100;

    // An empty master that becomes the process-wide instance. Reads nothing.
    KUBUN();
    ~KUBUN();
    KUBUN(const KUBUN&) = delete;
    KUBUN& operator=(const KUBUN&) = delete;

    // 「単位.txt」 in the layout folder.
    static std::filesystem::path UnitFile(const std::filesystem::path& layoutFolder);

    // Rereads the unit file when it is newer than the loaded copy or when
    // force is set. A file whose time cannot be read empties the master and
    // keeps the stored time; one that cannot be opened empties it too.
    void Load(int force, const std::filesystem::path& layoutFolder);
    // Empties all 50 names (the file time stays) and flags the masters
    // changed.
    void Clear();
    // Forgets the time of the copy loaded last, so that the next Load reads
    // the file even when it is not newer (the folder was out of reach).
    void ForgetFileTime() { fileTime_.Forget(); }

    // The current table, kept alive for as long as the caller holds it.
    std::shared_ptr<const TanniTable> Snapshot() const;

    // The process-wide instance, or null before it is made.
    static KUBUN* Instance();

private:
    void Replace(std::shared_ptr<const TanniTable> table);

    SharedTable<TanniTable> table_;
    LoadedFileTime fileTime_;
};

// One unit index, 0 to 49 (-1 until set).
class TanniIndex : public IndexBase {
public:
    // The unit's text of the process-wide master ("%2d %-4s"; 7 blanks for
    // an index outside 0 to 49 or when there is no master), in a slot of the
    // calling thread's temporary-string ring.
    const char* Text() const;
};
