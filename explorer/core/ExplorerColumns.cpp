/*
 * Reads, checks and writes the explorer's column order, column widths and sort keys, each stored
 * as ten little-endian 32-bit integers. LoadSettings decodes each value with IntegersOfValue and
 * repairs it with ColumnOrderFrom or SortKeysFrom, which fall back to the identity order or the
 * key 1; SaveSettings encodes with ValueOfIntegers. widths_ is kept by column position, not by
 * field, so of the methods that change order_, only Rearrange moves the widths with it.
 */
#include "explorer/core/ExplorerColumns.h"

#include "explorer/core/ExplorerSettings.h"
#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"

#include <algorithm>
#include <cstdint>

namespace sorvi::explorer {

namespace {

// Ten integers of four bytes each.
constexpr std::size_t kValueSize = 40;

ExplorerColumnOrder Identity()
{
    ExplorerColumnOrder order{};
    for (int i = 0; i < 10; ++i)
        order[static_cast<std::size_t>(i)] = i;
    return order;
}

// False when the value cannot be read; callers then fall back to their defaults instead of using
// integers.
bool ReadValue(const char* suffix, std::array<int, 10>& integers)
{
    std::string bytes(kValueSize, '\0');
    if (!RegReadBinary(ExplorerSettingName(suffix), bytes.data(), bytes.size()))
        return false;
    integers = IntegersOfValue(bytes);
    return true;
}

void WriteValue(const char* suffix, const std::array<int, 10>& integers)
{
    const std::string bytes = ValueOfIntegers(integers);
    RegWriteBinary(ExplorerSettingName(suffix), bytes.data(), bytes.size());
}

} // namespace

std::array<int, 10> IntegersOfValue(const std::string& bytes)
{
    std::array<int, 10> integers{};
    // Only complete four-byte groups are read: a 6-byte value gives its first integer and nine
    // zeros.
    for (std::size_t i = 0; i < integers.size() && (i + 1) * 4 <= bytes.size(); ++i)
        integers[i] = sorvi::io::LoadI32LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * 4);
    return integers;
}

std::string ValueOfIntegers(const std::array<int, 10>& integers)
{
    std::string bytes(kValueSize, '\0');
    for (std::size_t i = 0; i < integers.size(); ++i)
        sorvi::io::StoreI32LE(reinterpret_cast<std::uint8_t*>(bytes.data()) + i * 4, integers[i]);
    return bytes;
}

ExplorerColumnOrder ColumnOrderFrom(const std::array<int, 10>& stored)
{
    std::array<bool, 10> taken{};
    for (const int field : stored) {
        // Ten values, each within 0..9 and none repeated, are exactly a permutation; the first bad
        // value gives the identity instead.
        if (field < 0 || field > 9 || taken[static_cast<std::size_t>(field)])
            return Identity();
        taken[static_cast<std::size_t>(field)] = true;
    }
    return stored;
}

ExplorerSortKeys SortKeysFrom(const std::array<int, 10>& stored)
{
    ExplorerSortKeys keys;
    std::array<bool, 10> taken{};
    for (const int key : stored) {
        // The field id is |key| - 1, computed in long long so negating the most negative int
        // cannot overflow; 0, ids above 9 and a field's later keys are dropped, so {2, -2, 11}
        // keeps only 2.
        const long long field = (key < 0 ? -static_cast<long long>(key) : key) - 1;
        if (key == 0 || field > 9 || taken[static_cast<std::size_t>(field)])
            continue;
        taken[static_cast<std::size_t>(field)] = true;
        keys.push_back(key);
    }
    // Zeros padding the stored array are dropped above, so an all-zero value ends as the single
    // key 1.
    if (keys.empty())
        keys.push_back(1);
    return keys;
}

ExplorerColumns::ExplorerColumns() : order_(Identity()), keys_{1}
{
    widths_.fill(kDefaultColumnWidth);
}

void ExplorerColumns::LoadSettings()
{
    std::array<int, 10> stored{};
    order_ = ReadValue("ColumnOrder", stored) ? ColumnOrderFrom(stored) : Identity();
    widths_.fill(kDefaultColumnWidth);
    // Ten widths all equal to the default count as never stored, and widths_ keeps the defaults.
    widthsStored_ = ReadValue("ColumnWidth", stored) &&
                    std::any_of(stored.begin(), stored.end(), [](int w) { return w != kDefaultColumnWidth; });
    if (widthsStored_)
        widths_ = stored;
    keys_ = ReadValue("SortOrder", stored) ? SortKeysFrom(stored) : ExplorerSortKeys{1};
}

void ExplorerColumns::SaveSettings() const
{
    if (!keys_.empty()) {
        std::array<int, 10> keys{};
        // Keys beyond ten are cut off; unused slots stay 0, which SortKeysFrom drops when reading.
        for (std::size_t i = 0; i < keys_.size() && i < keys.size(); ++i)
            keys[i] = keys_[i];
        WriteValue("SortOrder", keys);
    }
    WriteValue("ColumnWidth", widths_);
    WriteValue("ColumnOrder", order_);
}

void ExplorerColumns::TakeColumnOrder(const std::vector<int>& columnFields)
{
    if (columnFields.size() != order_.size())
        return;
    ExplorerColumnOrder order{};
    std::copy(columnFields.begin(), columnFields.end(), order.begin());
    // A list of ten that is not a permutation comes back from ColumnOrderFrom as the identity,
    // compares unequal and is ignored; the widths stay where they are.
    if (ColumnOrderFrom(order) == order)
        order_ = order;
}

void ExplorerColumns::ListView1ColumnClick(int field)
{
    if (field < 0 || field > 9)
        return;
    const int key = field + 1;
    // Example: with keys {3, -1}, a click on field 0 finds -1 second, erases it and puts 1 first,
    // giving {1, 3}; a click on field 2 finds 3 first and flips it to -3.
    const auto found = std::find_if(keys_.begin(), keys_.end(), [key](int k) { return k == key || k == -key; });
    if (found == keys_.begin() && found != keys_.end()) {
        *found = -*found;
        return;
    }
    if (found != keys_.end())
        keys_.erase(found);
    keys_.insert(keys_.begin(), key);
}

void ExplorerColumns::Rearrange(const ExplorerColumnOrder& order)
{
    if (ColumnOrderFrom(order) != order)
        return;
    std::array<int, 10> widthOfField{};
    // Widths are collected by field id, then laid out in the new order: order {0,1,...} with
    // widths {a,b,...} and new order {1,0,...} gives widths {b,a,...}.
    for (std::size_t i = 0; i < order_.size(); ++i)
        widthOfField[static_cast<std::size_t>(order_[i])] = widths_[i];
    for (std::size_t i = 0; i < order.size(); ++i)
        widths_[i] = widthOfField[static_cast<std::size_t>(order[i])];
    order_ = order;
}

} // namespace sorvi::explorer
