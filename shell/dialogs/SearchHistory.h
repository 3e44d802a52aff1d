#pragma once
// The search texts the find-string dialog offers in its drop-down: the file
// 「検索文字列.txt」 in the data folder, one text a line, CP932 with CR LF,
// newest first. A missing or unreadable file gives an empty history and no
// message; a line that is not CP932 text is left out. Confirming a text puts
// it first (a text already listed, letter case aside, moves up with the case
// it was stored with); the history keeps at most kSearchHistoryMaxEntries
// and is written back, through a temporary file renamed over the old one,
// only when it changed, and never over a file that is there but could not
// be read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::dialogs {

inline constexpr std::size_t kSearchHistoryMaxEntries = 100;

// 「検索文字列.txt」 (CP932).
const char* SearchHistoryFileName();

class SearchHistory {
public:
    // An empty history kept in file.
    explicit SearchHistory(std::filesystem::path file);

    // The history of the data folder's file.
    static SearchHistory OfDataFolder();

    // Reads the file: its lines that are CP932 text and not empty, newest
    // first. A missing or unreadable file leaves the history empty; an
    // unreadable one is then not written by Save.
    void Load();

    const std::vector<std::string>& Items() const { return items_; }
    bool Changed() const { return changed_; }

    // The dialog's OK: an empty text is refused (nothing; the dialog warns
    // and stays). Otherwise the text to search for: a listed text that
    // equals it but for letter case moves first and is searched for as it
    // was stored; a new text is put first; the first text typed again
    // changes nothing and is searched for as typed.
    std::optional<std::string> Confirm(std::string_view text);

    // At program end: writes the first kSearchHistoryMaxEntries texts when
    // the history changed, fewer when they would make a file larger than a
    // read accepts (the oldest go). False when the write failed or the file was
    // there but could not be read at the last Load (the old file stays as
    // it was); nothing is reported.
    bool Save();

private:
    std::filesystem::path file_;
    std::vector<std::string> items_;
    bool changed_ = false;
    // The file was there but could not be read at the last Load.
    bool unreadable_ = false;
};

} // namespace sorvi::dialogs
