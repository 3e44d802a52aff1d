// The order views over the rows of a document: the children of one row, the
// whole tree level by level or depth first, a subtree, the marked rows and
// the rows of one vendor.
#include "estimate/masters/Bunrui.h"
#include "estimate/document/KojiEstim.h"
#include "common/text/CaseFold.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace {

int CompareInts(int a, int b)
{
    return (a > b) - (a < b);
}

} // namespace

int KojiEstim::CompareRowSequence(const int* a, const int* b) const
{
    return CompareInts(Row(*a)->sequence, Row(*b)->sequence);
}

int KojiEstim::CompareRowTreePosition(const int* a, const int* b) const
{
    int x = *a;
    int y = *b;
    // Each step goes one level up; a consistent tree needs at most 7.
    for (int step = 0; step <= kMaxLevel + 1; ++step) {
        if (x == y)
            return 0;
        if (x < 0 || x >= rows.Count)
            return -1;
        if (y < 0 || y >= rows.Count)
            return 1;
        const KojiEstim_Tag* rx = Row(x);
        const KojiEstim_Tag* ry = Row(y);
        if (rx->level != ry->level)
            return CompareInts(rx->level, ry->level);
        if (rx->parentId == ry->parentId)
            return CompareInts(rx->sequence, ry->sequence);
        x = rx->parentId;
        y = ry->parentId;
    }
    return 0;
}

template <class Keep>
void KojiEstim::BuildView(bool fromTop, Keep&& keep)
{
    IndexIterator::Clear();
    SyncIdRange();
    const int n = rows.Count;
    for (int k = 0; k < n; ++k) {
        const int id = fromTop ? n - 1 - k : k;
        const KojiEstim_Tag* row = Row(id);
        if (!row->inUse)
            PushFree(id);
        else if (!row->hidden && keep(id, row))
            Append(id);
    }
}

namespace {
// Replaces the listed part of the view by `list` (ids of the view); the ids
// left out stay behind the list, before the spare ids, in their old order.
void ReplaceList(TIndexIterator& view, const std::vector<int>& list, std::vector<char>& mark)
{
    std::vector<int> left;
    for (int id : list)
        mark[static_cast<std::size_t>(id)] = 1;
    for (int pos = 0; pos < view.Used; ++pos) {
        const int id = view.Items[pos];
        if (id >= 0 && static_cast<std::size_t>(id) < mark.size() && mark[static_cast<std::size_t>(id)])
            mark[static_cast<std::size_t>(id)] = 0; // each listed id once
        else
            left.push_back(id);
    }
    std::copy(list.begin(), list.end(), view.Items);
    std::copy(left.begin(), left.end(), view.Items + list.size());
    view.Used = static_cast<int>(list.size());
}
} // namespace

void KojiEstim::KeepChildGroups()
{
    const int n = rows.Count;
    if (childGroupRows_ == n && childGroupEdits_ == rowEdits_)
        return;
    // Group 0 holds the level-0 rows, group p + 1 the rows whose parent is
    // p: the rows BuildChildOrder keeps for -1 and for p. Its count goes to
    // childStart_[group + 2]; summed up, childStart_[group + 1] is where the
    // group begins, and filling it leaves that at its end.
    const auto groups = static_cast<std::size_t>(n) + 1;
    const auto eachGroup = [n](const KojiEstim_Tag* row, auto&& visit) {
        if (row->level == 0)
            visit(std::size_t{0});
        if (row->parentId >= 0 && row->parentId < n)
            visit(static_cast<std::size_t>(row->parentId) + 1);
    };
    childStart_.assign(groups + 2, 0);
    for (int id = 0; id < n; ++id) {
        const KojiEstim_Tag* row = Row(id);
        if (row->inUse && !row->hidden)
            eachGroup(row, [this](std::size_t group) { ++childStart_[group + 2]; });
    }
    for (std::size_t k = 2; k < childStart_.size(); ++k)
        childStart_[k] += childStart_[k - 1];
    childIds_.resize(static_cast<std::size_t>(childStart_.back()));
    freeIds_.clear();
    for (int id = n - 1; id >= 0; --id) {
        const KojiEstim_Tag* row = Row(id);
        if (!row->inUse)
            freeIds_.push_back(id);
        else if (!row->hidden)
            eachGroup(row, [this, id](std::size_t group) {
                childIds_[static_cast<std::size_t>(childStart_[group + 1]++)] = id;
            });
    }
    childStart_.pop_back();
    childGroupRows_ = n;
    childGroupEdits_ = rowEdits_;
}

