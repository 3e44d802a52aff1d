#pragma once
// The settings tree and its text form: the stand-in for the registry keys
// the programs keep their settings under.
//
// A key is a path of components separated by '\' (a double-byte Shift-JIS
// character whose second byte is 0x5C is not a separator); empty components
// are dropped. Keys and value names compare without regard to the case of
// ASCII letters, as registry names do; the spelling first written is kept.
// Each key holds named values of three kinds: text, integer and binary.
//
// The text form is plain ASCII, one section per key:
//
//     [HKEY_CURRENT_USER\Software\Ranvik\Sorvimax\3.0\QzLayout]
//     ToolBar1=b:0a00000000ff
//     LayoutFolder=s:/home/user/layouts/
//     PeltoLevel=i:2
//
// In key components, names and text values every byte outside '!'..'~',
// the bytes % = [ ] \ ; # and a blank at either end are written as %XX, so
// any bytes (binary, line ends, Shift-JIS) survive. The reader takes its
// input as hostile: a line it cannot read is skipped (and counted), never
// guessed at.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::platform {

struct SettingValue {
    enum class Kind { String, Integer, Binary };
    Kind kind = Kind::String;
    std::string bytes;       // String and Binary
    std::int64_t number = 0; // Integer

    static SettingValue String(std::string_view text) { return {Kind::String, std::string(text), 0}; }
    static SettingValue Integer(std::int64_t value) { return {Kind::Integer, {}, value}; }
    static SettingValue Binary(const void* data, std::size_t size)
    {
        return {Kind::Binary, std::string(static_cast<const char*>(data), size), 0};
    }
    bool operator==(const SettingValue&) const = default;
};

struct SettingsEntry {
    std::string name;
    SettingValue value;
    bool operator==(const SettingsEntry&) const = default;
};

struct SettingsKey {
    std::vector<std::string> path; // components, none empty
    std::vector<SettingsEntry> values;
    bool operator==(const SettingsKey&) const = default;
};

// The components of a key path, split at every '\' that is not the second
// byte of a double-byte character; empty components dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

// True when the two names are equal but for the case of ASCII letters
// (second bytes of double-byte characters compare exactly).
bool SameSettingName(std::string_view a, std::string_view b);

class SettingsTree {
public:
    // The value, or null when the key or the value is missing.
    const SettingValue* Find(std::string_view key, std::string_view name) const;
    // True when the key, or a key below it, exists.
    bool HasKey(std::string_view key) const;
    // Creates the key (and so its parents) when missing.
    void CreateKey(std::string_view key);
    // Removes the key with its values and every key below it. True when
    // anything was removed; the root cannot be removed.
    bool DeleteKey(std::string_view key);
    // Sets the value, creating the key when missing. An empty key path
    // means the root, which holds no values: nothing is set, false.
    bool Set(std::string_view key, std::string_view name, SettingValue value);

    const std::vector<SettingsKey>& Keys() const { return keys_; }
    bool operator==(const SettingsTree&) const = default;

private:
    // Reading a file fills the keys through an index of its own.
    friend SettingsTree ParseSettings(std::string_view text, std::size_t* rejectedLines);

    SettingsKey* FindKey(const std::vector<std::string>& path);
    const SettingsKey* FindKey(const std::vector<std::string>& path) const;
    SettingsKey& AddKey(std::vector<std::string> path);

    std::vector<SettingsKey> keys_;
};

// Reads the text form. Lines that cannot be read are skipped; their count
// goes to *rejectedLines when given.
SettingsTree ParseSettings(std::string_view text, std::size_t* rejectedLines = nullptr);

// The text form of the tree (LF line ends).
std::string SerializeSettings(const SettingsTree& tree);

} // namespace sorvi::platform
