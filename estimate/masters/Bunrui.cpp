/*
 * Implements the vendor master. Each line of the vendor file is split with a small comma parser
 * into a code and a name, producing one immutable BunruiTable. The BUNRUI instance holds the
 * current table in shared form: Load decides from the file time whether to reread, and Replace
 * swaps in the new table and flags the masters changed. Readers, including the free functions that
 * use the process-wide instance, each take their own snapshot. An id therefore stays meaningful
 * only against the table it came from, and out-of-range ids are answered with empty results.
 */
#include "estimate/masters/Bunrui.h"

#include "estimate/masters/CodeIndexSearch.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/ProcessFlags.h"
#include "common/io/InputFile.h"
#include "common/settings/GlobalInform.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <atomic>
#include <cstring>
#include <string_view>

namespace {

std::atomic<BUNRUI*> g_bunrui{nullptr};

// The next comma-separated field: leading blanks skipped; a field that
// begins with a double quote runs to the next double quote (no escapes) and
// the separator after it is passed; any other field runs to the next comma.
// Neither ',' nor '"' can be the second byte of a double-byte character.
std::string_view NextCsvField(std::string_view& rest)
{
    // Leading blanks and TABs are skipped, but blanks after an unquoted field stay in it.
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    rest.remove_prefix(i);
    if (!rest.empty() && rest[0] == '"') {
        // Quotes have no escape, so a field cannot contain a double quote.
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            // An unclosed quote takes the rest of the line as the field.
            const std::string_view field = rest.substr(1);
            rest = {};
            return field;
        }
        const std::string_view field = rest.substr(1, close - 1);
        // Skips the closing quote and the byte after it, taken to be the comma: for "AB",CD the
        // field is AB and CD remains. min keeps this in range when the quote ends the text.
        rest.remove_prefix(std::min(rest.size(), close + 2));
        return field;
    }
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        const std::string_view field = rest;
        rest = {};
        return field;
    }
    const std::string_view field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return field;
}

} // namespace

int BunruiTable::CodeIndex(const char* code) const
{
    return FindCodeIndex(entries, code);
}

void BunruiTable::Format(int id, char* out) const
{
    if (IsValid(id)) {
        const BUNRUI_TAG& e = entries[static_cast<std::size_t>(id)];
        // The code is right-aligned to the longest code's width and the name padded to 22 bytes:
        // with longestCode 4, code "12" becomes "  12 " before the name. snprintf stops at 61
        // bytes, and the cut then shortens the text to 22 bytes.
        std::snprintf(out, 61, "%*s %-22s", longestCode, e.code, e.name);
    } else {
        // A single blank padded to width 22 gives the 22 blanks of an invalid id.
        std::snprintf(out, 61, "%22s", " ");
    }
    CutSjis(out, kFormatWidth);
}

std::shared_ptr<const BunruiTable> BunruiTable::Read(std::FILE* file)
{
    auto table = std::make_shared<BunruiTable>();
    // Starts from 0 rather than the default 3, so the width comes only from codes in this file,
    // measured after the cut to 6 bytes.
    table->longestCode = 0;
    char buffer[BUNRUI::kFileLineBytes];
    while (table->Count() < kMaxEntries && std::fgets(buffer, sizeof buffer, file) != nullptr) {
        std::string_view rest = sorvi::estimate::CutAtLineEnd(std::string_view(buffer, strnlen(buffer, sizeof buffer)));
        BUNRUI_TAG entry;
        sorvi::estimate::CopyField(entry.code, sizeof entry.code, NextCsvField(rest));
        const int length = static_cast<int>(std::strlen(entry.code));
        if (length > table->longestCode)
            table->longestCode = length;
        sorvi::estimate::CopyField(entry.name, sizeof entry.name, NextCsvField(rest));
        // Only stored entries count toward the 3000, so lines without a code do not use up the
        // limit.
        if (entry.code[0] == '\0')
            continue;
        // Marks the entry in use, which IsValid requires.
        entry.inUse = 1;
        table->entries.push_back(entry);
    }
    return table;
}

BUNRUI::BUNRUI() : table_(std::make_shared<BunruiTable>()), prompt_(kPromptText)
{
    g_bunrui.store(this);
}

