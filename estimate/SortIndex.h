#pragma once
// The record by which the level completion of a row range orders the rows
// it adds: by parent row id, then by sequence among the siblings.
#include <cstdint>

struct tagSortIndex {
    std::int32_t parentId;
    std::int32_t rowId;
    std::int32_t sequence;
};

// -1, 0 or 1 as a sorts before, with or after b: by parent id, then by
// sequence, both ascending.
int CompareSortIndex(const tagSortIndex* a, const tagSortIndex* b);
