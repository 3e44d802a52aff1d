/*
 * Reads and writes the text form of the settings store. A section "[a\b]" names a key, and a line
 * "name=kind:payload" gives a value of kind s, i or b. Bytes outside printable ASCII and the
 * reserved characters are written as %XX. SettingsTree keeps its keys as a flat list of paths
 * whose names compare case-insensitively on single-byte letters, and its own methods search that
 * list linearly. ParseSettings fills the same list through ReadIndex's hash maps, which follow the
 * same rules. Lines that cannot be parsed are counted and dropped.
 */
#include "common/settings/SettingsFormat.h"

#include "common/text/NumberParse.h"
#include "common/text/Sjis.h"

#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace sorvi::platform {

namespace {

constexpr char kHex[] = "0123456789abcdef";

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsReserved(char c)
{
    switch (c) {
    case '%':
    case '=':
    case '[':
    case ']':
    case '\\':
    case ';':
    case '#': return true;
    default: return false;
    }
}

// Printable ASCII that is not reserved is kept as it is. A blank is kept only inside the text: " a
// b " becomes "%20a b%20", and a single " " becomes "%20".
std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        const bool blankAtEnd = c == ' ' && (i == 0 || i + 1 == text.size());
        if ((b > 0x20 && b < 0x7F && !IsReserved(c)) || (c == ' ' && !blankAtEnd)) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// The bytes of an escaped field, or nothing when it holds a byte that is
// written escaped or a broken %XX.
std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = text::HexDigitValue(text[i + 1]);
            const int lo = text::HexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || IsReserved(c))
            return std::nullopt;
        out += c;
    }
    return out;
}

// An odd length is rejected. An empty payload gives an empty, zero-length binary value.
std::optional<std::string> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = text::HexDigitValue(text[i]);
        const int lo = text::HexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Only the first count components are compared. Callers check the sizes first, so the same
// function serves both the equality test and the key-or-below test.
bool SamePath(const std::vector<std::string>& a, const std::vector<std::string>& b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!SameSettingName(a[i], b[i]))
            return false;
    }
    return true;
}

std::optional<std::vector<std::string>> ParseSection(std::string_view inner)
{
    std::vector<std::string> path;
    std::size_t start = 0;
    // Splitting on the raw '\' byte is sound because Escape always writes a '\' inside a name as
    // %5C. An empty section "[]" or a trailing '\' yields an empty component and is rejected.
    while (start <= inner.size()) {
        auto end = inner.find('\\', start);
        if (end == std::string_view::npos)
            end = inner.size();
        auto component = Unescape(inner.substr(start, end - start));
        // A component must stay one component when the path is split again.
        if (!component || component->empty() || SplitKeyPath(*component) != std::vector<std::string>{*component})
            return std::nullopt;
        path.push_back(*std::move(component));
        start = end + 1;
    }
    return path;
}

std::optional<SettingsEntry> ParseValue(std::string_view line)
{
    const auto eq = line.find('=');
    // The first '=' ends the name, because an escaped name holds '=' only as %3D. After it must
    // come a kind letter and a ':', so "a=s:" is a valid empty text and "=s:x" gives an empty
    // name.
    if (eq == std::string_view::npos || line.size() < eq + 3 || line[eq + 2] != ':')
        return std::nullopt;
    auto name = Unescape(line.substr(0, eq));
    if (!name)
        return std::nullopt;
    const std::string_view payload = line.substr(eq + 3);
    SettingsEntry entry;
    entry.name = *std::move(name);
    switch (line[eq + 1]) {
    case 's': {
        auto text = Unescape(payload);
        if (!text)
            return std::nullopt;
        entry.value = SettingValue::String(*text);
        break;
    }
    case 'i': {
        std::int64_t number = 0;
        // The whole payload must parse as an int64. An empty payload, a leading '+' or an
        // out-of-range number is rejected, while "-5" is accepted.
        const auto [end, ec] = std::from_chars(payload.data(), payload.data() + payload.size(), number);
        if (ec != std::errc() || end != payload.data() + payload.size() || payload.empty())
            return std::nullopt;
        entry.value = SettingValue::Integer(number);
        break;
    }
    case 'b': {
        auto bytes = FromHex(payload);
        if (!bytes)
            return std::nullopt;
        entry.value = SettingValue::Binary(bytes->data(), bytes->size());
        break;
    }
    default: return std::nullopt;
    }
    return entry;
}

// The name with the ASCII letters of its single-byte characters in lower
// case: two names are the same setting name exactly when these are equal.
std::string FoldedName(std::string_view name)
{
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size();) {
        // Only single-byte characters are folded, so a trail byte in the letter range stays as it
        // is, matching SameSettingName.
        const std::size_t n = sjis::CharLength(name, i);
        if (n == 1)
            folded[i] = AsciiLower(folded[i]);
        i += n;
    }
    return folded;
}

