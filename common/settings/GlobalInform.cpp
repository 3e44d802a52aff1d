#include "common/settings/GlobalInform.h"

#include "common/messages/MessageBox.h"
#include "common/system/LastError.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace sorvi::settings {

namespace {

struct State {
    INFORM record = INFORM::Fresh();
    // The settings file exists but could not be read: the record holds the
    // defaults, which must not replace the user's settings in the file.
    bool unreadable = false;
    // The unreadable file was reported; no further load reports it until
    // one succeeds.
    bool reported = false;
};

std::mutex& InformMutex()
{
    static std::mutex m;
    return m;
}

State& Instance()
{
    static State state;
    return state;
}

// Counts the changes of the record. The calculation reads the record for
// every amount it forms, so each thread keeps a copy with the count it was
// taken at and takes the lock only when the count moved. The count is
// raised under the lock after the record was changed, so a copy taken at
// a count is never older than that count.
std::atomic<std::uint64_t> recordChanges{1};

struct ThreadCopy {
    std::uint64_t change = 0; // no copy yet
    INFORM record{INFORM::FreshTag{}};
};

thread_local ThreadCopy threadCopy;

void SetRecordLocked(const INFORM& record)
{
    Instance().record = record;
    recordChanges.fetch_add(1, std::memory_order_release);
}

void ReportUnreadable(const std::filesystem::path& file, int error)
{
    std::string text = "システム設定ファイルを読み込めません。"_sj;
    text += "\n";
    text += sorvi::sjis::PathToSjis(file).value_or(INFORM::kFileName);
    text += "\n";
    errno = error;
    text += GetLastErrorText();
    text += "\n";
    text += "既定の設定で動作します。設定はこのファイルに保存されません。"_sj;
    MsgErrorBox(text.c_str(), nullptr);
}

} // namespace

INFORM CurrentInform()
{
    ThreadCopy& copy = threadCopy;
    if (copy.change != recordChanges.load(std::memory_order_acquire)) {
        std::lock_guard lock(InformMutex());
        copy.record = Instance().record;
        copy.change = recordChanges.load(std::memory_order_relaxed);
    }
    return copy.record;
}

void LoadInform()
{
    // File work outside the lock.
    const std::filesystem::path file = INFORM::DefaultPath();
    int error = 0;
    const INFORM loaded = INFORM::Load(file, &error);
    bool report = false;
    {
        std::lock_guard lock(InformMutex());
        State& state = Instance();
        SetRecordLocked(loaded);
        state.unreadable = error != 0;
        report = state.unreadable && !std::exchange(state.reported, true);
        if (!state.unreadable)
            state.reported = false;
    }
    if (report)
        ReportUnreadable(file, error);
}

void SetInform(const INFORM& record)
{
    std::lock_guard lock(InformMutex());
    SetRecordLocked(record);
}

bool SaveInform(INFORM record)
{
    bool unreadable = false;
    {
        std::lock_guard lock(InformMutex());
        unreadable = Instance().unreadable;
    }
    bool written = false;
    if (unreadable) {
        // The record holds defaults, not what the user had: it is used, but
        // the file keeps the user's settings.
        record.Validate();
        record.version = INFORM::kVersion;
    } else {
        written = record.Save(); // validates and stamps the version
    }
    SetInform(record);
    return written;
}

} // namespace sorvi::settings
