#pragma once
// Opening a file that came from outside. A path may name a folder, a FIFO, a
// device or a socket as well as a file; reading a FIFO would wait for a
// writer forever and a device may never end, so only a regular file is
// opened. Every reader of outside files opens through here.
#include "platform/UniqueFd.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace sorvi::io {

// Opens path with the open flags (O_RDONLY, O_RDWR, O_CREAT, ...) and, for a
// created file, the mode; the handle is not inherited by started programs.
// Never waits. The descriptor, or none with errno set: the error of the open
// (ENOENT, EACCES, ELOOP, ...), EISDIR for a folder, ENXIO for any other
// entry that is no regular file.
platform::UniqueFd OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0);

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// An open stdio file, closed when the handle goes: the one owner of every
// FILE* the programs open.
using StdioFile = std::unique_ptr<std::FILE, FileCloser>;
// A stdio file opened for reading.
using InputFile = StdioFile;

// Opens a regular file for reading (see OpenRegularFile); null with errno set
// when it cannot be opened.
InputFile OpenInputFile(const std::filesystem::path& path);

// What OpenInputFile does instead of opening, as tests install it: to hand a
// reader a stream that fails half-way, as a disk that fails would, or to act
// at the moment a reader opens its file. Empty: the file is opened.
using InputFileOpener = std::function<InputFile(const std::filesystem::path& path)>;
// Installs the opener and returns the one installed before. Not meant to be
// switched while other threads open files.
InputFileOpener SetInputFileOpener(InputFileOpener opener);

// The whole content of a regular file of at most maxBytes bytes; none, with
// errno set, when it cannot be opened (the open's error, see
// OpenRegularFile) or read (the read's error), or when it is larger (EFBIG).
std::optional<std::string> ReadWholeFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace sorvi::io