// The keys and values of a tree being read, found by their folded names in
// constant time: a file of many keys, or of many values in one key, would
// otherwise compare every line with all the keys or values before it, and
// one read of a large file would take minutes. The keys' paths form a tree
// of nodes, one for every key and every key above one, so that it also tells
// whether a key or a key below it exists. The rules are those of the tree's
// CreateKey and Set: a key is created only when neither it nor a key below
// it exists, names keep their first spelling, and a value given again
// replaces the value.
class ReadIndex {
public:
    explicit ReadIndex(std::vector<SettingsKey>& keys) : keys_(keys) {}

    void CreateKey(std::vector<std::string> path)
    {
        // Every key and every key above one has a node, so a missing node means that neither the
        // key nor any key below it exists. This is the tree's HasKey rule.
        if (!path.empty() && Node(path, false) == kNone)
            AddKey(std::move(path));
    }

    void Set(std::vector<std::string> path, SettingsEntry entry)
    {
        if (path.empty())
            return;
        const std::size_t key = AddKey(std::move(path));
        // The map stores the position the entry will take. When the name repeats, only the value
        // is replaced, so the first spelling of the name is kept.
        const auto [found, added] = values_.try_emplace(Joined(key, FoldedName(entry.name)), keys_[key].values.size());
        if (added)
            keys_[key].values.push_back(std::move(entry));
        else
            keys_[key].values[found->second].value = std::move(entry.value);
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The node's name below its parent's: the parent's number keeps it
    // apart from the names below other nodes.
    static std::string Joined(std::size_t parent, const std::string& folded)
    {
        // For example, Joined(0, "software") gives "0:software". The first ':' ends the number, so
        // equal names under different parents never collide.
        return std::to_string(parent) + ':' + folded;
    }

    // The node of the path (made with those above it when create is set), or
    // kNone.
    std::size_t Node(const std::vector<std::string>& path, bool create)
    {
        std::size_t node = 0; // the root
        for (const auto& component : path) {
            const std::string name = Joined(node, FoldedName(component));
            const auto found = children_.find(name);
            if (found != children_.end()) {
                node = found->second;
                continue;
            }
            if (!create)
                return kNone;
            // New node numbers are indices into keyOfNode_, and node 0 is the root.
            node = keyOfNode_.size();
            children_.emplace(name, node);
            keyOfNode_.push_back(kNone);
        }
        return node;
    }

    // The index of the key, added when missing.
    std::size_t AddKey(std::vector<std::string> path)
    {
        const std::size_t node = Node(path, true);
        // A node made only as an ancestor holds kNone until a key with exactly that path is added.
        if (keyOfNode_[node] == kNone) {
            keyOfNode_[node] = keys_.size();
            keys_.push_back(SettingsKey{std::move(path), {}});
        }
        return keyOfNode_[node];
    }

    std::vector<SettingsKey>& keys_;
    // children_ maps "parent:folded name" to a node, and keyOfNode_ maps a node to its index in
    // keys_. values_ maps "key index:folded value name" to a position in that key's values.
    std::unordered_map<std::string, std::size_t> children_;
    std::vector<std::size_t> keyOfNode_{kNone}; // the root holds no key
    std::unordered_map<std::string, std::size_t> values_;
};

} // namespace

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t n = sjis::CharLength(path, i);
        if (n == 1 && path[i] == '\\') {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current.append(path.substr(i, n));
        }
        i += n;
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

bool SameSettingName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = sjis::CharLength(a, i);
        if (n == 2) {
            if (a.substr(i, 2) != b.substr(i, 2))
                return false;
        } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
        i += n;
    }
    return true;
}

SettingsKey* SettingsTree::FindKey(const std::vector<std::string>& path)
{
    // The search is linear over all keys and compares the lengths before the components.
    for (auto& key : keys_) {
        if (key.path.size() == path.size() && SamePath(key.path, path, path.size()))
            return &key;
    }
    return nullptr;
}

const SettingsKey* SettingsTree::FindKey(const std::vector<std::string>& path) const
{
    return const_cast<SettingsTree*>(this)->FindKey(path);
}

SettingsKey& SettingsTree::AddKey(std::vector<std::string> path)
{
    // The returned reference points into keys_. A later push_back may reallocate the list and
    // invalidate references taken earlier.
    if (auto* key = FindKey(path))
        return *key;
    keys_.push_back(SettingsKey{std::move(path), {}});
    return keys_.back();
}

