/*
 * Holds an editable copy of an explorer column order with one selected position. MoveUp and
 * MoveDown swap the selected column with its neighbour, and the selection follows the moved
 * column.
 */
#include "explorer/core/ColumnOrderChoice.h"

#include "explorer/core/ExplorerField.h"

#include <utility>

namespace sorvi::explorer {

ColumnOrderChoice::ColumnOrderChoice(const ExplorerColumnOrder& order) : order_(order)
{
}

std::vector<std::string> ColumnOrderChoice::Captions() const
{
    std::vector<std::string> captions;
    captions.reserve(order_.size());
    for (const int field : order_)
        captions.emplace_back(FieldCaption(field));
    return captions;
}

void ColumnOrderChoice::Select(int i)
{
    // An out-of-range index clears the selection to -1.
    selected_ = i >= 0 && i < static_cast<int>(order_.size()) ? i : -1;
}

bool ColumnOrderChoice::Exchange(int a, int b)
{
    if (a < 0 || b < 0 || a >= static_cast<int>(order_.size()) || b >= static_cast<int>(order_.size()))
        return false;
    std::swap(order_[static_cast<std::size_t>(a)], order_[static_cast<std::size_t>(b)]);
    // With 2 selected, MoveUp swaps positions 2 and 1 and selects 1, so repeated moves keep moving
    // the same column.
    selected_ = b;
    return true;
}

bool ColumnOrderChoice::MoveUp()
{
    // At the first position the exchange with -1 fails and nothing changes.
    return selected_ >= 0 && Exchange(selected_, selected_ - 1);
}

bool ColumnOrderChoice::MoveDown()
{
    return selected_ >= 0 && Exchange(selected_, selected_ + 1);
}

} // namespace sorvi::explorer
