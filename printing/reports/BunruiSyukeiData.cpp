/*
 * Aggregates the estimate's budget separately for each vendor and stores the result as nodes in a
 * binary tree for the vendor reports. Aggregate picks the vendors and snapshots the estimate in a
 * VendorViewRestore. For each vendor it then filters the view, recalculates it, and copies every
 * visible row's unit price and amount into a node; level-0 amounts also go into vendorSums. The
 * nodes are sorted with CompareVendorNodes and inserted middle first. Fetch later turns a walked
 * node into the print fields. The restore object's destructor puts the rows, grand totals, changed
 * flag and view back, on return and on an exception alike.
 */
#include "printing/reports/BunruiSyukeiData.h"

#include "common/text/CaseFold.h"
#include "estimate/document/KojiEstim.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// strnlen stops at the array's seven bytes, so a code that fills the array without a terminator is
// still read safely.
std::string_view VendorCodeView(const char (&code)[7])
{
    return {code, strnlen(code, sizeof code)};
}

// Turns a raw fixed-point value into units. For example, if kScale is 10000, a raw 1234500 becomes
// 123.45.
double VendorShareUnits(fixed value)
{
    return static_cast<double>(value.Raw()) / static_cast<double>(fixed::kScale);
}

// Everything the aggregation changes in the estimate, taken before it and
// put back when the aggregation ends in any way: the rows (hidden flags and
// amounts), the grand totals and the view.
class VendorViewRestore {
public:
    // Copies every row, the three grand totals and the changed flag before any vendor filtering
    // touches them.
    explicit VendorViewRestore(KojiEstim& estimate)
        : estimate_(estimate), budget_(estimate.budgetGrandTotal), standard_(estimate.standardGrandTotal),
          submitted_(estimate.submittedGrandTotal), changed_(estimate.changed.load())
    {
        rows_.reserve(static_cast<std::size_t>(estimate.RowCount()));
        for (int id = 0; id < estimate.RowCount(); ++id)
            rows_.push_back(*estimate.Row(id));
    }
    VendorViewRestore(const VendorViewRestore&) = delete;
    VendorViewRestore& operator=(const VendorViewRestore&) = delete;
    ~VendorViewRestore()
    {
        // If rebuilding the view throws, the catch still copies the rows back, and the totals are
        // restored after the try, so the destructor never lets an exception out.
        try {
            // The view as the document's own vendor setting makes it, then
            // the rows exactly as they were.
            if (estimate_.VendorFilterActive())
                estimate_.FilterViewByVendor(estimate_.vendorFilterCode);
            else
                estimate_.SetHiddenAll(0);
            // Filtering rewrote the hidden flags, so the saved rows are copied back after it; that
            // restores the original flags and amounts exactly, and BuildTreeOrder then orders the
            // restored rows.
            PutRowsBack();
            estimate_.BuildTreeOrder(1, 0);
        } catch (...) {
            PutRowsBack();
        }
        estimate_.budgetGrandTotal = budget_;
        estimate_.standardGrandTotal = standard_;
        estimate_.submittedGrandTotal = submitted_;
        estimate_.changed.store(changed_);
    }

private:
    void PutRowsBack()
    {
        // The smaller count keeps the copy inside both the saved vector and the estimate.
        const int n = std::min(estimate_.RowCount(), static_cast<int>(rows_.size()));
        for (int id = 0; id < n; ++id)
            *estimate_.Row(id) = rows_[static_cast<std::size_t>(id)];
    }

    KojiEstim& estimate_;
    std::vector<KojiEstim_Tag> rows_;
    fixed budget_;
    fixed standard_;
    fixed submitted_;
    int changed_;
};

} // namespace

int CompareVendorNodes(const BunruiNode& a, const BunruiNode& b)
{
    if (const int byCode = CompareByLength(VendorCodeView(a.vendorCode), VendorCodeView(b.vendorCode)); byCode != 0)
        return byCode;
    // insertionCounter gives each node its own sequence, so the level is compared only between
    // nodes with equal sequences.
    if (a.sequence != b.sequence)
        return a.sequence < b.sequence ? -1 : 1;
    return a.level < b.level ? -1 : a.level > b.level ? 1 : 0;
}

BunruiSyukeiData::BunruiSyukeiData(KojiEstim& document, std::shared_ptr<const BunruiTable> vendors)
    : BinaryRoot(
          sizeof(BunruiNode),
          [](const void* record, const void* key) {
              return CompareVendorNodes(*static_cast<const BunruiNode*>(record), *static_cast<const BunruiNode*>(key));
          },
          nullptr),
      estimate(document), vendors_(std::move(vendors))
{
}

int BunruiSyukeiData::VendorSlot(const BunruiNode& node) const
{
    // Nodes carrying kNoVendorCode skip the table lookup; any id the table rejects falls to the
    // shared kNoVendorSlot.
    const int id = std::strcmp(node.vendorCode, kNoVendorCode) == 0 ? -1 : vendors_->CodeIndex(node.vendorCode);
    return vendors_->IsValid(id) ? id : kNoVendorSlot;
}

