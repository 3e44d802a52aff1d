/*
 * Reads, updates and writes the drop-down pick lists. ReadPickList reads a bounded file and tells
 * a missing file from an unreadable one through errno. ConfirmPickEntry moves or inserts the
 * confirmed text at the top and trims the list. WritePickList joins the entries with CR LF and
 * hands them to an atomic write.
 */
#include "shell/dialogs/PickListFile.h"

#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/text/StringList.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace sorvi::dialogs {

PickList PickListFromBytes(std::string_view bytes)
{
    sorvi::text::StringList lines;
    lines.SetText(bytes);
    return PickList(lines.begin(), lines.end());
}

PickListRead ReadPickList(const std::filesystem::path& file)
{
    const std::optional<std::string> bytes = sorvi::io::ReadWholeFileBounded(file, kPickListFileMaxBytes);
    if (!bytes)
        return {errno == ENOENT ? PickListFileState::Missing : PickListFileState::Unreadable, {}};
    return {PickListFileState::Read, PickListFromBytes(*bytes)};
}

bool TrimPickListToFileSize(PickList& list)
{
    std::size_t bytes = 0;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        // Two bytes per entry for the CR LF that WritePickList adds: a 10-byte entry counts 12.
        bytes += entry->size() + 2;
        if (bytes > kPickListFileMaxBytes) {
            // The entry that crosses the limit goes, along with every entry after it.
            list.erase(entry, list.end());
            return true;
        }
    }
    return false;
}

bool ConfirmPickEntry(PickList& list, std::string_view text, std::size_t maxEntries)
{
    if (text.empty())
        return false;
    const auto found = std::find(list.begin(), list.end(), text);
    // In an empty list the top is also the end: the text is new there.
    if (found != list.end() && found == list.begin())
        return false;
    if (found == list.end()) {
        list.insert(list.begin(), std::string(text));
    } else {
        // The found entry moves to the front and the ones above it shift down by one: [a, b, c]
        // confirming c gives [c, a, b].
        std::rotate(list.begin(), found, found + 1);
    }
    // Empty entries are dropped only here, on a list that changed.
    std::erase_if(list, [](const std::string& entry) { return entry.empty(); });
    // The cut keeps the top entries, the most recently confirmed.
    if (list.size() > maxEntries)
        list.resize(maxEntries);
    TrimPickListToFileSize(list);
    return true;
}

bool WritePickList(const std::filesystem::path& file, const PickList& list)
{
    std::string content;
    for (const std::string& entry : list) {
        content += entry;
        content += "\r\n";
    }
    return sorvi::io::WriteFileAtomically(file, content);
}

} // namespace sorvi::dialogs
