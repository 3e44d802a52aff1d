#pragma once
// The materials report's collection: every row of the estimate's view that
// carries an item code, grouped by item path code and item code. Each item
// path code gets a group entry (empty item code) that sorts before its
// items; each item code of a path one entry holding every row with it. The
// sites are the distinct parent rows of the coded rows, in the order met
// (-1 for a coded row at level 0).
#include "common/containers/OrderedArray.h"
#include "estimate/document/KojiEstimTag.h"

#include <memory>
#include <vector>

class KojiEstim;

struct tagZairyoNode {
    ItemCodeKey pathCode; // the row's item path code
    ItemCodeKey itemCode; // the row's item code; empty for a group entry
    int rowId = -1;
    int position = 0;      // the row's position in the view
    std::vector<int> rows; // the rows merged into this entry, in the order met

    void Init();
    bool IsGroup() const { return itemCode.code[0] == '\0'; }
};

// The item path code, then the item code, each longer key after shorter.
int CompareZairyoNodes(const tagZairyoNode& a, const tagZairyoNode& b);

class CorrectZairyoManager {
public:
    explicit CorrectZairyoManager(KojiEstim& estimate);

    // Collects over the view as it is (in tree order); the number of
    // entries.
    int Collect();

    int Count() const { return entries_->Used; }
    const tagZairyoNode& Entry(int pos) const { return *entries_->RecordAt(pos); }
    const std::vector<int>& Sites() const { return sites_; }
    // The place in Sites() of a collected row's site; -1 for a row that was
    // not collected.
    int SiteIndex(int rowId) const;

private:
    KojiEstim& estimate_;
    std::unique_ptr<TOrderdArray<tagZairyoNode>> entries_;
    std::vector<int> sites_;
    // The place in sites_ of each parent row id + 1 (slot 0: level 0), -1
    // for none; a lookup instead of a search through every site.
    std::vector<int> siteByParent_;
};
