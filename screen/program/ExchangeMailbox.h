#pragma once
// What a queued BCS.CSV command needs besides its id: the file chosen and
// the amounts exchanged, as they were when the main window queued it. Each
// document window has its own mailbox; the main window puts the request in
// just before it queues the command, and the document thread takes it when
// it carries the command out, so a later dialog of another window cannot
// change where this window's file goes.
#include "screen/program/CommandIds.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>

namespace sorvi::commands {

struct BcsExchange {
    int command = 0;            // cmd::ToolBCSSave or cmd::ToolBCSLoad
    std::filesystem::path file; // the file chosen
    int amountKind = 0;         // 0 the execution budget, 1 the estimate amounts

    friend bool operator==(const BcsExchange&, const BcsExchange&) = default;
};

// Safe to use from both threads.
class ExchangeMailbox {
public:
    void Put(BcsExchange exchange);
    // The oldest request of the command, taken out; nothing when none waits.
    std::optional<BcsExchange> Take(int command);
    // The newest request, taken back (its command could not be queued).
    void TakeBackNewest();
    std::size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::deque<BcsExchange> waiting_;
};

} // namespace sorvi::commands
