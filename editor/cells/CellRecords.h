#pragma once
// Small pieces the cell files share: the exit-key lists the line editor
// takes and the row record behind a cell's untyped record pointer.
#include "estimate/document/KojiEstimTag.h"

namespace sorvi::editor {

// Whether key is in a list that ends with -1 (no list holds nothing).
inline bool KeyInList(const int* keys, int key)
{
    for (; keys != nullptr && *keys != -1; ++keys)
        if (*keys == key)
            return true;
    return false;
}

// The estimate row a cell of the estimate screens edits.
inline KojiEstim_Tag* RowOf(void* record)
{
    return static_cast<KojiEstim_Tag*>(record);
}

} // namespace sorvi::editor
