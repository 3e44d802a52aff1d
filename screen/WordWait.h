#pragma once
// Sleeping on a word of memory until another thread changes it, the way the
// kernel's futex offers it: a thread that hands work over pays for a wake-up
// only when the other side sleeps, and the side that sleeps goes straight to
// sleep, without the spinning and yielding of the standard library's waits
// and without the lock a condition takes back on waking (which the next
// unlock of that lock always answers with a wake-up call of its own).
#include <atomic>
#include <chrono>

namespace sorvi::screen {

// Sleeps while word holds value, until WakeSleepers is called on it or
// the deadline passes; may also return early for no reason, so callers
// look at the word again. False when the deadline passed.
bool SleepWhile(const std::atomic<int>& word, int value, std::chrono::steady_clock::time_point deadline);
// The same without a deadline.
void SleepWhile(const std::atomic<int>& word, int value);

// Wakes every thread that sleeps on word.
void WakeSleepers(std::atomic<int>& word);

} // namespace sorvi::screen
