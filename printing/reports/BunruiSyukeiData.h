#pragma once
// The vendor reports' aggregation: the estimate recalculated once for each
// vendor with every other vendor's rows hidden, each row of that view kept
// as a node with the vendor's share of its unit price and amount, walked by
// vendor code (shorter codes first, rows without a known vendor last) and
// inside a vendor in the order met; and each vendor's level-0 total.
//
// The estimate's filter, order and amounts are put back when the
// aggregation ends, also when it is left by an exception, so that no
// vendor's share stays in the document.
#include "common/containers/BinaryTree.h"
#include "estimate/masters/Bunrui.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KojiEstim;

// One printed row of one vendor.
struct BunruiNode {
    BinaryNode links;
    std::int32_t rowId = -1;
    std::int32_t sequence = 0;
    std::int32_t level = 0;
    std::uint8_t flag = 0;
    char vendorCode[7] = {};    // the vendor's code, or kNoVendorCode
    std::int64_t unitPrice = 0; // fixed-point, 4 decimals
    std::int64_t amount = 0;    // fixed-point, 4 decimals
};

// The code of the rows without a known vendor: after every real code.
inline constexpr const char* kNoVendorCode = "~~~~~~";

// Vendor codes by CompareByLength, then the sequence, then the level.
int CompareVendorNodes(const BunruiNode& a, const BunruiNode& b);

class BunruiSyukeiData : public BinaryRoot {
public:
    // The slot of the rows without a known vendor among the vendor sums.
    static constexpr int kNoVendorSlot = BunruiTable::kMaxEntries;

    // vendors: the vendor table every lookup of the report goes through.
    BunruiSyukeiData(KojiEstim& estimate, std::shared_ptr<const BunruiTable> vendors);
    ~BunruiSyukeiData() override = default;

    // Builds the nodes and the vendor sums; the number of nodes.
    int Aggregate();
    // Fills the print fields from a node of the walk.
    void Fetch(const BunruiNode& node);

    // The slot of a node's vendor: its master index, or kNoVendorSlot.
    int VendorSlot(const BunruiNode& node) const;
    const BunruiTable& Vendors() const { return *vendors_; }

    KojiEstim& estimate;
    int insertionCounter = 0;
    std::string name;       // 2 x level blanks and the row's name
    std::string itemDetail; // the row's second name
    double budgetQuantity = 0;
    std::string unit;
    double unitPrice = 0;
    double amount = 0;
    // Level-0 totals in yen by vendor master index; the last slot for rows
    // without a known vendor.
    std::array<double, BunruiTable::kMaxEntries + 1> vendorSums{};

private:
    void AggregateVendor(int vendor, std::vector<BunruiNode>& nodes);
    void InsertBalanced(const std::vector<BunruiNode>& nodes, std::size_t from, std::size_t to);

    std::shared_ptr<const BunruiTable> vendors_;
};
