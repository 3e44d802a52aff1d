#pragma once
// The work-type master of the sibling product Dorna: work-type codes and
// names that a row keeps in its Dorna work-type code, so that the transfer
// file for Dorna can carry them. Read from "Dorna工種.txt" in the Dorna
// folder, only while the Dorna link of the settings record is on: when the
// master is made and whenever the settings dialog changes the link or the
// folder; never because the file changed.
//
// There is one process-wide instance. Document threads read it while the
// user-interface thread reloads it, so the work types live in an immutable
// table that a reload replaces as a whole: a reader takes the current table
// (Snapshot) and keeps it for the length of its lookup or pick list; the
// reload never waits for a reader.
#include "estimate/masters/InpMasterMsg.h"
#include "estimate/masters/SharedTable.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

class TIndexIterator;

struct DNKOSHU_TAG {
    char code[9] = {};  // at most 8 bytes
    char name[31] = {}; // at most 30 bytes
    char inUse = 0;
};

// One loaded work-type file, never changed after it is built.
class DnKoshuTable {
public:
    static constexpr int kMaxEntries = 2000;
    static constexpr int kFormatWidth = 38;

    std::vector<DNKOSHU_TAG> entries; // in the order of the file's lines
    int longestCode = 7;              // byte length of the longest code read

    int Count() const { return static_cast<int>(entries.size()); }
    bool IsValid(int id) const { return id >= 0 && id < Count() && entries[static_cast<std::size_t>(id)].inUse == 1; }
    // The entry of a valid id, else an empty entry (not in use).
    const DNKOSHU_TAG& At(int id) const;
    // Id of the first entry in use with exactly this code; -1 when the code
    // is empty or not held.
    int CodeIndex(const char* code) const;
    // The work type's one-line text: the code right-aligned to the longest
    // code, a blank and the name in 32 columns, cut to 38 bytes without
    // splitting a double-byte character; 38 blanks for an invalid id. `out`
    // holds 61 bytes.
    void Format(int id, char* out) const;

    // Reads work-type lines, 999 bytes a read (the rest of a longer line is
    // read as the next line): field 1 the code (cut to 8 bytes), field 2 the
    // name, an optional field 3 a second name. The name is padded to 20
    // bytes; with a second name it is cut to 12 bytes and "-" and the second
    // name follow; full-width blanks become two blanks, trailing blanks go,
    // and the first 30 bytes are kept. Lines without a code are skipped; at
    // most 2000 work types.
    [[nodiscard]] static std::shared_ptr<const DnKoshuTable> Read(std::FILE* file);
};

class DNKOSHU {
public:
    static constexpr int kFileLineBytes = 1000;
    static constexpr int kListBoxWidth = 40; // width of the pick list
    static constexpr const char* kPromptText = "Dorna工種コードを入力してください."_sj;

    // The master, which becomes the process-wide instance and is loaded at
    // once from the Dorna folder (empty while the Dorna link is off).
    explicit DNKOSHU(const std::filesystem::path& dornaFolder);
    ~DNKOSHU();
    DNKOSHU(const DNKOSHU&) = delete;
    DNKOSHU& operator=(const DNKOSHU&) = delete;

    // "Dorna工種.txt" in the Dorna folder.
    static std::filesystem::path WorkTypeFile(const std::filesystem::path& dornaFolder);

    // Rereads the work-type file; the master is empty while the Dorna link
    // is off or when the file cannot be opened. Flags the masters changed.
    void Load(const std::filesystem::path& dornaFolder);

    // The current table, kept alive for as long as the caller holds it.
    std::shared_ptr<const DnKoshuTable> Snapshot() const;
    // Refills a search list from the current table: the ids of the entries
    // in use in ascending id order (the other ids as spare ids), sorted with
    // CompareDnKoshuEntries. A report that filled a list with ids of its own
    // restores it with this.
    void RebuildIndex(TIndexIterator& list) const;

    int Count() const { return Snapshot()->Count(); }
    int LongestCode() const { return Snapshot()->longestCode; }
    // 1 when id names an entry in use.
    int IsValid(int id) const { return Snapshot()->IsValid(id) ? 1 : 0; }
    // A copy of the entry; an empty entry for an id that names none.
    DNKOSHU_TAG At(int id) const { return Snapshot()->At(id); }
    // The work type's one-line text in a buffer of the calling thread, valid
    // until its next call of Format.
    const char* Format(int id) const;
    // The prompt of a work-type code field.
    const InpMasterMsg& Prompt() const { return prompt_; }

    // The process-wide instance, or null before it is made.
    static DNKOSHU* Instance();

private:
    void Replace(std::shared_ptr<const DnKoshuTable> table);

    SharedTable<DnKoshuTable> table_;
    const InpMasterMsg prompt_;
};

// Id of the code in the process-wide work-type master; -1 when the code is
// empty, not held, or there is no master.
int DnKoshuCodeIndex(const char* code);

// Sort comparison of two work-type ids of the process-wide master: 0 for the
// same entry, -1 when a's entry comes before b's in the master and 1 when
// after; ids that name no entry come after all entries and are equal to each
// other.
int CompareDnKoshuEntries(const int* a, const int* b);

// Copies at most 8 bytes of text (whole characters) into a 9-byte code field.
void SetDnKoshuCode(char* destination, const char* text);
