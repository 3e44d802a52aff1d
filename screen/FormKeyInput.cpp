#include "screen/FormKeyInput.h"

#include "screen/WinManager.h"
#include "common/text/Sjis.h"

#include <chrono>
#include <mutex>

namespace sorvi::screen {

namespace {

bool IsLeadRecord(const GETKEY& key)
{
    return key.kind == KindChar && sjis::IsLeadByte(static_cast<unsigned char>(key.code));
}

bool IsTrailRecord(const GETKEY& key)
{
    return key.kind == KindChar && sjis::IsTrailByte(static_cast<unsigned char>(key.code));
}

} // namespace

FormKeyInput::FormKeyInput(WinManager& screen, RetryTimer& timer) : TextScreen(screen), Timer2(timer)
{
}

void FormKeyInput::QueueKey(const GETKEY& key)
{
    if (pendingLead_) {
        const GETKEY lead = *pendingLead_;
        pendingLead_.reset();
        if (IsTrailRecord(key)) {
            FormKeyRing.Put(lead);
            FormKeyRing.Put(key);
            Timer2Timer();
            return;
        }
        // A lead byte without its trail byte is no character: forget it.
    }
    if (IsLeadRecord(key)) {
        pendingLead_ = key;
        return;
    }
    FormKeyRing.Put(key);
    Timer2Timer();
}

bool FormKeyInput::QueueInput(const GETKEY& key)
{
    if (FormKeyRing.Full())
        return false;
    QueueKey(key);
    return true;
}

void FormKeyInput::Timer2Timer()
{
    if (FormKeyRing.Empty()) {
        Timer2.Stop();
        return;
    }
    // A deadline on the system clock: the steady-clock wait behind
    // try_lock_for is invisible to ThreadSanitizer.
    if (!TextScreen.ScreenMutex.try_lock_until(std::chrono::system_clock::now() +
                                               std::chrono::milliseconds(MutexWaitMs))) {
        Timer2.Start(RetryIntervalMs);
        return;
    }
    bool moved = false;
    {
        std::lock_guard lock(TextScreen.ScreenMutex, std::adopt_lock);
        KeyRecordRing& ring = TextScreen.KeyRing;
        GETKEY key{};
        // As many records as KeyRing has places for, in order; a double-byte
        // character moves whole or waits.
        while (FormKeyRing.Peek(key) && ring.Free() >= (IsLeadRecord(key) ? 2 : 1)) {
            FormKeyRing.Get(key);
            ring.Put(key);
            if (IsLeadRecord(key) && FormKeyRing.Get(key)) // QueueKey keeps the pair together
                ring.Put(key);
            moved = true;
        }
    }
    // What did not fit waits for the document thread to take records; the
    // timer looks again.
    if (FormKeyRing.Empty())
        Timer2.Stop();
    else
        Timer2.Start(RetryIntervalMs);
    if (!moved)
        return;
    // The semaphore counts at most one pending wake-up. Only this thread
    // releases it, so taking a pending one back first keeps it at one.
    (void)TextScreen.ScreenSemaphore.try_acquire();
    TextScreen.ScreenSemaphore.release();
}

bool FormKeyInput::PostCommand(int id)
{
    if (TextScreen.KeyRing.Full() || FormKeyRing.Full())
        return false;
    GETKEY key{};
    key.code = id;
    key.kind = KindCommand;
    QueueKey(key);
    return true;
}

bool FormKeyInput::PostMappedKey(int menuId)
{
    const int code = MappedMenuKey(menuId);
    if (code < 0 || TextScreen.KeyRing.Full() || FormKeyRing.Full())
        return false;
    GETKEY key{};
    key.code = code;
    key.kind = KindMapped;
    QueueKey(key);
    return true;
}

bool FormKeyInput::ThreadReady() const
{
    return TextScreen.Ready.load() != 0;
}

} // namespace sorvi::screen
