#pragma once
// The vendor master: vendor codes and names that rows refer to by their
// vendor code, read from a comma-separated text file that the user edits
// outside the program (「業者.txt」 in the layout folder, or 「Dorna業者.txt」 in
// the Dorna folder while the Dorna link is on).
//
// There is one process-wide instance. Document threads read it while the
// user-interface thread reloads it, so the vendors live in an immutable table
// that a reload replaces as a whole: a reader takes the current table
// (Snapshot) and keeps it for the length of its lookup; the reload never
// waits for a reader.
#include "estimate/masters/InpMasterMsg.h"
#include "estimate/masters/LoadedFileTime.h"
#include "estimate/masters/SharedTable.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

class TIndexIterator;

struct BUNRUI_TAG {
    char code[7] = {};  // at most 6 bytes
    char name[29] = {}; // at most 28 bytes
    char inUse = 0;
};

// One loaded vendor file, never changed after it is built.
class BunruiTable {
public:
    static constexpr int kMaxEntries = 3000;
    static constexpr int kFormatWidth = 22;

    std::vector<BUNRUI_TAG> entries; // in the order of the file's lines
    int longestCode = 3;             // byte length of the longest code read

    int Count() const { return static_cast<int>(entries.size()); }
    bool IsValid(int id) const { return id >= 0 && id < Count() && entries[static_cast<std::size_t>(id)].inUse == 1; }
    // Id of the first entry in use with exactly this code; -1 when the code
    // is empty or not held.
    int CodeIndex(const char* code) const;
    // The vendor's one-line text: the code right-aligned to the longest
    // code, a blank, the name; cut to 22 bytes without splitting a
    // double-byte character. 22 blanks for an invalid id. `out` holds 61
    // bytes.
    void Format(int id, char* out) const;

    // Reads vendor lines: field 1 the code (cut to 6 bytes), field 2 the
    // name (cut to 28 bytes), further fields ignored; lines without a code
    // are skipped; at most 3000 vendors. Lines are read 999 bytes at a time,
    // the rest of a longer line as the next line.
    [[nodiscard]] static std::shared_ptr<const BunruiTable> Read(std::FILE* file);
};

class BUNRUI {
public:
    static constexpr int kFileLineBytes = 1000;
    static constexpr const char* kPromptText = "業者コードを入力してください."_sj;

    // An empty master that becomes the process-wide instance. Reads nothing.
    BUNRUI();
    ~BUNRUI();
    BUNRUI(const BUNRUI&) = delete;
    BUNRUI& operator=(const BUNRUI&) = delete;

    // The vendor file: 「Dorna業者.txt」 in dornaFolder while the Dorna link of
    // the settings record is on, else 「業者.txt」 in layoutFolder.
    static std::filesystem::path VendorFile(const std::filesystem::path& layoutFolder,
                                            const std::filesystem::path& dornaFolder);

    // Reloads the vendor file when it is newer than the loaded copy or when
    // force is set. A file whose time cannot be read empties the master and
    // keeps the stored time; one that cannot be opened empties it too.
    void Load(int force, const std::filesystem::path& layoutFolder, const std::filesystem::path& dornaFolder);
    // Replaces the master by the vendors of a file the caller opened for
    // reading (and closes) and notes its write time. The old vendors stay in
    // force until the new table is complete.
    void Load(std::FILE* file, std::filesystem::file_time_type time);
    // Empties the master (the file time stays) and flags the masters changed.
    void Clear();
    // Forgets the time of the copy loaded last, so that the next Load reads
    // the file even when it is not newer (the folder was out of reach).
    void ForgetFileTime() { fileTime_.Forget(); }

    // The current table, kept alive for as long as the caller holds it.
    std::shared_ptr<const BunruiTable> Snapshot() const;
    // Refills a search list from the current table: the ids of the entries
    // in use in ascending id order (the other ids as spare ids), sorted with
    // CompareBunruiEntries. A report that filled a list with ids of its own
    // restores it with this.
    void RebuildIndex(TIndexIterator& list) const;

    int Count() const { return Snapshot()->Count(); }
    int LongestCode() const { return Snapshot()->longestCode; }
    // 1 when id names an entry in use.
    int IsValid(int id) const { return Snapshot()->IsValid(id) ? 1 : 0; }
    // A copy of the entry; an empty entry for an id that names none (the
    // table may have been replaced since the id was found).
    BUNRUI_TAG Item(int id) const;
    BUNRUI_TAG At(int id) const { return Item(id); }
    // The vendor's one-line text in a buffer of the calling thread, valid
    // until its next call of Format.
    const char* Format(int id) const;
    // The same text in a second buffer of the calling thread, for reports.
    const char* FormatForReport(int id) const;
    // The prompt of a vendor code field.
    const InpMasterMsg& Prompt() const { return prompt_; }

    // The process-wide instance, or null before it is made.
    static BUNRUI* Instance();

private:
    void Replace(std::shared_ptr<const BunruiTable> table);

    SharedTable<BunruiTable> table_;
    LoadedFileTime fileTime_;
    const InpMasterMsg prompt_;
};

// Id of the code in the process-wide vendor master; -1 when the code is
// empty, not held, or there is no master.
int BunruiCodeIndex(const char* code);

// Sort comparison of two vendor ids of the process-wide master: 0 for the same
// entry, -1 when a's entry comes before b's in the master and 1 when after;
// ids that name no entry come after all entries and are equal to each other.
int CompareBunruiEntries(const int* a, const int* b);

// Copies at most 6 bytes of text (whole characters) into a 7-byte code field.
void SetBunruiCode(char* destination, const char* text);
