#pragma once
// How long a widget test waits at most for what a window should do, in ms:
// only a fault makes a test wait that long. Sanitizer builds wait three
// times as long (tests/CMakeLists.txt sets SORVI_TEST_WAIT_MS).

namespace sorvi::test {

#ifndef SORVI_TEST_WAIT_MS
#define SORVI_TEST_WAIT_MS 10000
#endif

inline constexpr int Wait = SORVI_TEST_WAIT_MS;

} // namespace sorvi::test