void KojiEstim::BuildChildOrder(int parentId, int force)
{
    if (parentId == cachedViewParent && force == 0)
        return;
    cachedViewParent = parentId;
    if (parentId >= -1 && parentId < rows.Count) {
        // What the scan of the pool below would list and push as free, in
        // the same order, from the kept groups.
        KeepChildGroups();
        if (ReplayChildOrder(parentId))
            return;
        IndexIterator::Clear();
        SyncIdRange();
        for (const int id : freeIds_)
            PushFree(id);
        const auto group = static_cast<std::size_t>(parentId) + 1;
        for (int k = childStart_[group]; k < childStart_[group + 1]; ++k)
            Append(childIds_[static_cast<std::size_t>(k)]);
        OrderBySequence();
        KeepChildOrder(parentId);
        return;
    }
    BuildView(true, [parentId](int, const KojiEstim_Tag* row) { return row->parentId == parentId; });
    OrderBySequence();
}

void KojiEstim::OrderBySequence()
{
    PrepareSort();
    if (!PlaceBySequence())
        SortPrepared([this](const int* a, const int* b) { return CompareRowSequence(a, b); });
}

bool KojiEstim::ReplayChildOrder(int parentId)
{
    const auto kept = std::find_if(keptChildOrders_.begin(), keptChildOrders_.end(), [&](const KeptChildOrder& k) {
        return k.parent == parentId && k.rows == rows.Count && k.edits == rowEdits_;
    });
    if (kept == keptChildOrders_.end())
        return false;
    // The same rows are listed; a sequence written without counting as an
    // edit is still seen: the kept order stands only while the sequences
    // along it rise, which leaves a sort by sequence no other order.
    for (int pos = 1; pos < kept->used; ++pos)
        if (Row(kept->ids[static_cast<std::size_t>(pos - 1)])->sequence >=
            Row(kept->ids[static_cast<std::size_t>(pos)])->sequence)
            return false;
    const int slots = static_cast<int>(kept->ids.size());
    IndexIterator::Clear();
    SyncIdRange();
    // The build pushes the free ids first, which makes room for every id
    // the pool handed out.
    if (!Reserve(freeIds_.empty() ? slots : std::max(slots, IdRange)))
        return false;
    std::copy(kept->ids.begin(), kept->ids.end(), Items);
    Used = kept->used;
    Assigned = slots;
    // Where the free ids stood before they joined the spare ids, the build
    // leaves empty slots.
    const int stacked = Assigned - Used;
    std::fill(Items + std::max(Assigned, Size - stacked), Items + Size, -1);
    return true;
}

void KojiEstim::KeepChildOrder(int parentId)
{
    KeptChildOrder& kept = keptChildOrders_[nextKeptChildOrder_];
    nextKeptChildOrder_ = (nextKeptChildOrder_ + 1) % keptChildOrders_.size();
    kept.parent = parentId;
    kept.rows = rows.Count;
    kept.edits = rowEdits_;
    kept.used = Used;
    kept.ids.assign(Items, Items + Assigned);
}

bool KojiEstim::PlaceBySequence()
{
    if (Used <= 1)
        return true;
    int low = Row(Items[0])->sequence;
    int high = low;
    for (int pos = 1; pos < Used; ++pos) {
        const int sequence = Row(Items[pos])->sequence;
        low = std::min(low, sequence);
        high = std::max(high, sequence);
    }
    // Siblings numbered 0, 1, 2, ... with a few gaps; a wide spread is left
    // to the sort.
    const long long span = static_cast<long long>(high) - low + 1;
    if (span > 4LL * Used + 64)
        return false;
    sequenceSlots_.assign(static_cast<std::size_t>(span), -1);
    for (int pos = 0; pos < Used; ++pos) {
        const int id = Items[pos];
        int& slot = sequenceSlots_[static_cast<std::size_t>(Row(id)->sequence - low)];
        if (slot >= 0)
            return false; // two rows of one sequence: the sort's order of them
        slot = id;
    }
    int pos = 0;
    for (const int id : sequenceSlots_)
        if (id >= 0)
            Items[pos++] = id;
    return true;
}

