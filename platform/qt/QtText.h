#pragma once
// Text between the program (CP932 bytes) and Qt (QString), converted only
// here, at the edge of the windows.
//
// In Japanese text the byte 0x5C is the yen sign: it is shown as U+00A5, and
// both the yen sign and the backslash typed or pasted into the program become
// 0x5C again. A character CP932 cannot hold is refused, never replaced.
//
// Native strings (paths, web addresses, program arguments) are UTF-8 and are
// converted as they are, with no yen sign.
#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::platform::qt {

// CP932 text as it is shown (0x5C as the yen sign); nothing when the bytes
// are not CP932 text (a lone lead byte, an unassigned code).
std::optional<QString> TryToQString(std::string_view cp932);

// The same for showing text that must show something: each byte that is no
// CP932 text becomes U+FFFD, the rest is converted as above.
QString ToQString(std::string_view cp932);

// Text from Qt as CP932; nothing when it holds a character CP932 cannot hold.
std::optional<std::string> FromQString(const QString& text);

// A native string for Qt; nothing when its bytes are not UTF-8 (Qt would
// take such a name for another one).
std::optional<QString> NativeToQString(std::string_view utf8);
std::optional<QString> PathToQString(const std::filesystem::path& path);

// A string from Qt as a native path; nothing when it holds a lone surrogate.
std::optional<std::filesystem::path> PathFromQString(const QString& text);

} // namespace sorvi::platform::qt
