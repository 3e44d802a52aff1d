#pragma once
// The explorer list's columns and sort keys, and their three stored
// values "SelectEstimFileFormColumnOrder", "...ColumnWidth" and
// "...SortOrder": 40 bytes each, ten little-endian 32-bit integers.
//
// ExplorerColumnOrder is the field id shown at each column position;
// ExplorerSortKeys the signed keys (field id + 1, negative descending), the
// primary key first, each field at most once.
#include <array>
#include <string>
#include <vector>

namespace sorvi::explorer {

inline constexpr int kDefaultColumnWidth = 50;

using ExplorerColumnOrder = std::array<int, 10>;
using ExplorerSortKeys = std::vector<int>;

// The ten integers of a stored 40-byte value, and back.
std::array<int, 10> IntegersOfValue(const std::string& bytes);
std::string ValueOfIntegers(const std::array<int, 10>& integers);

// A stored column order: used when it holds each field id exactly once,
// else the identity 0..9.
ExplorerColumnOrder ColumnOrderFrom(const std::array<int, 10>& stored);
// Stored sort keys: those within 1..10 or -10..-1, each field's first only;
// the single key 1 (project name ascending) when none is left.
ExplorerSortKeys SortKeysFrom(const std::array<int, 10>& stored);

class ExplorerColumns {
public:
    ExplorerColumns();

    // Reads the three values (missing ones leave the defaults: identity
    // order, 50 pixels, the key 1).
    void LoadSettings();
    // Writes the three values; the sort keys only when there is one.
    void SaveSettings() const;

    // The order as the list's columns show it, left to right (a list that
    // is not a permutation of the ten fields leaves it as it was).
    void TakeColumnOrder(const std::vector<int>& columnFields);
    // A click on the header of field: it becomes the primary key,
    // ascending, or, when it was the primary key already, its direction
    // turns; the other keys keep their order behind it.
    void ListView1ColumnClick(int field);
    // The columns in a new order (a permutation of the ten fields; anything
    // else is ignored), each field keeping its width.
    void Rearrange(const ExplorerColumnOrder& order);

    const ExplorerColumnOrder& Order() const { return order_; }
    std::array<int, 10>& Widths() { return widths_; }
    const std::array<int, 10>& Widths() const { return widths_; }
    // The widths came from the settings (else they are the default). Ten
    // widths of exactly the default are what a list nobody sized left
    // behind: they count as none.
    bool WidthsStored() const { return widthsStored_; }
    const ExplorerSortKeys& SortKeys() const { return keys_; }

private:
    ExplorerColumnOrder order_{};
    std::array<int, 10> widths_{};
    ExplorerSortKeys keys_;
    bool widthsStored_ = false;
};

} // namespace sorvi::explorer