void KojiEstim::OrderByTreePosition(int top)
{
    PrepareSort();
    if (Used <= 1)
        return;
    // The rows below top, one level after the other, each level's rows
    // grouped by parent in the order of the parents and each group in
    // sibling order, is the order of the comparison when every row's level
    // is its parent's + 1. Rows of equal sequence keep their order in the
    // prepared list, as in the sort, which is stable.
    siblingGroups_.Build(*this, std::span<const int>(Items, static_cast<std::size_t>(Used)));
    visits_.clear();
    auto enter = [this](int parent, int parentLevel) {
        const std::span<const int> children = siblingGroups_.ChildrenOf(parent);
        if (children.empty())
            return true;
        if (parentLevel < -1 || parentLevel >= kMaxLevel)
            return false;
        for (const int id : children) {
            if (Row(id)->level != parentLevel + 1)
                return false;
            visits_.push_back(id);
        }
        return true;
    };
    // Two siblings of equal sequence that both have rows below them make the
    // comparison rank those rows as equal across both groups, which no
    // grouping gives. Then, as for a tree whose levels do not follow its
    // links or a listed row that the walk does not reach, the list is sorted
    // with the comparison itself.
    bool grouped =
        !siblingGroups_.TiedParents() && top >= -1 && top < rows.Count && enter(top, top == -1 ? -1 : Row(top)->level);
    // The listed rows among those visited gather at the front of the
    // visits, behind the one being visited (the walk appends beyond it).
    std::size_t listed = 0;
    for (std::size_t k = 0; grouped && k < visits_.size(); ++k) {
        const int id = visits_[k];
        if (siblingGroups_.InTieOrder(id))
            visits_[listed++] = id;
        grouped = enter(id, Row(id)->level);
    }
    if (grouped && listed == static_cast<std::size_t>(Used))
        std::copy(visits_.begin(), visits_.begin() + static_cast<std::ptrdiff_t>(listed), Items);
    else
        SortPrepared([this](const int* a, const int* b) { return CompareRowTreePosition(a, b); });
}

void KojiEstim::BuildFullOrder()
{
    cachedViewParent = -2;
    if (fullOrderKept_ && fullOrderEdits_ == rowEdits_) {
        // Nothing it depends on changed: the same order again.
        const int slots = static_cast<int>(fullOrderSlots_.size());
        IndexIterator::Clear();
        SyncIdRange();
        if (Reserve(slots)) {
            std::copy(fullOrderSlots_.begin(), fullOrderSlots_.end(), Items);
            Used = fullOrderUsed_;
            Assigned = slots;
            return;
        }
    }
    BuildView(true, [](int, const KojiEstim_Tag*) { return true; });
    OrderByTreePosition(-1);
    fullOrderSlots_.assign(Items, Items + Assigned);
    fullOrderUsed_ = Used;
    fullOrderEdits_ = rowEdits_;
    fullOrderKept_ = true;
}

void KojiEstim::BuildSubtreeOrder(int parentId, int force)
{
    if (parentId == cachedViewParent && force == 0)
        return;
    cachedViewParent = parentId;
    if (parentId == -1) {
        BuildFullOrder();
        return;
    }
    BuildView(false, [this, parentId](int id, const KojiEstim_Tag* row) {
        int above = row->parentId;
        for (int step = 0; step <= kMaxLevel && above >= 0 && above < rows.Count && above != id; ++step) {
            if (above == parentId)
                return true;
            above = Row(above)->parentId;
        }
        return false;
    });
    OrderByTreePosition(parentId);
}

