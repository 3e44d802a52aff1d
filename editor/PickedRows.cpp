#include "editor/PickedRows.h"

#include "estimate/document/KojiEstim.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sorvi::editor {
namespace {

// The sequences along the row's ancestors from level 0 down to the row: its
// place in the whole tree.
std::vector<int> TreePlace(const KojiEstim& master, int id)
{
    std::vector<int> place;
    for (int step = id; step >= 0 && step < master.RowCount() && place.size() <= KojiEstim::kMaxLevel;
         step = master.Row(step)->parentId)
        place.push_back(master.Row(step)->sequence);
    std::reverse(place.begin(), place.end());
    return place;
}

// The listed rows depth first: the rows whose parent is not listed in their
// order in the whole tree, each followed by the listed rows below it, every
// group of siblings in sequence order. Rows of different parents all stay,
// whether or not their parents are listed.
void PutInTreeOrder(KojiEstim& master)
{
    std::unordered_set<int> listed;
    for (int k = 0; k < master.Used; ++k)
        listed.insert(*master.At(k));
    std::vector<int> tops;
    std::unordered_map<int, std::vector<int>> children;
    for (int k = 0; k < master.Used; ++k) {
        const int id = *master.At(k);
        const int parent = master.Row(id)->parentId;
        if (listed.contains(parent))
            children[parent].push_back(id);
        else
            tops.push_back(id);
    }
    std::vector<std::vector<int>> places;
    std::vector<std::size_t> byPlace(tops.size());
    for (std::size_t t = 0; t < tops.size(); ++t) {
        places.push_back(TreePlace(master, tops[t]));
        byPlace[t] = t;
    }
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
    const auto bySequence = [&](int a, int b) { return master.Row(a)->sequence < master.Row(b)->sequence; };
    for (auto& [parent, group] : children)
        std::stable_sort(group.begin(), group.end(), bySequence);

    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(master.Used));
    std::vector<int> stack;
    for (std::size_t t : byPlace) {
        stack.push_back(tops[t]);
        while (!stack.empty()) {
            const int id = stack.back();
            stack.pop_back();
            order.push_back(id);
            const auto below = children.find(id);
            if (below != children.end())
                stack.insert(stack.end(), below->second.rbegin(), below->second.rend());
        }
    }
    for (std::size_t k = 0; k < order.size(); ++k)
        *master.At(static_cast<int>(k)) = order[k];
}

} // namespace

int CollectPickedRows(KojiEstim& itemMaster, const TIndexIterator& marked, bool noSubItems)
{
    KojiEstim& master = itemMaster;
    // The view is no child order from now on.
    master.cachedViewParent = -2;
    master.IndexIterator::Clear();
    for (int k = 0; k < marked.Used; ++k)
        master.Append(*marked.At(k));
    if (master.Used == 0)
        return 0;
    if (!noSubItems) {
        // The rows taken so far are looked up in a set, not in the list.
        std::unordered_set<int> taken;
        taken.reserve(static_cast<std::size_t>(master.Used) * 4);
        for (int k = 0; k < master.Used; ++k)
            taken.insert(*master.At(k));
        const int firstLevel = master.Row(*master.At(0))->level;
        for (int level = firstLevel + 1; level <= KojiEstim::kMaxLevel; ++level) {
            for (int id = 0; id < master.RowCount(); ++id) {
                const KojiEstim_Tag& row = *master.Row(id);
                if (row.inUse != 0 && row.level == level && taken.contains(row.parentId) && !taken.contains(id)) {
                    master.Append(id);
                    taken.insert(id);
                }
            }
        }
    }
    PutInTreeOrder(master);
    return master.Used;
}

} // namespace sorvi::editor
