#include "settings/GlobalInform.h"

#include <mutex>

namespace sorvi::settings {

namespace {

std::mutex& InformMutex()
{
    static std::mutex m;
    return m;
}

INFORM& Instance()
{
    static INFORM record = INFORM::Fresh();
    return record;
}

} // namespace

INFORM CurrentInform()
{
    std::lock_guard lock(InformMutex());
    return Instance();
}

void LoadInform()
{
    const INFORM loaded; // file work outside the lock
    SetInform(loaded);
}

void SetInform(const INFORM& record)
{
    std::lock_guard lock(InformMutex());
    Instance() = record;
}

bool SaveInform(INFORM record)
{
    const bool written = record.Save(); // validates and stamps the version
    SetInform(record);
    return written;
}

} // namespace sorvi::settings
