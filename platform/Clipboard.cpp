/*
 * Holds the installed clipboard in an atomic pointer so any thread reads it whole; with none
 * installed, a static in-memory clipboard, created on first use, serves.
 */
#include "platform/Clipboard.h"

#include "platform/MemoryClipboard.h"

#include <atomic>

namespace sorvi::platform {

namespace {

std::atomic<Clipboard*> installed{nullptr};

Clipboard& FallbackClipboard()
{
    static MemoryClipboard clipboard;
    return clipboard;
}

} // namespace

Clipboard& CurrentClipboard()
{
    Clipboard* clipboard = installed.load();
    return clipboard != nullptr ? *clipboard : FallbackClipboard();
}

void SetClipboard(Clipboard* clipboard)
{
    installed.store(clipboard);
}

} // namespace sorvi::platform