BUNRUI::~BUNRUI()
{
    BUNRUI* self = this;
    g_bunrui.compare_exchange_strong(self, nullptr);
}

BUNRUI* BUNRUI::Instance()
{
    return g_bunrui.load();
}

std::filesystem::path BUNRUI::VendorFile(const std::filesystem::path& layoutFolder,
                                         const std::filesystem::path& dornaFolder)
{
    // The link setting is read on every call, so switching the link changes the file that the next
    // Load checks.
    const bool dorna = sorvi::settings::CurrentInform().linkDorna != 0;
    const char* name = dorna ? "Dorna業者.txt"_sj : "業者.txt"_sj;
    return (dorna ? dornaFolder : layoutFolder) / sorvi::sjis::PathFromSjis(name).value_or(std::filesystem::path());
}

std::shared_ptr<const BunruiTable> BUNRUI::Snapshot() const
{
    return table_.Snapshot();
}

void BUNRUI::RebuildIndex(TIndexIterator& list) const
{
    // One table for the filling and the whole sort, whatever a reload does
    // meanwhile.
    RebuildSortedIds(*Snapshot(), list);
}

void BUNRUI::Replace(std::shared_ptr<const BunruiTable> table)
{
    table_.Replace(std::move(table));
    MastersChanged = 1;
}

void BUNRUI::Clear()
{
    auto empty = std::make_shared<BunruiTable>();
    // An emptied master keeps the previous code width, so formatted texts keep their alignment.
    empty->longestCode = LongestCode();
    Replace(std::move(empty));
}

void BUNRUI::Load(int force, const std::filesystem::path& layoutFolder, const std::filesystem::path& dornaFolder)
{
    const std::filesystem::path path = VendorFile(layoutFolder, dornaFolder);
    std::filesystem::file_time_type time;
    switch (fileTime_.Check(path, force, time)) {
    case LoadedFileTime::Need::Unreadable: Clear(); return;
    case LoadedFileTime::Need::Current: return;
    case LoadedFileTime::Need::Reload: break;
    }
    const auto file = sorvi::io::OpenInputFile(path);
    if (file == nullptr) {
        Clear();
        return;
    }
    Load(file.get(), time);
}

void BUNRUI::Load(std::FILE* file, std::filesystem::file_time_type time)
{
    // Readers keep the old vendors until the new table is complete: an empty
    // table in between would show every vendor code as unknown.
    std::shared_ptr<const BunruiTable> table = BunruiTable::Read(file);
    fileTime_.Loaded(time);
    Replace(std::move(table));
}

BUNRUI_TAG BUNRUI::Item(int id) const
{
    const auto table = Snapshot();
    // The id is checked against this snapshot, as the table may have been replaced since the id
    // was found.
    if (id < 0 || id >= table->Count())
        return BUNRUI_TAG();
    return table->entries[static_cast<std::size_t>(id)];
}

const char* BUNRUI::Format(int id) const
{
    // Format and FormatForReport use separate per-thread buffers, so a report text survives a
    // screen Format on the same thread, and other threads never share either buffer.
    thread_local char buffer[61];
    Snapshot()->Format(id, buffer);
    return buffer;
}

const char* BUNRUI::FormatForReport(int id) const
{
    thread_local char buffer[61];
    Snapshot()->Format(id, buffer);
    return buffer;
}

int BunruiCodeIndex(const char* code)
{
    const BUNRUI* master = BUNRUI::Instance();
    // Each call takes its own snapshot, so two calls may see different tables after a reload.
    return master != nullptr ? master->Snapshot()->CodeIndex(code) : -1;
}

int CompareBunruiEntries(const int* a, const int* b)
{
    const BUNRUI* master = BUNRUI::Instance();
    return master != nullptr ? CompareTableEntries(*master->Snapshot(), *a, *b) : 0;
}

void SetBunruiCode(char* destination, const char* text)
{
    // A null text gives an empty code; the cut limit is the 7-byte code field including its
    // terminator.
    sorvi::estimate::CopyField(destination, sizeof(BUNRUI_TAG::code), text != nullptr ? text : "");
}
