#pragma once
// The table of the labour-rate columns ("Bugakari.txt" in the layout
// folder): per column a short name for the input screen's heading, a long
// name for the column's labour-rate rows and two labour unit prices (for the
// execution budget and for the estimate). Line j of the file describes
// column j: up to four TAB-separated fields in that order.
//
// There is one process-wide instance. Document threads read names and prices
// while the user-interface thread reloads or edits the table, so the lines
// live in an immutable list that a change replaces as a whole; a reader
// takes the current list for the length of its lookup.
#include "estimate/document/KojiEstimTag.h"
#include "estimate/masters/LoadedFileTime.h"
#include "estimate/masters/SharedTable.h"
#include "common/text/StringList.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class BUGAKARI {
public:
    static constexpr int kMaxLines = 100;
    // Bytes of a line read at a time; the rest of a longer line is read as
    // the next line.
    static constexpr int kFileLineBytes = 2000;
    static constexpr const char* kFileName = "Bugakari.txt";
    // Widths of the four fields when the table is set from an edited list.
    static constexpr int kFieldWidths[4] = {6, 20, 10, 10};

    // An empty table that becomes the process-wide instance. Reads nothing.
    BUGAKARI();
    ~BUGAKARI();
    BUGAKARI(const BUGAKARI&) = delete;
    BUGAKARI& operator=(const BUGAKARI&) = delete;

    // "Bugakari.txt" in the layout folder.
    static std::filesystem::path FilePath();

    // Rereads the file when it is newer than the loaded copy or when force
    // is set: the number of lines read (at most 100); 1 when the loaded copy
    // is current; 0, with an empty table, when the file's time cannot be
    // read or it cannot be opened. The new table replaces the old one only
    // when it is complete: 0, with the old table kept and the file to be
    // read again at the next Load, when a read fails in mid-file.
    [[nodiscard]] int Load(int force);
    // Empties the table (the file time stays) and flags the masters changed.
    void Clear();
    // Forgets the time of the copy loaded last, so that the next Load reads
    // the file even when it is not newer (the folder was out of reach).
    void ForgetFileTime() { fileTime_.Forget(); }
    // Writes every line, each ended by CR LF, replacing the file only when
    // everything was written: the line count; 0 after an error box when it
    // could not be written (the old file stays). The stored file time is not
    // changed, so the folder watch rereads the file.
    [[nodiscard]] int Save();

    // The lines, in order, into the list (which is emptied first).
    void GetLines(TStringList* list) const;
    // Replaces the table by exactly 100 lines made from the list: per line
    // its first four TAB-separated fields, each cut to its width without
    // splitting a double-byte character, joined by TABs. Returns 1.
    int SetLines(const TStringList* list);

    // Field 1 of the column's line, or 「 歩%3d」 with the column number when
    // it is missing or empty, cut to 6 bytes. In a temporary-string slot.
    const char* ShortName(int column) const;
    // Field 2 of the column's line, or 「歩掛り %3d」 with the column number.
    // In a temporary-string slot.
    const char* LongName(int column) const;
    // The number at the start of field 3 (field 4) of the column's line as
    // a fixed-point amount; 0 when there is none or the column has no line.
    fixed BudgetUnitPrice(int column) const;
    fixed EstimateUnitPrice(int column) const;

    int LineCount() const;

    // The default names of a column that has none: 「 歩%3d」 and 「歩掛り %3d」
    // with the column number. In temporary-string slots.
    static const char* DefaultShortName(int column);
    static const char* DefaultLongName(int column);

    // The process-wide instance, or null before it is made.
    static BUGAKARI* Instance();

private:
    using Lines = std::vector<std::string>;
    std::shared_ptr<const Lines> Snapshot() const;
    void Replace(std::shared_ptr<const Lines> lines);
    // Field n of the column's line; empty when there is no such line.
    std::string Field(int column, int n) const;

    SharedTable<Lines> lines_;
    LoadedFileTime fileTime_;
};
