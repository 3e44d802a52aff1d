/*
 * Finds the estimate files of a folder, reads their project headers through the reader it was
 * given and keeps the explorer's rows in step with the disk. ListFiles marks every record unseen
 * and looks up each found name among the current rows. It rereads a header only where the write
 * time moved, appends rows for new files and finally drops rows left unseen. Records sit in a
 * deque that only ClearList shrinks, so each row's record number and the name views into it stay
 * valid while rows are erased or reordered. CompareRows serves both the sortedness check and the
 * sort itself.
 */
#include "explorer/core/ExplorerList.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <unistd.h>

namespace sorvi::explorer {

namespace {

// True only when name is strictly longer than suffix, so a file named just ".qzDat" is rejected.
// Only A to Z are folded; every other byte must match exactly.
bool EndsWithIgnoringAsciiCase(std::string_view name, std::string_view suffix)
{
    if (name.size() <= suffix.size())
        return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        char s = suffix[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (s >= 'A' && s <= 'Z')
            s = static_cast<char>(s - 'A' + 'a');
        if (c != s)
            return false;
    }
    return true;
}

// Compares a field's text, the update date with "0" before a year 9x and
// "1" before any other, so that 1990 to 1999 come before 2000 to 2089.
int CompareTexts(const std::string& a, const std::string& b, int field)
{
    // Only the first character decides the prefix. "95/04/01" gets '0' and "03/04/01" gets '1', so
    // the result is -1 before the rest is looked at; an empty text counts as not 9x.
    if (field == kUpdateDate) {
        const char pa = !a.empty() && a[0] == '9' ? '0' : '1';
        const char pb = !b.empty() && b[0] == '9' ? '0' : '1';
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    // Reduced to -1, 0 or 1 so that CompareRows can negate it for a descending key.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

HeaderReader ProjectHeaderReader()
{
    return [](const std::filesystem::path& path, KojiInformation& header) { return header.Read(path); };
}

std::vector<FoundFile> SearchEstimateFiles(const std::filesystem::path& folder)
{
    std::vector<FoundFile> found;
    // The folder is opened as a descriptor so that fstatat below resolves each name against this
    // same directory. O_CLOEXEC keeps the descriptor out of child processes.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return found;
    DIR* dir = ::fdopendir(dirFd);
    // A failed fdopendir leaves the descriptor open, so it is closed here; after success, closedir
    // below closes it.
    if (dir == nullptr) {
        ::close(dirFd);
        return found;
    }
    // Names are gathered first and checked afterwards, so every .qzDat file comes before every
    // .qzItm file whatever order readdir returns.
    std::vector<std::string> dat;
    std::vector<std::string> itm;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (EndsWithIgnoringAsciiCase(name, ".qzDat"))
            dat.emplace_back(name);
        else if (EndsWithIgnoringAsciiCase(name, ".qzItm"))
            itm.emplace_back(name);
    }
    for (const auto* names : {&dat, &itm})
        for (const std::string& name : *names) {
            // Only regular files: a pipe or device named like an estimate
            // would block the reading of its header.
            struct stat st {};
            // Flag 0 follows symbolic links, so a link to a regular file is listed. A name removed
            // since readdir fails here and is skipped.
            if (::fstatat(dirFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            // The write time as nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
            found.push_back({name, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        }
    ::closedir(dir);
    return found;
}

int CompareRows(const RowTexts& a, const RowTexts& b, const std::vector<int>& keys)
{
    for (const int key : keys) {
        // Key 3 selects field 2 ascending and -3 the same field descending. Key 0 gives field -1
        // and is skipped, like any key beyond kFieldCount; widening first keeps the negation of
        // INT_MIN defined.
        const long long field = (key < 0 ? -static_cast<long long>(key) : key) - 1;
        if (field < 0 || field >= kFieldCount)
            continue;
        const auto f = static_cast<std::size_t>(field);
        const int c = CompareTexts(a[f], b[f], static_cast<int>(field));
        if (c != 0)
            return key < 0 ? -c : c;
    }
    return 0;
}

ExplorerList::ExplorerList(HeaderReader reader) : reader_(std::move(reader))
{
}

void ExplorerList::ClearList()
{
    rows_.clear();
    records_.clear();
    ++generation_;
}

int ExplorerList::ListFiles(const std::filesystem::path& folder)
{
    const bool folderChanged = folder != listed_;
    // Every record is marked unseen before the pass, so only the files found below survive the
    // erase at its end.
    for (FileRecord& record : records_)
        record.seen = false;
    if (folderChanged)
        ClearList();
    listed_ = folder;
    if (folder.empty())
        return GetFileCount();

    // The string_views point into records_, which this pass only appends to; appending to a deque
    // keeps references valid, so the keys stay valid.
    std::unordered_map<std::string_view, std::size_t> rowOfName;
    rowOfName.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rowOfName.emplace(records_[rows_[i].record].name, i);

    for (const FoundFile& file : SearchEstimateFiles(folder)) {
        // The match is exact: a name that changed only in letter case is
        // another file.
        const auto existing = rowOfName.find(file.name);
        if (existing != rowOfName.end()) {
            FileRecord& record = records_[rows_[existing->second].record];
            record.seen = true;
            // An unchanged write time keeps the row and its texts as they are, without reading the
            // header.
            if (record.writeTimeNs == file.writeTimeNs)
                continue;
        }
        KojiInformation header;
        // An unreadable file is skipped. An existing row keeps its old texts and stays, because it
        // was already marked seen; a new file gets no record at all.
        if (reader_(folder / file.name, header) == KojiInformation::kUnknownFile)
            continue;
        RowTexts texts = FieldTexts(header, file.name, file.writeTimeNs);
        if (existing != rowOfName.end()) {
            ExplorerRow& row = rows_[existing->second];
            row.texts = std::move(texts);
            records_[row.record].writeTimeNs = file.writeTimeNs;
        } else {
            records_.push_back({file.name, file.writeTimeNs, true});
            // The new row points at the record just appended, which is marked seen so the erase
            // below keeps it.
            rows_.push_back({records_.size() - 1, std::move(texts), false});
        }
    }
    // Only rows are dropped; the records of vanished files stay, so no surviving row's record
    // number shifts.
    std::erase_if(rows_, [this](const ExplorerRow& row) { return !records_[row.record].seen; });
    return GetFileCount();
}

void ExplorerList::Sort(const std::vector<int>& keys)
{
    const auto before = [&keys](const ExplorerRow& a, const ExplorerRow& b) {
        return CompareRows(a.texts, b.texts, keys) < 0;
    };
    // A pass that changed a row or two mostly leaves the order as it was.
    if (std::is_sorted(rows_.begin(), rows_.end(), before))
        return;
    // The order is found on row numbers and the rows are moved once.
    std::vector<std::size_t> order(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting positions with stable_sort keeps equal rows in their previous order, and each row is
    // then moved exactly once.
    std::stable_sort(order.begin(), order.end(),
                     [this, &before](std::size_t a, std::size_t b) { return before(rows_[a], rows_[b]); });
    std::vector<ExplorerRow> sorted;
    sorted.reserve(rows_.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
}

void ExplorerList::SelectRows(const std::vector<int>& rows)
{
    for (ExplorerRow& row : rows_)
        row.selected = false;
    // Negative and out-of-range positions are ignored; a repeated position selects the same row
    // again.
    for (const int i : rows)
        if (i >= 0 && i < GetFileCount())
            rows_[static_cast<std::size_t>(i)].selected = true;
}

bool ExplorerList::AnySelected() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const ExplorerRow& row) { return row.selected; });
}

std::vector<std::filesystem::path> ExplorerList::SelectedFiles() const
{
    std::vector<std::filesystem::path> files;
    for (const ExplorerRow& row : rows_)
        if (row.selected)
            files.push_back(listed_ / records_[row.record].name);
    return files;
}

} // namespace sorvi::explorer
