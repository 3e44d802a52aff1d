#pragma once
// Unix-domain stream sockets for talking to another process of the same
// user on this machine: a listening socket bound to a path that only the
// user may connect to, its clients accepted without blocking, and a client
// that connects, writes and reads a line within a time limit.
#include "platform/UniqueFd.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::platform {

// Listens on path, without blocking: a socket file left there by a process
// that ended is replaced; the socket file is made readable and writable by
// the user only. Empty when the path is too long or the socket cannot be
// made.
UniqueFd ListenOnLocalSocket(const std::filesystem::path& path);

// The next client waiting on a listening socket, itself without blocking;
// empty when none waits.
UniqueFd AcceptLocalClient(int listening);

// A connection to the socket at path; empty when nobody listens there.
UniqueFd ConnectToLocalSocket(const std::filesystem::path& path);

// Writes the whole text within the time limit.
bool WriteWithin(int fd, std::string_view text, int milliseconds);

// Reads up to and with the first line end within the time limit; none when
// the time ran out or the peer closed before a whole line came.
std::optional<std::string> ReadLineWithin(int fd, int milliseconds);

} // namespace sorvi::platform
