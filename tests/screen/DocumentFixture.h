#pragma once
// A screen with a document routine on a real document thread, fed through
// the window's end of the key hand-over. A feed is one transfer; it returns
// once the document thread has handled it and waits for input again, so the
// test may then read the screen and the results without racing the thread.
#include "tests/screen/ScreenFixture.h"

#include "screen/FormKeyInput.h"
#include "screen/KeyCodes.h"
#include "screen/QzAppThread.h"

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

namespace sorvi::screen::test {

inline constexpr std::chrono::milliseconds Patience{20000}; // generous: only a hang reaches it

inline GETKEY Char(unsigned char c)
{
    GETKEY key{};
    key.code = c;
    key.kind = KindChar;
    return key;
}

inline std::vector<GETKEY> Chars(std::string_view bytes)
{
    std::vector<GETKEY> keys;
    for (char c : bytes)
        keys.push_back(Char(static_cast<unsigned char>(c)));
    return keys;
}

inline GETKEY Special(int virtualKey, bool shift = false, bool ctrl = false, bool alt = false)
{
    GETKEY key{};
    key.code = virtualKey;
    key.kind = KindSpecial;
    key.Shift = shift ? 1 : 0;
    key.Ctrl = ctrl ? 1 : 0;
    key.Alt = alt ? 1 : 0;
    return key;
}

inline GETKEY Mapped(int code)
{
    GETKEY key{};
    key.code = code;
    key.kind = KindMapped;
    return key;
}

inline GETKEY CommandRecord(int id, int x = 0, int y = 0)
{
    GETKEY key{};
    key.code = id;
    key.kind = KindCommand;
    key.x = x;
    key.y = y;
    return key;
}

class DocumentTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        input = std::make_unique<FormKeyInput>(*screen, timer);
    }
    void TearDown() override
    {
        Close();
        input.reset();
        ScreenTest::TearDown();
    }

    // Runs body on the document thread until it returns, and waits until
    // the thread first waits for input (or has ended).
    void Start(std::function<void(WinManager&)> body)
    {
        thread = std::make_unique<QzAppThread>(
            [body = std::move(body)](WinManager* s) {
                body(*s);
                return 0;
            },
            screen.get());
        thread->Resume();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(0, Patience));
    }

    // A routine that edits one field over and over, as the input operations
    // do, and keeps every key the editor returns; it ends at the close
    // request.
    void StartEditing(int column, int row, int width, EditMode mode, std::string_view initial,
                      const char* extra = nullptr)
    {
        text.assign(256, '\0');
        std::copy(initial.begin(), initial.end(), text.begin());
        Start([this, column, row, width, mode, extra](WinManager& s) {
            for (;;) {
                const int key = s.EditLine(column, row, width, mode, text.data(), extra);
                if (key == ScreenKeyCode::Command && s.Command == CMD_CLOSE_REQUEST)
                    return;
                results.push_back(key == ScreenKeyCode::Command ? -s.Command : key);
            }
        });
    }

    // One transfer of the records; returns when the thread waits again.
    void Feed(const std::vector<GETKEY>& keys)
    {
        const int before = screen->InputWaits.Count();
        for (const GETKEY& key : keys)
            ASSERT_TRUE(input->FormKeyRing.Put(key));
        input->Timer2Timer();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    }
    void Feed(const GETKEY& key) { Feed(std::vector<GETKEY>{key}); }
    // Hands the records straight into the screen's ring under its mutex, as
    // a window that forwards every byte on its own would (the window's end
    // never splits a double-byte character); returns when the thread waits
    // again.
    void FeedStraight(const std::vector<GETKEY>& keys)
    {
        const int before = screen->InputWaits.Count();
        {
            std::lock_guard lock(screen->ScreenMutex);
            for (const GETKEY& key : keys)
                ASSERT_TRUE(screen->KeyRing.Put(key));
        }
        (void)screen->ScreenSemaphore.try_acquire();
        screen->ScreenSemaphore.release();
        ASSERT_TRUE(screen->InputWaits.WaitBeyond(before, Patience));
    }

    // The transfer after which the routine ends: waits for the thread.
    void FeedLast(const std::vector<GETKEY>& keys)
    {
        for (const GETKEY& key : keys)
            ASSERT_TRUE(input->FormKeyRing.Put(key));
        input->Timer2Timer();
        thread->Join();
    }

    // Asks the routine to end and joins the thread before the screen goes.
    void Close()
    {
        if (!thread)
            return;
        if (thread->Running())
            input->PostCommand(CMD_CLOSE_REQUEST);
        thread->Join();
        thread.reset();
    }

    std::string Text() const { return std::string(text.c_str()); }

    ManualRetryTimer timer;
    std::unique_ptr<FormKeyInput> input;
    std::unique_ptr<QzAppThread> thread;
    std::string text;         // the edited buffer
    std::vector<int> results; // keys returned by the editor; a command as minus its id
};

} // namespace sorvi::screen::test
