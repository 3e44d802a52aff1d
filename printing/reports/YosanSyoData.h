#pragma once
// The rows of the execution budget report and of the cost-element budget
// list: each row's name indented by level, budget quantity, unit, unit
// price and amount, and its amount split into the four cost elements, all
// money in whole yen with thousands separators. Past the last row, the
// grand-total line of the level-0 rows.
#include "printing/reports/ReportRows.h"

#include <array>
#include <string>

class YosanSyoData final : public ReportRows {
public:
    using ReportRows::ReportRows;

    int Fetch() override;

    // The columns' texts (CP932).
    std::string name;
    std::string quantity;
    std::string unit;
    std::string unitPrice;
    std::string amount;
    std::array<std::string, 4> elements; // material, labour, subcontract, expenses
    std::string elementSum;

private:
    void FetchGrandTotal();
};
