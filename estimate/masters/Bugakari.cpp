/*
 * Holds the labour-rate column table as an immutable list of lines that every change swaps in
 * whole. Load checks the file's time first and reads at most 100 lines. It publishes the new list
 * only after a read with no error. Save writes the current list through an atomic file, and
 * SetLines rebuilds the list from an edited string list. The name and price getters each take one
 * snapshot and split the column's line at TABs, falling back to numbered default names when a
 * field is empty.
 */
#include "estimate/masters/Bugakari.h"

#include "estimate/files/FileFields.h"
#include "estimate/document/ProcessFlags.h"
#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/messages/MessageBox.h"
#include "common/settings/ProgramFolders.h"
#include "common/system/LastError.h"
#include "common/text/NumberParse.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "common/text/TextScan.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<BUGAKARI*> g_bugakari{nullptr};

} // namespace

BUGAKARI::BUGAKARI() : lines_(std::make_shared<const Lines>())
{
    // The instance made last becomes the process-wide one, replacing any earlier registration.
    g_bugakari.store(this);
}

BUGAKARI::~BUGAKARI()
{
    BUGAKARI* self = this;
    // Clears the registration only while it still points at this object, so destroying an older
    // table leaves a newer instance registered.
    g_bugakari.compare_exchange_strong(self, nullptr);
}

BUGAKARI* BUGAKARI::Instance()
{
    return g_bugakari.load();
}

std::filesystem::path BUGAKARI::FilePath()
{
    return LayoutFolderFile(kFileName);
}

std::shared_ptr<const BUGAKARI::Lines> BUGAKARI::Snapshot() const
{
    return lines_.Snapshot();
}

void BUGAKARI::Replace(std::shared_ptr<const Lines> lines)
{
    lines_.Replace(std::move(lines));
}

int BUGAKARI::LineCount() const
{
    return static_cast<int>(Snapshot()->size());
}

void BUGAKARI::Clear()
{
    Replace(std::make_shared<const Lines>());
    MastersChanged = 1;
}

int BUGAKARI::Load(int force)
{
    const std::filesystem::path path = FilePath();
    std::filesystem::file_time_type time;
    switch (fileTime_.Check(path, force, time)) {
    // With the file's time unreadable the table is emptied, which makes every column show default
    // names and zero prices.
    case LoadedFileTime::Need::Unreadable: Clear(); return 0;
    case LoadedFileTime::Need::Current: return 1;
    case LoadedFileTime::Need::Reload: break;
    }
    const auto file = sorvi::io::OpenInputFile(path);
    if (file == nullptr) {
        Clear();
        return 0;
    }
    // Readers keep the old columns until the new table is complete: an empty
    // table in between would show default names and zero prices.
    auto lines = std::make_shared<Lines>();
    // One byte more than kFileLineBytes, because fgets keeps room for the terminator: a 2500-byte
    // line arrives as one 2000-byte line and a 500-byte line.
    char buffer[kFileLineBytes + 1];
    while (static_cast<int>(lines->size()) < kMaxLines && std::fgets(buffer, sizeof buffer, file.get()) != nullptr)
        lines->emplace_back(sorvi::estimate::CutAtLineEnd(std::string_view(buffer, strnlen(buffer, sizeof buffer))));
    // A read error is no end of the file: the old columns stay in force, and
    // the time is not noted, so that the next reload reads the file again.
    if (std::ferror(file.get()) != 0)
        return 0;
    // The time is noted only after a read with no error, so a failed read is retried at the next
    // Load.
    fileTime_.Loaded(time);
    const int count = static_cast<int>(lines->size());
    Replace(std::move(lines));
    MastersChanged = 1;
    return count;
}

int BUGAKARI::Save()
{
    const auto lines = Snapshot();
    const std::filesystem::path path = FilePath();
    sorvi::io::AtomicFile file(path);
    bool ok = file.Open();
    for (const std::string& line : *lines) {
        // After the first failed write the remaining lines are skipped and the file is discarded
        // below.
        if (!ok)
            break;
        ok = file.Write(line) && file.Write("\r\n");
    }
    if (ok)
        ok = file.Commit();
    if (!ok) {
        file.Discard();
        errno = file.Error();
        // The message names the path, or the bare file name when the path has no Shift-JIS form,
        // followed by the error text on a second line.
        std::string text = sorvi::sjis::PathToSjis(path).value_or(kFileName);
        text += "\n";
        text += GetLastErrorText();
        MsgErrorBox(text.c_str(), nullptr);
        return 0;
    }
    return static_cast<int>(lines->size());
}

void BUGAKARI::GetLines(TStringList* list) const
{
    if (list == nullptr)
        return;
    list->Clear();
    for (const std::string& line : *Snapshot())
        list->Add(line);
}

int BUGAKARI::SetLines(const TStringList* list)
{
    auto lines = std::make_shared<Lines>();
    lines->reserve(kMaxLines);
    for (int i = 0; i < kMaxLines; ++i) {
        // Lines past the end of the list, and all 100 lines of a null list, are built from an
        // empty text.
        const char* source = list != nullptr && i < list->Count() ? (*list)[i].c_str() : "";
        std::string line;
        for (int j = 0; j < 4; ++j) {
            line += sorvi::sjis::SafeCut(GetTabField(source, j), static_cast<std::size_t>(kFieldWidths[j]));
            line += '\t';
        }
        // Drops the TAB added after the fourth field, so the TABs separate the fields without
        // ending the line.
        line.pop_back();
        lines->push_back(std::move(line));
    }
    Replace(std::move(lines));
    return 1;
}

std::string BUGAKARI::Field(int column, int n) const
{
    const auto lines = Snapshot();
    // A column with no line yields an empty field, which the getters turn into a default name or a
    // zero price.
    if (column < 0 || column >= static_cast<int>(lines->size()))
        return {};
    return GetTabField((*lines)[static_cast<std::size_t>(column)].c_str(), n);
}

const char* BUGAKARI::DefaultShortName(int column)
{
    char number[16];
    // Pads the 1-based number to three places: column 4 gives "  5", and the short name " 歩  5" is
    // 1 + 2 + 3 = 6 bytes, exactly the cut.
    std::snprintf(number, sizeof number, "%3d", column + 1);
    return TempStr((std::string(" 歩"_sj) + number).c_str());
}

const char* BUGAKARI::DefaultLongName(int column)
{
    char number[16];
    std::snprintf(number, sizeof number, " %3d", column + 1);
    return TempStr((std::string("歩掛り"_sj) + number).c_str());
}

const char* BUGAKARI::ShortName(int column) const
{
    const std::string name = Field(column, 0);
    // A name from the file is cut to 6 bytes, like the default.
    return TempCutSjis(name.empty() ? DefaultShortName(column) : name.c_str(), 6);
}

const char* BUGAKARI::LongName(int column) const
{
    const std::string name = Field(column, 1);
    return name.empty() ? DefaultLongName(column) : TempStr(name.c_str());
}

fixed BUGAKARI::BudgetUnitPrice(int column) const
{
    // Field index 2 is the third TAB field, the budget price; index 3 below is the estimate price.
    return sorvi::text::ParseLeadingFixed(Field(column, 2));
}

fixed BUGAKARI::EstimateUnitPrice(int column) const
{
    return sorvi::text::ParseLeadingFixed(Field(column, 3));
}
