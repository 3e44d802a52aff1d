/*
 * Reads the unit file into an immutable table of 50 fixed slots and publishes it through the
 * shared table. Load asks the stored file time whether a read is needed, Read fills slots line by
 * line, and Replace swaps the table in and flags the masters changed. TanniIndex::Text reaches the
 * master through the atomic instance pointer that the constructor sets.
 */
#include "estimate/masters/Kubun.h"

#include "estimate/files/FileFields.h"
#include "estimate/document/ProcessFlags.h"
#include "common/io/InputFile.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <atomic>
#include <cstring>
#include <string_view>

namespace {

std::atomic<KUBUN*> g_kubun{nullptr};

} // namespace

void TanniTable::Text(int index, char* out) const
{
    // Index 2 with name "m" gives " 3 m   ", exactly 7 bytes plus the terminator.
    if (index >= 0 && index < kUnits)
        std::snprintf(out, kTextBytes + 1, "%2d %-4s", index + 1, names[index]);
    else
        std::snprintf(out, kTextBytes + 1, "%7s", " ");
}

std::shared_ptr<const TanniTable> TanniTable::Read(std::FILE* file)
{
    auto table = std::make_shared<TanniTable>();
    char buffer[KUBUN::kFileLineBytes];
    // Slot numbers follow line numbers; at end of file the remaining slots stay empty.
    for (int slot = 0; slot < kUnits; ++slot) {
        if (std::fgets(buffer, sizeof buffer, file) == nullptr)
            break;
        const std::string_view line =
            sorvi::estimate::CutAtLineEnd(std::string_view(buffer, strnlen(buffer, sizeof buffer)));
        // Zero-filled and one byte longer than any read line, so the copied line is always
        // terminated.
        char name[sizeof buffer] = {};
        std::memcpy(name, line.data(), line.size());
        CutSjis(name, kNameBytes);
        // A damaged line may end on a lone lead byte: drop it, so that a
        // unit copied into a row never pairs it with the separator after it.
        const std::size_t kept = sorvi::sjis::SafeCutLength(name, std::strlen(name));
        // At most 4 bytes go into a zeroed 7-byte slot, so every name stays terminated.
        std::memcpy(table->names[slot], name, kept);
    }
    return table;
}

KUBUN::KUBUN() : table_(std::make_shared<TanniTable>())
{
    g_kubun.store(this);
}

KUBUN::~KUBUN()
{
    KUBUN* self = this;
    g_kubun.compare_exchange_strong(self, nullptr);
}

KUBUN* KUBUN::Instance()
{
    return g_kubun.load();
}

std::filesystem::path KUBUN::UnitFile(const std::filesystem::path& layoutFolder)
{
    return layoutFolder / sorvi::sjis::PathFromSjis("単位.txt"_sj).value_or(std::filesystem::path());
}

std::shared_ptr<const TanniTable> KUBUN::Snapshot() const
{
    return table_.Snapshot();
}

void KUBUN::Replace(std::shared_ptr<const TanniTable> table)
{
    table_.Replace(std::move(table));
    MastersChanged = 1;
}

void KUBUN::Clear()
{
    Replace(std::make_shared<TanniTable>());
}

void KUBUN::Load(int force, const std::filesystem::path& layoutFolder)
{
    const std::filesystem::path path = UnitFile(layoutFolder);
    std::filesystem::file_time_type time;
    // Unreadable empties the master; Current leaves the loaded table untouched.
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
    std::shared_ptr<const TanniTable> table = TanniTable::Read(file.get());
    // The time is noted only after a read, so a file that could not be opened leaves the time of
    // the copy loaded last.
    fileTime_.Loaded(time);
    Replace(std::move(table));
}

const char* TanniIndex::Text() const
{
    char* out = TempBuf();
    const KUBUN* master = KUBUN::Instance();
    if (master != nullptr)
        master->Snapshot()->Text(Value, out);
    else
        TanniTable().Text(-1, out);
    return out;
}
