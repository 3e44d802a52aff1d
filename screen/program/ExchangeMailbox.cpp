/*
 * Keeps the waiting BCS requests in arrival order under one mutex: Put appends, Take removes the
 * oldest request of one command, and TakeBackNewest drops the last one put.
 */
#include "screen/program/ExchangeMailbox.h"

#include <algorithm>

namespace sorvi::commands {

void ExchangeMailbox::Put(BcsExchange exchange)
{
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(exchange));
}

std::optional<BcsExchange> ExchangeMailbox::Take(int command)
{
    std::lock_guard lock(mutex_);
    // Oldest first, matching on the command alone: a save and a load can wait together, and each
    // takes only a request of its own kind.
    const auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                    [command](const BcsExchange& e) { return e.command == command; });
    if (found == waiting_.end())
        return std::nullopt;
    BcsExchange exchange = std::move(*found);
    waiting_.erase(found);
    return exchange;
}

void ExchangeMailbox::TakeBackNewest()
{
    std::lock_guard lock(mutex_);
    if (!waiting_.empty())
        waiting_.pop_back();
}

std::size_t ExchangeMailbox::Count() const
{
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace sorvi::commands
