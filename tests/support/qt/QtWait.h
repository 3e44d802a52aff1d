#pragma once
// How long a widget test waits at most for what a window should do, in ms:
// only a fault makes a test wait that long.

namespace sorvi::test {

inline constexpr int Wait = 10000;

} // namespace sorvi::test
