/*
 * Loads the Dorna work-type file into an immutable table and answers lookups from it. Read turns
 * lines into entries, Load chooses between a read table and an empty one, and Replace publishes
 * the result through the shared table and flags the masters changed. Each lookup here takes a
 * fresh snapshot, so a reload between two calls can give them different tables. The free functions
 * reach the master through the atomic instance pointer that the constructor sets.
 */
#include "estimate/masters/DnKoshu.h"

#include "estimate/masters/CodeIndexSearch.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/ProcessFlags.h"
#include "common/io/InputFile.h"
#include "common/settings/GlobalInform.h"
#include "common/text/LineBuilder.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "common/text/TextScan.h"

#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Set by each constructor; a destructor clears it only while it still points to that master, so a
// newer master stays registered.
std::atomic<DNKOSHU*> g_dnKoshu{nullptr};

constexpr int kPaddedNameBytes = 20; // the name alone, padded with blanks
constexpr int kFirstNameBytes = 12;  // the name before a second name

// The display name of a work type from its name and optional second name.
std::string WorkTypeName(const std::string& name, const std::string& second)
{
    std::string padded = name;
    if (padded.size() < kPaddedNameBytes)
        padded.append(kPaddedNameBytes - padded.size(), ' ');
    // With a second name, a name "AB" is padded to 20 bytes and cut to 12 ("AB" and 10 blanks),
    // then "-" and the second name follow, so second names line up. Without one, the padding is
    // trimmed off again at the end.
    if (!second.empty()) {
        // Cut to 12 bytes; a double-byte character the cut would split
        // becomes a blank.
        CutSjis(padded.data(), kFirstNameBytes);
        // Shortens the string to where the cut ended the text, so the '-' follows the 12 kept
        // bytes and not the rest of the padding.
        padded.resize(std::strlen(padded.c_str()));
        padded += '-';
        padded += second;
    }
    TrimTrailingSpaces(padded);
    return padded;
}

} // namespace

const DNKOSHU_TAG& DnKoshuTable::At(int id) const
{
    // A static entry, so the returned reference stays valid for any invalid id.
    static const DNKOSHU_TAG empty{};
    return IsValid(id) ? entries[static_cast<std::size_t>(id)] : empty;
}

int DnKoshuTable::CodeIndex(const char* code) const
{
    return FindCodeIndex(entries, code);
}

void DnKoshuTable::Format(int id, char* out) const
{
    if (IsValid(id)) {
        const DNKOSHU_TAG& e = entries[static_cast<std::size_t>(id)];
        // With longestCode 4 and code "12", the line is two blanks, "12", a blank and the name
        // padded to 32: 37 bytes. With an 8-byte code it reaches 41 bytes and is cut to 38.
        std::snprintf(out, 61, "%*s %-32s", longestCode, e.code, e.name);
    } else {
        std::snprintf(out, 61, "%38s", " ");
    }
    CutSjis(out, kFormatWidth);
}

std::shared_ptr<const DnKoshuTable> DnKoshuTable::Read(std::FILE* file)
{
    auto table = std::make_shared<DnKoshuTable>();
    // Starts from 0 so the width is that of the longest code actually read, not the default of 7.
    table->longestCode = 0;
    char buffer[DNKOSHU::kFileLineBytes];
    // The limit counts kept entries, so lines without a code do not use it up.
    while (table->Count() < kMaxEntries && std::fgets(buffer, sizeof buffer, file) != nullptr) {
        CutAtLineEnd(buffer);
        const char* cursor = buffer;
        DNKOSHU_TAG entry;
        sorvi::estimate::CopyField(entry.code, sizeof entry.code, ReadCsvField(cursor));
        const int length = static_cast<int>(std::strlen(entry.code));
        if (length > table->longestCode)
            table->longestCode = length;
        const std::string name = ReadCsvField(cursor);
        const std::string second = ReadCsvField(cursor);
        sorvi::estimate::CopyField(entry.name, sizeof entry.name, WorkTypeName(name, second));
        // A skipped line's code has length 0, so it never widened longestCode above.
        if (entry.code[0] == '\0')
            continue;
        entry.inUse = 1;
        table->entries.push_back(entry);
    }
    return table;
}

DNKOSHU::DNKOSHU(const std::filesystem::path& dornaFolder)
    : table_(std::make_shared<DnKoshuTable>()), prompt_(kPromptText)
{
    g_dnKoshu.store(this);
    Load(dornaFolder);
}

DNKOSHU::~DNKOSHU()
{
    DNKOSHU* self = this;
    g_dnKoshu.compare_exchange_strong(self, nullptr);
}

DNKOSHU* DNKOSHU::Instance()
{
    return g_dnKoshu.load();
}

std::filesystem::path DNKOSHU::WorkTypeFile(const std::filesystem::path& dornaFolder)
{
    return dornaFolder / sorvi::sjis::PathFromSjis("Dorna工種.txt"_sj).value_or(std::filesystem::path());
}

std::shared_ptr<const DnKoshuTable> DNKOSHU::Snapshot() const
{
    return table_.Snapshot();
}

void DNKOSHU::RebuildIndex(TIndexIterator& list) const
{
    // One table for the filling and the whole sort, whatever a reload does
    // meanwhile.
    RebuildSortedIds(*Snapshot(), list);
}

void DNKOSHU::Replace(std::shared_ptr<const DnKoshuTable> table)
{
    table_.Replace(std::move(table));
    MastersChanged = 1;
}

void DNKOSHU::Load(const std::filesystem::path& dornaFolder)
{
    sorvi::io::InputFile file;
    // While the link is off the file is not opened and stays null, which takes the empty-table
    // path.
    if (sorvi::settings::CurrentInform().linkDorna != 0)
        file = sorvi::io::OpenInputFile(WorkTypeFile(dornaFolder));
    if (file == nullptr) {
        auto empty = std::make_shared<DnKoshuTable>();
        // The empty table keeps the current code width, so formatted lines keep their alignment;
        // at construction that is the default 7.
        empty->longestCode = LongestCode();
        Replace(std::move(empty));
        return;
    }
    std::shared_ptr<const DnKoshuTable> table = DnKoshuTable::Read(file.get());
    Replace(std::move(table));
}

const char* DNKOSHU::Format(int id) const
{
    // One buffer per thread, so threads formatting at once do not overwrite each other's text.
    thread_local char buffer[61];
    Snapshot()->Format(id, buffer);
    return buffer;
}

int DnKoshuCodeIndex(const char* code)
{
    const DNKOSHU* master = DNKOSHU::Instance();
    return master != nullptr ? master->Snapshot()->CodeIndex(code) : -1;
}

int CompareDnKoshuEntries(const int* a, const int* b)
{
    const DNKOSHU* master = DNKOSHU::Instance();
    // Without a master every pair compares equal.
    return master != nullptr ? CompareTableEntries(*master->Snapshot(), *a, *b) : 0;
}

void SetDnKoshuCode(char* destination, const char* text)
{
    // A null text is copied as the empty text.
    sorvi::estimate::CopyField(destination, sizeof(DNKOSHU_TAG::code), text != nullptr ? text : "");
}
