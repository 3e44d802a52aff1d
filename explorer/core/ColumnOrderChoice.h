#pragma once
// The column-order dialog without its window: the ten captions in the
// current column order, one of them selected, moved up and down one place
// at a time. OK gives the new order; the dialog's window only shows this.
#include "explorer/core/ExplorerColumns.h"

#include <string>
#include <vector>

namespace sorvi::explorer {

class ColumnOrderChoice {
public:
    // The captions of the fields in order; the first entry is selected.
    explicit ColumnOrderChoice(const ExplorerColumnOrder& order);

    // The captions (CP932) in the order the list shows them.
    std::vector<std::string> Captions() const;
    // The selected entry, -1 for none.
    int Selected() const { return selected_; }
    // Selects entry i (anything outside the list selects none).
    void Select(int i);
    // The selected entry changes places with the one above (below); nothing
    // at the first (last) entry or without a selection. The selection
    // follows the moved entry. True when the list changed.
    bool MoveUp();
    bool MoveDown();

    // The order OK gives: the field shown at each position.
    const ExplorerColumnOrder& Result() const { return order_; }

private:
    bool Exchange(int a, int b);

    ExplorerColumnOrder order_;
    int selected_ = 0;
};

} // namespace sorvi::explorer
