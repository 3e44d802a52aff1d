#pragma once
// The rows of the cost-element budget breakdown: the rows of the estimate's
// view at exactly the work-type level N, in tree order, with their budget
// quantity, unit price and amount, the four element amounts and the
// element unit prices as "(price)" or "(quantityxprice)".
#include <array>
#include <string>
#include <vector>

class KojiEstim;

class YosanSyoData3 {
public:
    YosanSyoData3(KojiEstim& estimate, int level) : estimate_(estimate), level_(level) {}

    // Builds and filters the view (zeroKind as KojiEstim::FilterView) and
    // keeps its rows of level N; their number. The cursor stands on the
    // first.
    int Prepare(int zeroKind);
    bool OnRow() const { return position_ < static_cast<int>(rows_.size()); }
    void Advance() { ++position_; }
    // Fills the fields from the row under the cursor; 0 past the last row.
    int Fetch();

    std::string name;
    double budgetQuantity = 0;
    double budgetUnitPrice = 0;
    std::array<std::string, 4> elementUnitPrices;
    std::array<double, 4> elements{};
    double budgetAmount = 0;
    double elementSum = 0;
    int rowId = -1;
    int parentId = -1;
    int rowKind = 0;

private:
    KojiEstim& estimate_;
    int level_;
    std::vector<int> rows_;
    int position_ = 0;
};
