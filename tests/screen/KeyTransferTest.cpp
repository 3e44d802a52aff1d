// The window's end of the key hand-over: rings, the transfer under the
// screen's mutex with its retry timer, the semaphore, and the key tables.
#include "tests/screen/DocumentFixture.h"

#include "common/text/SjisLiteral.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace sorvi::screen::test {
namespace {

using KeyTransfer = DocumentTest;

std::vector<int> Codes(KeyRecordRing& ring)
{
    std::vector<int> codes;
    GETKEY key{};
    while (ring.Get(key))
        codes.push_back(key.code);
    return codes;
}

TEST(KeyRecordRing, DropsWhenFullAndPutsBackAtTheHead)
{
    KeyRecordRing ring(3);
    EXPECT_TRUE(ring.Put(Char('a')));
    EXPECT_TRUE(ring.Put(Char('b')));
    EXPECT_TRUE(ring.PutFront(Char('z')));
    EXPECT_TRUE(ring.Full());
    EXPECT_FALSE(ring.Put(Char('c')));
    EXPECT_FALSE(ring.PutFront(Char('c')));
    EXPECT_EQ(ring.Fill(), 3);
    EXPECT_EQ(Codes(ring), (std::vector<int>{'z', 'a', 'b'}));
    EXPECT_TRUE(ring.Empty());
    // Wrapping around the end of the places keeps the order.
    for (char c : std::string("pqr"))
        ring.Put(Char(static_cast<unsigned char>(c)));
    GETKEY key{};
    ring.Get(key);
    ring.PutFront(key);
    EXPECT_EQ(Codes(ring), (std::vector<int>{'p', 'q', 'r'}));
}

TEST(KeyRecordRing, AGrowingRingKeepsEveryRecordInOrder)
{
    KeyRecordRing ring(3, KeyRecordRing::WhenFull::Grow);
    ring.Put(Char('a'));
    ring.Put(Char('b'));
    GETKEY key{};
    ring.Get(key);
    // The waiting records wrap round the end of the places when it grows.
    std::string expected = "b";
    for (char c : std::string("cdefghij")) {
        EXPECT_TRUE(ring.Put(Char(static_cast<unsigned char>(c))));
        expected += c;
    }
    EXPECT_TRUE(ring.PutFront(Char('z')));
    EXPECT_EQ(ring.Fill(), 10);
    EXPECT_TRUE(ring.Full());
    EXPECT_EQ(ring.Free(), 0);
    std::vector<int> codes = {'z'};
    codes.insert(codes.end(), expected.begin(), expected.end());
    EXPECT_EQ(Codes(ring), codes);
}

TEST_F(KeyTransfer, MovesEveryRecordInOrderAndWakesTheReaderOnce)
{
    input->QueueKey(Char('a'));
    input->QueueKey(Special(VK_F1));
    input->PostCommand(CMD_DEACTIVATE);
    EXPECT_TRUE(input->FormKeyRing.Empty());
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(Codes(screen->KeyRing), (std::vector<int>{'a', VK_F1, CMD_DEACTIVATE}));
    // Three transfers leave one pending wake-up.
    EXPECT_TRUE(screen->ScreenSemaphore.try_acquire());
    EXPECT_FALSE(screen->ScreenSemaphore.try_acquire());
}

TEST_F(KeyTransfer, MenuMovementsAreSentAsMappedKeys)
{
    EXPECT_TRUE(input->PostMappedKey(1057));
    EXPECT_TRUE(input->PostMappedKey(1061));
    EXPECT_TRUE(input->PostMappedKey(1059));
    EXPECT_FALSE(input->PostMappedKey(1063)); // not a movement: nothing
    std::vector<int> kinds;
    GETKEY key{};
    std::vector<int> codes;
    while (screen->KeyRing.Get(key)) {
        codes.push_back(key.code);
        kinds.push_back(key.kind);
    }
    EXPECT_EQ(codes, (std::vector<int>{280, 22, 131}));
    EXPECT_EQ(kinds, (std::vector<int>{KindMapped, KindMapped, KindMapped}));
}

// Takes up to n records from the screen's ring, as the document thread does
// under the screen's mutex.
std::vector<int> Take(WinManager& screen, int n)
{
    std::vector<int> codes;
    std::lock_guard lock(screen.ScreenMutex);
    GETKEY key{};
    while (static_cast<int>(codes.size()) < n && screen.KeyRing.Get(key))
        codes.push_back(key.code);
    return codes;
}

TEST_F(KeyTransfer, KeysBeyondAFullRingWaitInOrderWhileCommandsAreRefused)
{
    // A burst of 300 keys (a keyboard macro, a pasted text) while the thread
    // takes nothing: the screen's ring takes 128, the rest wait.
    std::vector<int> typed;
    for (int i = 0; i < 300; ++i)
        typed.push_back(i % 11 == 10 ? '\r' : '0' + (i * 7) % 10);
    for (const int c : typed)
        input->QueueKey(Char(static_cast<unsigned char>(c)));
    EXPECT_TRUE(screen->KeyRing.Full());
    EXPECT_EQ(input->FormKeyRing.Fill(), 172);
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(timer.Interval(), FormKeyInput::RetryIntervalMs);
    // The caller learns that nothing was queued (the main window sets the
    // hourglass of a print command only for a queued one); the wheel, a
    // click or a function button finds the window's ring full.
    EXPECT_FALSE(input->PostCommand(CMD_CLOSE_REQUEST));
    EXPECT_FALSE(input->PostMappedKey(1057));
    EXPECT_FALSE(input->QueueInput(Char(ScreenKeyCode::WheelDown)));
    EXPECT_TRUE(screen->ScreenSemaphore.try_acquire());

    // A tick with no room moves nothing and wakes nobody.
    input->Timer2Timer();
    EXPECT_EQ(input->FormKeyRing.Fill(), 172);
    EXPECT_FALSE(screen->ScreenSemaphore.try_acquire());

    // Each time the thread has taken records, the next tick fills the ring
    // again, until every key has gone over in the order it was typed.
    std::vector<int> arrived;
    for (int round = 0; round < 20 && arrived.size() < typed.size(); ++round) {
        const std::vector<int> taken = Take(*screen, 50);
        arrived.insert(arrived.end(), taken.begin(), taken.end());
        input->Timer2Timer();
    }
    EXPECT_EQ(arrived, typed);
    EXPECT_TRUE(input->FormKeyRing.Empty());
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(input->PostCommand(CMD_CLOSE_REQUEST));
}

TEST_F(KeyTransfer, ADoubleByteCharacterTravelsWhole)
{
    const std::string kanji = "字"_sj;
    const auto lead = static_cast<unsigned char>(kanji[0]);
    const auto trail = static_cast<unsigned char>(kanji[1]);

    // The lead byte waits for its trail byte.
    input->QueueKey(Char(lead));
    EXPECT_TRUE(screen->KeyRing.Empty());
    input->QueueKey(Char(trail));
    EXPECT_EQ(Codes(screen->KeyRing), (std::vector<int>{lead, trail}));

    // A lead byte followed by anything else is no character.
    input->QueueKey(Char(lead));
    input->QueueKey(Special(VK_UP));
    EXPECT_EQ(Codes(screen->KeyRing), (std::vector<int>{VK_UP}));

    // With one place left the pair waits for two, and what follows waits
    // behind it.
    for (int i = 0; i < 127; ++i)
        input->QueueKey(Char('x'));
    input->QueueKey(Char(lead));
    input->QueueKey(Char(trail));
    input->QueueKey(Char('y'));
    EXPECT_EQ(screen->KeyRing.Fill(), 127);
    EXPECT_EQ(input->FormKeyRing.Fill(), 3);
    EXPECT_EQ(Take(*screen, 1), std::vector<int>{'x'});
    input->Timer2Timer();
    EXPECT_EQ(input->FormKeyRing.Fill(), 1);
    std::vector<int> codes = Codes(screen->KeyRing);
    ASSERT_EQ(codes.size(), 128u);
    EXPECT_EQ(codes[126], lead);
    EXPECT_EQ(codes[127], trail);
    input->Timer2Timer();
    EXPECT_EQ(Codes(screen->KeyRing), std::vector<int>{'y'});
}

TEST_F(KeyTransfer, ABusyMutexMakesTheTransferRetryOnTheTimer)
{
    std::mutex m;
    std::condition_variable cv;
    bool locked = false;
    bool release = false;
    std::thread holder([&] {
        std::lock_guard hold(screen->ScreenMutex);
        std::unique_lock lock(m);
        locked = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return locked; });
    }
    input->QueueKey(Char('a')); // waits 20 ms, then gives up
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(timer.Interval(), FormKeyInput::RetryIntervalMs);
    EXPECT_EQ(input->FormKeyRing.Fill(), 1);
    EXPECT_TRUE(screen->KeyRing.Empty());
    input->Timer2Timer(); // a tick while still held: still waiting
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(input->FormKeyRing.Fill(), 1);
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    holder.join();
    input->Timer2Timer(); // the next tick delivers
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(input->FormKeyRing.Empty());
    EXPECT_EQ(Codes(screen->KeyRing), std::vector<int>{'a'});
    EXPECT_TRUE(screen->ScreenSemaphore.try_acquire());
    input->Timer2Timer(); // nothing left: the timer stays stopped
    EXPECT_FALSE(timer.Running());
}

