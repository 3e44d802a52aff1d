#pragma once
// The settings store: the stand-in for the registry keys of the programs,
// one text file (see platform/SettingsFormat.h) shared by every program of
// the user.
//
// A change takes the store's lock (flock on "<file>.lock" beside it),
// reads the file again, changes the one value and writes the whole file to
// a temporary file that is renamed over the old one. So several programs,
// or several store objects of one program, may change values at the same
// time without losing one another's changes, and a reader always sees a
// whole file. A file the store cannot read (too large, unreadable, not a
// file) is left alone: reads report it and changes fail.
#include "common/settings/SettingsFormat.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace sorvi::platform {

// ConfigHome()/Sorvimax/settings.ini.
std::filesystem::path DefaultSettingsFile();

class SettingsStore {
public:
    // Larger files are not read.
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;
    // How long a change waits for another program's change to finish.
    static constexpr std::chrono::milliseconds kLockWait{10000};

    explicit SettingsStore(std::filesystem::path file);
    const std::filesystem::path& File() const { return file_; }

    enum class ReadResult { Found, Missing, Unreadable };
    // The value into out when Found. A missing file holds no values.
    ReadResult Read(std::string_view key, std::string_view name, SettingValue& out) const;
    // True when the key (or a key below it) exists; false also when the file
    // cannot be read.
    bool KeyExists(std::string_view key) const;
    // Sets the value, creating the key. False when the store could not be
    // locked, read or written; the file is then as it was.
    bool Write(std::string_view key, std::string_view name, const SettingValue& value);
    // Removes the key with every key below it. True when the key is gone
    // afterwards (also when there was none); false when the store could not
    // be locked, read or written, and the file is then as it was.
    bool DeleteKey(std::string_view key);
    // The whole tree into out; false when the file cannot be read.
    bool ReadTree(SettingsTree& out) const;
    // One read-change-write of the whole tree under the lock, for changes of
    // several values at once; the change returns false to write nothing.
    // False when nothing was written for that reason or when the store could
    // not be locked, read or written.
    bool Change(const std::function<bool(SettingsTree&)>& change);

private:
    enum class LoadResult { Loaded, Unreadable };
    LoadResult Load(SettingsTree& tree, std::string* text) const;

    std::filesystem::path file_;
};

} // namespace sorvi::platform