void KojiEstim::BuildMarkedOrder()
{
    BuildView(true, [this](int, const KojiEstim_Tag* row) {
        const int parent = row->parentId;
        return row->marked != 0 || (parent >= 0 && parent < rows.Count && Row(parent)->marked != 0);
    });
    OrderByTreePosition(-1);
}

int KojiEstim::RenumberChildren(int parentId)
{
    if (VendorFilterActive()) {
        // Hidden children keep their place among the siblings.
        IndexIterator::Clear();
        SyncIdRange();
        for (int id = 0; id < rows.Count; ++id) {
            const KojiEstim_Tag* row = Row(id);
            if (!row->inUse)
                PushFree(id);
            else if (row->parentId == parentId)
                Append(id);
        }
        Sort([this](const int* a, const int* b) { return CompareRowSequence(a, b); });
    }
    int next = 0;
    for (int pos = 0; pos < Used; ++pos) {
        KojiEstim_Tag* row = Row(Items[pos]);
        if (!row->inUse)
            continue;
        if (row->sequence != next) {
            row->sequence = next;
            row->changed = 1;
            row->inUse = 1;
            NoteRowEdit();
        }
        ++next;
    }
    BuildChildOrder(parentId, 1);
    return 1;
}

int KojiEstim::CountChildrenInView()
{
    for (int pos = 0; pos < Used; ++pos)
        Row(Items[pos])->childCount = 0;
    for (int pos = 0; pos < Used; ++pos) {
        const int parent = Row(Items[pos])->parentId;
        if (parent >= 0 && parent < rows.Count)
            ++Row(parent)->childCount;
    }
    return Used;
}

int KojiEstim::BuildTreeOrder(int rebuild, int renumber)
{
    ShowProgress();
    if (rebuild)
        BuildFullOrder();
    const int n = Used;
    const int idCount = rows.Count;

    // Runs of consecutive entries with the same parent.
    struct Run {
        int start;
        int end; // one past the last entry
        int parent;
        int next = -1; // the next run under the same parent row
    };
    std::vector<Run> runs;
    for (int pos = 0; pos < n;) {
        const int parent = Row(Items[pos])->parentId;
        int end = pos + 1;
        while (end < n && Row(Items[end])->parentId == parent)
            ++end;
        runs.push_back(Run{pos, end, parent});
        pos = end;
    }

    if (renumber && !VendorFilterActive()) {
        for (const Run& run : runs)
            for (int pos = run.start; pos < run.end; ++pos) {
                KojiEstim_Tag* row = Row(Items[pos]);
                if (row->sequence != pos - run.start) {
                    row->sequence = pos - run.start;
                    row->changed = 1;
                    row->inUse = 1;
                    NoteRowEdit();
                }
            }
    }

    // Each run is placed right after its parent row. The first run, the
    // runs of level-0 rows and the runs under the first run's parent stay at
    // the top; a run whose parent is not in the view has no place and is
    // left out of the view.
    std::vector<char> inView(static_cast<std::size_t>(idCount), 0);
    for (int pos = 0; pos < n; ++pos)
        inView[static_cast<std::size_t>(Items[pos])] = 1;
    std::vector<int> firstRun(static_cast<std::size_t>(idCount), -1);
    std::vector<int> lastRun(static_cast<std::size_t>(idCount), -1);
    std::vector<int> topRuns;
    const int topParent = runs.empty() ? -1 : runs.front().parent;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const int parent = runs[static_cast<std::size_t>(r)].parent;
        if (r == 0 || parent == -1 || parent == topParent) {
            topRuns.push_back(r);
        } else if (parent >= 0 && parent < idCount && inView[static_cast<std::size_t>(parent)]) {
            const auto p = static_cast<std::size_t>(parent);
            if (firstRun[p] < 0)
                firstRun[p] = r;
            else
                runs[static_cast<std::size_t>(lastRun[p])].next = r;
            lastRun[p] = r;
        }
    }

    // Depth first from the top runs; each row once.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<char> placed(static_cast<std::size_t>(idCount), 0);
    struct Frame {
        int run;
        int pos;
    };
    std::vector<Frame> stack;
    for (int top : topRuns) {
        stack.push_back(Frame{top, runs[static_cast<std::size_t>(top)].start});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const Run& run = runs[static_cast<std::size_t>(frame.run)];
            if (frame.pos >= run.end) {
                stack.pop_back();
                continue;
            }
            const int id = Items[frame.pos++];
            if (placed[static_cast<std::size_t>(id)])
                continue;
            placed[static_cast<std::size_t>(id)] = 1;
            order.push_back(id);
            // The row's child runs, first one on top of the stack.
            std::vector<int> children;
            for (int r = firstRun[static_cast<std::size_t>(id)]; r >= 0; r = runs[static_cast<std::size_t>(r)].next)
                children.push_back(r);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(Frame{*it, runs[static_cast<std::size_t>(*it)].start});
        }
    }
    std::vector<char> mark(static_cast<std::size_t>(idCount), 0);
    ReplaceList(*this, order, mark);
    ClearProgress();
    return Used;
}