TEST_F(KeyTransfer, ARetriedTransferReachesAWaitingDocumentThread)
{
    int key = 0;
    Start([&](WinManager& s) { key = s.EditLine(0, 0, 0, EditMode::Text, nullptr, nullptr); });
    std::unique_lock hold(screen->ScreenMutex); // the document thread is blocked on the semaphore
    std::thread ui([&] { input->QueueKey(Special(VK_DOWN)); });
    ui.join();
    EXPECT_TRUE(timer.Running());
    hold.unlock();
    input->Timer2Timer();
    thread->Join();
    EXPECT_EQ(key, ScreenKeyCode::Down);
}

TEST(KeyTables, MapSpecialKeysToEditorBytes)
{
    struct Case {
        GETKEY key;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {Special(VK_F1), {27, char(129)}},
        {Special(VK_F10, true), {27, char(148)}},
        {Special(VK_F1 + 1, false, true), {27, char(130)}},
        {Special(VK_F1 + 10), {}}, // F11 gives nothing
        {Special(VK_END), {27, char(151)}},
        {Special(VK_HOME, true), {27, char(150)}},
        {Special(VK_INSERT), {27, char(149)}},
        {Special(VK_UP), {5}},
        {Special(VK_DOWN, true), {24}},
        {Special(VK_LEFT), {1}},
        {Special(VK_RIGHT), {4}},
        {Special(VK_PRIOR), {18}},
        {Special(VK_DELETE), {7}},
        {Special(VK_NEXT), {22}},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendSpecialKeyBytes(c.key, out);
        EXPECT_EQ(out, c.bytes) << c.key.code;
    }
    EXPECT_TRUE(IsSpecialKey(VK_ESCAPE));
    EXPECT_TRUE(IsSpecialKey(VK_F20));
    EXPECT_FALSE(IsSpecialKey('A'));
    EXPECT_TRUE(IsSystemKey(VK_F10));
    EXPECT_FALSE(IsSystemKey(VK_UP));
    EXPECT_EQ(MappedMenuKey(1055), 257);
    EXPECT_EQ(MappedMenuKey(1062), 18);
    EXPECT_EQ(MappedMenuKey(1054), -1);
}

} // namespace
} // namespace sorvi::screen::test
