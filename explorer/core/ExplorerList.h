#pragma once
// The rows of the estimate file explorer: one per ".qzDat" and ".qzItm"
// file of the listed folder whose project header can be read, with the ten
// texts of ExplorerField, and one record per file (its native name, its
// write time and whether the current pass found it).
//
// A pass over the same folder reads the header only of new files and of
// files whose write time changed; rows of unchanged files keep their texts,
// and a file that can no longer be read keeps the texts it had. Rows of
// files the pass did not find are removed. A pass over another folder
// starts from an empty list. Records stay until the list is cleared, so
// that a row's record number names it for as long as the row lives.
#include "explorer/core/ExplorerField.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sorvi::explorer {

// Reads a file's project header as KojiInformation::Read does: 1 current,
// -1 legacy, 0 not an estimate (the file is not listed).
using HeaderReader = std::function<int(const std::filesystem::path& path, KojiInformation& header)>;
HeaderReader ProjectHeaderReader();

struct FileRecord {
    std::string name;             // native, without the folder
    std::int64_t writeTimeNs = 0; // st_mtim when the row was last filled
    bool seen = false;            // found by the current pass
};

struct ExplorerRow {
    std::size_t record = 0; // the record's number: stable for the row's life
    RowTexts texts;         // by field id
    bool selected = false;
};

// A file the folder search found.
struct FoundFile {
    std::string name;
    std::int64_t writeTimeNs = 0;
};

// The regular files of folder (links followed) whose names end in ".qzDat",
// then those ending in ".qzItm", the endings compared without regard to
// ASCII case. Nothing when the folder cannot be read.
std::vector<FoundFile> SearchEstimateFiles(const std::filesystem::path& folder);

// Row order of the sort keys (field id + 1, negative descending): -1, 0 or 1.
int CompareRows(const RowTexts& a, const RowTexts& b, const std::vector<int>& keys);

class ExplorerList {
public:
    explicit ExplorerList(HeaderReader reader = ProjectHeaderReader());

    // One listing pass of folder (an empty path clears the list); the
    // rows are not sorted here. Returns the number of rows.
    int ListFiles(const std::filesystem::path& folder);
    // Removes every row and frees every record.
    void ClearList();
    // Sorts the rows by the keys; equal rows keep their order.
    void Sort(const std::vector<int>& keys);
    // Makes the listed folder unknown, so that the next pass starts empty.
    void ForgetFolder() { listed_.clear(); }

    int GetFileCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<ExplorerRow>& Rows() const { return rows_; }
    const FileRecord& Record(std::size_t record) const { return records_[record]; }
    const std::filesystem::path& ListedFolder() const { return listed_; }
    // Counts the clearings of the list: record numbers start again from 0
    // after one, so a record number names a row only together with it.
    std::uint64_t Generation() const { return generation_; }

    // The selection: the rows whose positions are given, no others.
    void SelectRows(const std::vector<int>& rows);
    bool AnySelected() const;
    // The files of the selected rows, in list order: the listed folder
    // joined with each row's name.
    std::vector<std::filesystem::path> SelectedFiles() const;

private:
    HeaderReader reader_;
    std::filesystem::path listed_;
    std::deque<FileRecord> records_;
    std::vector<ExplorerRow> rows_;
    std::uint64_t generation_ = 0;
};

} // namespace sorvi::explorer