int KojiEstim::FilterView(int zeroQuantityKind, int maxLevel)
{
    ShowProgress();
    std::vector<int> kept;
    kept.reserve(static_cast<std::size_t>(Used));
    for (int pos = 0; pos < Used; ++pos) {
        const KojiEstim_Tag* row = Row(Items[pos]);
        bool remove = row->kind == RowComment || row->level > maxLevel;
        if (!remove && row->kind == RowItem && row->childCount == 0) {
            if (zeroQuantityKind == 1)
                remove = row->budgetQuantity.IsZero();
            else if (zeroQuantityKind == 2)
                remove = row->standardQuantity.IsZero();
            else if (zeroQuantityKind == 3)
                remove = row->submittedQuantity.IsZero();
        }
        if (!remove)
            kept.push_back(Items[pos]);
    }
    std::vector<char> mark(static_cast<std::size_t>(rows.Count), 0);
    ReplaceList(*this, kept, mark);
    ClearProgress();
    return Used;
}

int KojiEstim::FilterViewByVendor(const char* vendorCode)
{
    ShowProgress();
    char code[7] = {};
    SetBunruiCode(code, vendorCode);
    SetHiddenAll(0);
    BuildTreeOrder(1, 0);
    ShowProgress();

    const bool codeKnown = BunruiCodeIndex(code) != -1;
    int lastItem[kMaxLevel + 1];
    std::fill(std::begin(lastItem), std::end(lastItem), -1);
    std::vector<char> collected(static_cast<std::size_t>(rows.Count), 0);
    std::vector<int> order;
    auto collect = [&](int id) {
        if (!collected[static_cast<std::size_t>(id)]) {
            collected[static_cast<std::size_t>(id)] = 1;
            order.push_back(id);
        }
    };
    for (int pos = 0; pos < Used; ++pos) {
        const int id = Items[pos];
        const KojiEstim_Tag* row = Row(id);
        if (row->kind != RowItem || row->level < 0 || row->level > kMaxLevel)
            continue;
        const int level = row->level;
        lastItem[level] = id;
        for (int deeper = level + 1; deeper <= kMaxLevel; ++deeper)
            lastItem[deeper] = -1;
        const std::string_view rowCode(row->bunruiCode, strnlen(row->bunruiCode, sizeof row->bunruiCode));
        const bool matches =
            CompareByLength(rowCode, code) == 0 || (!codeKnown && BunruiCodeIndex(row->bunruiCode) == -1);
        if (!matches)
            continue;
        for (int above = level - 1; above >= 0; --above)
            if (lastItem[above] >= 0)
                collect(lastItem[above]);
        collect(id);
    }
    std::vector<char> mark(static_cast<std::size_t>(rows.Count), 0);
    ReplaceList(*this, order, mark);
    SetHiddenAll(1);
    for (int pos = 0; pos < Used; ++pos)
        Row(Items[pos])->hidden = 0;
    NoteRowEdit();
    ClearProgress();
    return Used;
}

void KojiEstim::BuildAscendingView(const std::function<bool(int, const KojiEstim_Tag&)>& keep)
{
    cachedViewParent = -2;
    BuildView(false, [&keep](int id, const KojiEstim_Tag* row) { return keep(id, *row); });
}
