#pragma once
// An immutable table that document threads read while the user-interface
// thread replaces it as a whole: a reader takes the current table (Snapshot)
// and keeps it for the length of its lookup; a replacement never waits for a
// reader, and the old table is freed outside the lock once no reader holds
// it.
#include <memory>
#include <mutex>
#include <utility>

template <class T>
class SharedTable {
public:
    explicit SharedTable(std::shared_ptr<const T> table) : table_(std::move(table)) {}
    SharedTable(const SharedTable&) = delete;
    SharedTable& operator=(const SharedTable&) = delete;

    // The current table, kept alive for as long as the caller holds it.
    std::shared_ptr<const T> Snapshot() const
    {
        std::lock_guard lock(mutex_);
        return table_;
    }

    // Makes the table the current one.
    void Replace(std::shared_ptr<const T> table)
    {
        std::shared_ptr<const T> old;
        {
            std::lock_guard lock(mutex_);
            old = std::move(table_);
            table_ = std::move(table);
        }
        // `old` is freed here, outside the lock, unless a reader still holds it.
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const T> table_;
};
