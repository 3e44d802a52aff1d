#include "shell/dialogs/SearchHistory.h"

#include "shell/dialogs/PickListFile.h"
#include "common/settings/ProgramFolders.h"
#include "common/text/CaseFold.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <utility>

namespace sorvi::dialogs {

const char* SearchHistoryFileName()
{
    return "検索文字列.txt"_sj;
}

SearchHistory::SearchHistory(std::filesystem::path file) : file_(std::move(file))
{
}

SearchHistory SearchHistory::OfDataFolder()
{
    return SearchHistory(ProgramFolderFile(SearchHistoryFileName()));
}

void SearchHistory::Load()
{
    items_.clear();
    changed_ = false;
    PickListRead read = ReadPickList(file_);
    unreadable_ = read.file == PickListFileState::Unreadable;
    // A line that is no CP932 text (a stray lead byte, an unassigned code)
    // could never be typed into the box: it is left out, the others stay.
    std::erase_if(read.list, [](const std::string& line) { return line.empty() || !sorvi::sjis::ToUtf8(line).ok; });
    items_ = std::move(read.list);
}

std::optional<std::string> SearchHistory::Confirm(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [text](const std::string& item) { return sorvi::text::EqualNoCase(item, text); });
    if (found == items_.end()) {
        items_.insert(items_.begin(), std::string(text));
        changed_ = true;
    } else if (found != items_.begin()) {
        std::rotate(items_.begin(), found, found + 1);
        changed_ = true;
    } else {
        // Already first: the history stays as it is and the text is
        // searched for as typed.
        return std::string(text);
    }
    return items_.front();
}

bool SearchHistory::Save()
{
    if (!changed_)
        return true;
    // The texts of a file that could not be read are not in the history:
    // writing it would lose them.
    if (unreadable_)
        return false;
    if (items_.size() > kSearchHistoryMaxEntries)
        items_.resize(kSearchHistoryMaxEntries);
    // The oldest texts go while the file would be larger than a read
    // accepts: a history refused at the next start would never be written
    // again.
    TrimPickListToFileSize(items_);
    if (!WritePickList(file_, items_))
        return false;
    changed_ = false;
    return true;
}

} // namespace sorvi::dialogs
