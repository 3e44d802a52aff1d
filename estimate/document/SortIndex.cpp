#include "estimate/document/SortIndex.h"

#include "estimate/document/KojiEstim.h"

#include <algorithm>

int CompareSortIndex(const tagSortIndex* a, const tagSortIndex* b)
{
    if (a->parentId != b->parentId)
        return a->parentId < b->parentId ? -1 : 1;
    if (a->sequence != b->sequence)
        return a->sequence < b->sequence ? -1 : 1;
    return 0;
}

namespace {

// The group slot of a row: its parent id + 1 (0 for the top group), or -1
// for a row that is in no group.
int GroupSlot(const KojiEstim_Tag* row, int rowCount)
{
    if (!row->inUse || row->hidden)
        return -1;
    return row->parentId >= -1 && row->parentId < rowCount ? row->parentId + 1 : -1;
}

} // namespace

void SiblingGroups::Build(const KojiEstim& doc, std::span<const int> tieOrder)
{
    rowCount_ = doc.RowCount();
    const auto n = static_cast<std::size_t>(rowCount_);
    const auto listed = static_cast<std::int64_t>(tieOrder.size());
    rank_.assign(n, -1);
    for (std::size_t pos = 0; pos < tieOrder.size(); ++pos)
        rank_[static_cast<std::size_t>(tieOrder[pos])] = static_cast<int>(pos);

    // Counts of group k at start_[k + 2]; summed up they make start_[k + 2]
    // the end of group k, and filling group k from start_[k + 1] on leaves
    // start_[k + 1] at its end, which is the start of group k + 1.
    start_.assign(n + 3, 0);
    for (int id = 0; id < rowCount_; ++id)
        if (const int slot = GroupSlot(doc.Row(id), rowCount_); slot >= 0)
            ++start_[static_cast<std::size_t>(slot) + 2];
    for (std::size_t k = 2; k < start_.size(); ++k)
        start_[k] += start_[k - 1];
    keys_.resize(static_cast<std::size_t>(start_.back()));
    for (int id = 0; id < rowCount_; ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        const int slot = GroupSlot(row, rowCount_);
        if (slot < 0)
            continue;
        const int rank = rank_[static_cast<std::size_t>(id)];
        const std::int64_t tie = rank >= 0 ? rank : listed + id;
        keys_[static_cast<std::size_t>(start_[static_cast<std::size_t>(slot) + 1]++)] =
            static_cast<std::int64_t>(row->sequence) * (std::int64_t{1} << 32) + tie;
    }
    start_.pop_back();

    ids_.resize(keys_.size());
    tiedParents_ = false;
    auto hasChildren = [this](int id) {
        return start_[static_cast<std::size_t>(id) + 2] > start_[static_cast<std::size_t>(id) + 1];
    };
    for (std::size_t k = 0; k + 1 < start_.size(); ++k) {
        const auto first = static_cast<std::size_t>(start_[k]);
        const auto last = static_cast<std::size_t>(start_[k + 1]);
        std::sort(keys_.begin() + static_cast<std::ptrdiff_t>(first),
                  keys_.begin() + static_cast<std::ptrdiff_t>(last));
        int parentsOfSequence = 0; // rows with rows below them in the run of one sequence so far
        for (std::size_t i = first; i < last; ++i) {
            const std::int64_t tie = keys_[i] & 0xFFFFFFFF;
            const int id = tie < listed ? tieOrder[static_cast<std::size_t>(tie)] : static_cast<int>(tie - listed);
            ids_[i] = id;
            if (i == first || (keys_[i] >> 32) != (keys_[i - 1] >> 32))
                parentsOfSequence = 0;
            if (hasChildren(id) && ++parentsOfSequence == 2)
                tiedParents_ = true;
        }
    }
}

std::span<const int> SiblingGroups::ChildrenOf(int parentId) const
{
    if (parentId < -1 || parentId >= rowCount_)
        return {};
    const auto k = static_cast<std::size_t>(parentId + 1);
    return std::span<const int>(ids_.data() + start_[k], ids_.data() + start_[k + 1]);
}