int BunruiSyukeiData::Aggregate()
{
    // The vendors to count: the document's own filter vendor, else every
    // vendor its rows name (-1 for rows without a known one), in row order.
    std::vector<int> vendors;
    // A filter code the table does not know gives -1, and the code then counts every vendor as if
    // no filter were set.
    const int own = estimate.vendorFilterCode[0] != '\0' ? vendors_->CodeIndex(estimate.vendorFilterCode) : -1;
    if (own != -1) {
        vendors.push_back(own);
    } else {
        // The extra last slot marks rows with an unknown vendor (-1), so that vendor is listed
        // once. Rows coded A, B, A, unknown give the vendor list [A, B, -1].
        std::vector<char> seen(static_cast<std::size_t>(BunruiTable::kMaxEntries) + 1, 0);
        for (int id = 0; id < estimate.RowCount(); ++id) {
            const KojiEstim_Tag& row = *estimate.Row(id);
            if (!row.inUse)
                continue;
            const int vendor = vendors_->CodeIndex(row.bunruiCode);
            char& mark = seen[static_cast<std::size_t>(vendor == -1 ? BunruiTable::kMaxEntries : vendor)];
            if (mark == 0)
                vendors.push_back(vendor);
            mark = 1;
        }
    }
    // Declared after the vendor scan, which only reads, and before the first filtering; it is
    // destroyed at return, after the tree is built.
    const VendorViewRestore restore(estimate);
    std::vector<BunruiNode> nodes;
    for (const int vendor : vendors)
        AggregateVendor(vendor, nodes);
    // The nodes arrive in key order, which would make the unbalanced tree
    // a list; inserted middle first they make a balanced one that walks in
    // the same order.
    std::sort(nodes.begin(), nodes.end(),
              [](const BunruiNode& a, const BunruiNode& b) { return CompareVendorNodes(a, b) < 0; });
    InsertBalanced(nodes, 0, nodes.size());
    return NodeCount;
}

void BunruiSyukeiData::InsertBalanced(const std::vector<BunruiNode>& nodes, std::size_t from, std::size_t to)
{
    if (from >= to)
        return;
    // For the range [0, 5) the middle is 2; then [0, 2) and [3, 5) recurse, so each subtree root
    // is its range's median.
    const std::size_t middle = from + (to - from) / 2;
    // An Insert result of 0 is raised as bad_alloc, which unwinds through the restore object.
    if (Insert(&nodes[middle]) == 0)
        throw std::bad_alloc();
    InsertBalanced(nodes, from, middle);
    InsertBalanced(nodes, middle + 1, to);
}

void BunruiSyukeiData::AggregateVendor(int vendor, std::vector<BunruiNode>& nodes)
{
    const bool valid = vendors_->IsValid(vendor);
    const char* code = valid ? vendors_->entries[static_cast<std::size_t>(vendor)].code : "";
    estimate.FilterViewByVendor(code);
    // Recalculating after the filter makes the amounts reflect only this vendor's rows; the tree
    // order then lists the visible rows in the view's positions 0 to Used - 1.
    estimate.BuildSubtreeOrder(-1, 1);
    estimate.RecalculateSubtree(-1, nullptr, nullptr, 1);
    estimate.BuildTreeOrder(1, 0);
    const int slot = valid ? vendor : kNoVendorSlot;
    for (int pos = 0; pos < estimate.Used; ++pos) {
        const int id = *estimate.At(pos);
        const KojiEstim_Tag& row = *estimate.Row(id);
        BunruiNode node;
        node.rowId = id;
        // The counter runs across every vendor, so within one vendor the nodes keep the view's
        // order.
        node.sequence = insertionCounter++;
        node.level = row.level;
        // At most six bytes: the field's last byte stays the zero it starts as.
        const char* from = valid ? code : kNoVendorCode;
        std::memcpy(node.vendorCode, from, strnlen(from, sizeof node.vendorCode - 1));
        node.unitPrice = row.budgetUnitPrice.Raw();
        node.amount = row.budgetAmount.Raw();
        nodes.push_back(node);
        // Only level-0 rows are summed, so a total is not counted again through its child rows.
        if (row.level == 0)
            vendorSums[static_cast<std::size_t>(slot)] += VendorShareUnits(row.budgetAmount);
    }
}

void BunruiSyukeiData::Fetch(const BunruiNode& node)
{
    const KojiEstim_Tag& row = *estimate.Row(node.rowId);
    // Two blanks per level; a negative level is clamped to no indent.
    name.assign(static_cast<std::size_t>(2 * std::max(row.level, 0)), ' ');
    name += row.name;
    itemDetail = row.name2;
    // Fetch runs after Aggregate has restored the document, so the quantity is the row's own,
    // while the unit price and amount are the vendor's share kept in the node.
    budgetQuantity = VendorShareUnits(row.budgetQuantity);
    unit = row.unit;
    unitPrice = static_cast<double>(node.unitPrice) / static_cast<double>(fixed::kScale);
    amount = static_cast<double>(node.amount) / static_cast<double>(fixed::kScale);
}
