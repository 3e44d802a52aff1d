#pragma once
// The rows the item-master picker stores from the item master.
#include "common/containers/IndexIterator.h"

class KojiEstim;

namespace sorvi::editor {

// The item master's view becomes the marked rows, in the order they were
// marked, and, unless noSubItems, every live row below them that lies deeper
// than the first marked row (down to level 6), taken level by level in
// ascending id; then the view is put in tree order. The number of rows.
int CollectPickedRows(KojiEstim& itemMaster, const TIndexIterator& marked, bool noSubItems);

} // namespace sorvi::editor
