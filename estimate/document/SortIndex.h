#pragma once
// Orderings of rows by their place among their siblings: the record by which
// the level completion of a row range orders the rows it adds, and the
// sibling groups of a whole document.
#include <cstdint>
#include <span>
#include <vector>

class KojiEstim;

struct tagSortIndex {
    std::int32_t parentId;
    std::int32_t rowId;
    std::int32_t sequence;
};

// -1, 0 or 1 as a sorts before, with or after b: by parent id, then by
// sequence, both ascending.
int CompareSortIndex(const tagSortIndex* a, const tagSortIndex* b);

// The live, visible rows of a document grouped by parent, each group in
// sibling order. One counting pass over the pool puts every row into the
// group of its parent (the level-0 rows, parent -1, form the top group; a
// row whose parent lies outside the pool is in no group); then each group is
// sorted by sequence. Rows of equal sequence keep the order of a list the
// caller gives (rows not in it after those in it, by id), or without a list
// the order of their ids. The arrays are kept from one build to the next,
// so a holder that builds again allocates nothing new.
class SiblingGroups {
public:
    void Build(const KojiEstim& doc, std::span<const int> tieOrder = {});
    // The group of a parent (-1 the top group), in sibling order; empty for
    // a parent outside the pool.
    std::span<const int> ChildrenOf(int parentId) const;
    // True when the row is in the list given to the last build.
    bool InTieOrder(int id) const { return rank_[static_cast<std::size_t>(id)] >= 0; }
    // True when two rows of one group have the same sequence and both have
    // rows in a group of their own.
    bool TiedParents() const { return tiedParents_; }

private:
    int rowCount_ = 0;
    std::vector<int> rank_;          // place of each row in the tie order, -1 when not in it
    std::vector<int> start_;         // group of parent p: ids_[start_[p + 1]] .. ids_[start_[p + 2] - 1]
    std::vector<std::int64_t> keys_; // sequence in the high half, tie rank in the low
    std::vector<int> ids_;
    bool tiedParents_ = false;
};
