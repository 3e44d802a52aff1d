#include "estimate/SortIndex.h"

int CompareSortIndex(const tagSortIndex* a, const tagSortIndex* b)
{
    if (a->parentId != b->parentId)
        return a->parentId < b->parentId ? -1 : 1;
    if (a->sequence != b->sequence)
        return a->sequence < b->sequence ? -1 : 1;
    return 0;
}
