/*
 * Keeps one process-wide turn behind a mutex; installing an empty function stores null, which
 * makes every turn return false.
 */
#include "platform/WaitTurn.h"

#include <memory>
#include <mutex>

namespace sorvi::platform {

namespace {

std::mutex turnMutex;
std::shared_ptr<const std::function<bool()>> installedTurn;

} // namespace

bool TakeWaitTurn()
{
    std::shared_ptr<const std::function<bool()>> turn;
    {
        const std::lock_guard lock(turnMutex);
        turn = installedTurn;
    }
    // The turn runs on a copied pointer outside the lock, so a replacement installed meanwhile
    // cannot free it mid-call.
    return turn != nullptr && (*turn)();
}

void InstallWaitTurn(std::function<bool()> turn)
{
    auto installed = turn ? std::make_shared<const std::function<bool()>>(std::move(turn)) : nullptr;
    const std::lock_guard lock(turnMutex);
    installedTurn = std::move(installed);
}

} // namespace sorvi::platform