const SettingValue* SettingsTree::Find(std::string_view key, std::string_view name) const
{
    // The key string is split, so empty components drop out and "a\\b\" finds the same key as
    // "a\b".
    const auto* found = FindKey(SplitKeyPath(key));
    if (!found)
        return nullptr;
    for (const auto& entry : found->values) {
        if (SameSettingName(entry.name, name))
            return &entry.value;
    }
    return nullptr;
}

bool SettingsTree::HasKey(std::string_view key) const
{
    const auto path = SplitKeyPath(key);
    // The empty path stands for the root, which always counts as present. A key below the path
    // also counts.
    if (path.empty())
        return true;
    for (const auto& k : keys_) {
        if (k.path.size() >= path.size() && SamePath(k.path, path, path.size()))
            return true;
    }
    return false;
}

void SettingsTree::CreateKey(std::string_view key)
{
    auto path = SplitKeyPath(key);
    // No key is added when the key itself or any key below it already exists.
    if (!path.empty() && !HasKey(key))
        AddKey(std::move(path));
}

bool SettingsTree::DeleteKey(std::string_view key)
{
    const auto path = SplitKeyPath(key);
    // The root cannot be deleted. Otherwise the key and every key below it are removed, and the
    // result is true only when something was removed.
    if (path.empty())
        return false;
    const auto before = keys_.size();
    std::erase_if(keys_, [&](const SettingsKey& k) {
        return k.path.size() >= path.size() && SamePath(k.path, path, path.size());
    });
    return keys_.size() != before;
}

bool SettingsTree::Set(std::string_view key, std::string_view name, SettingValue value)
{
    auto path = SplitKeyPath(key);
    // Only the empty path fails; any other path creates its key when missing. A name already
    // present keeps its first spelling and only takes the new value.
    if (path.empty())
        return false;
    auto& target = AddKey(std::move(path));
    for (auto& entry : target.values) {
        if (SameSettingName(entry.name, name)) {
            entry.value = std::move(value);
            return true;
        }
    }
    target.values.push_back(SettingsEntry{std::string(name), std::move(value)});
    return true;
}

SettingsTree ParseSettings(std::string_view text, std::size_t* rejectedLines)
{
    SettingsTree tree;
    // The index holds a reference to tree.keys_ and fills it directly, outside the tree's linear
    // methods.
    ReadIndex index(tree.keys_);
    std::size_t rejected = 0;
    std::optional<std::vector<std::string>> section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Without a final newline, pos moves past the end and the loop stops.
        pos = end + 1;
        // A line ending of CR LF is accepted as well as LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The section is reset first, so a malformed section line makes every value line after
            // it count as rejected until the next valid section.
            section.reset();
            if (line.size() >= 2 && line.back() == ']')
                section = ParseSection(line.substr(1, line.size() - 2));
            if (section) {
                std::string joined;
                for (const auto& c : *section)
                    joined += c + '\\';
                index.CreateKey(SplitKeyPath(joined));
            } else {
                ++rejected;
            }
            continue;
        }
        // A value line before any section is rejected.
        auto entry = section ? ParseValue(line) : std::nullopt;
        if (!entry) {
            ++rejected;
            continue;
        }
        std::string joined;
        for (const auto& c : *section)
            joined += c + '\\';
        index.Set(SplitKeyPath(joined), *std::move(entry));
    }
    if (rejectedLines)
        *rejectedLines = rejected;
    return tree;
}

std::string SerializeSettings(const SettingsTree& tree)
{
    // The header lines start with ';', so ParseSettings skips them as comments.
    std::string out = "; Sorvimax settings. Sections are keys; values are name=kind:value with kind\n"
                      "; s (text), i (integer) or b (binary, hex). Bytes outside printable ASCII are %XX.\n";
    for (const auto& key : tree.Keys()) {
        out += "\n[";
        for (std::size_t i = 0; i < key.path.size(); ++i) {
            if (i > 0)
                out += '\\';
            out += Escape(key.path[i]);
        }
        out += "]\n";
        for (const auto& entry : key.values) {
            out += Escape(entry.name);
            out += '=';
            switch (entry.value.kind) {
            case SettingValue::Kind::String:
                out += "s:";
                out += Escape(entry.value.bytes);
                break;
            case SettingValue::Kind::Integer: {
                // 24 bytes are enough for any int64, which takes at most 20 characters including
                // the sign.
                char digits[24];
                const auto result = std::to_chars(digits, digits + sizeof digits, entry.value.number);
                out += "i:";
                out.append(digits, result.ptr);
                break;
            }
            case SettingValue::Kind::Binary:
                out += "b:";
                // Binary bytes are always written as two lowercase hex digits and never %-escaped.
                // This is the form that FromHex reads back.
                for (const char c : entry.value.bytes) {
                    const auto b = static_cast<unsigned char>(c);
                    out += kHex[b >> 4];
                    out += kHex[b & 15];
                }
                break;
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace sorvi::platform
