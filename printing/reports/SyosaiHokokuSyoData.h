#pragma once
// The rows of the detailed estimate report: name and item detail (the
// 仕様 column), the budget, standard and submitted amounts in yen, the
// adjust rate as a ratio and the profit (submitted less budget). Past the last row, the closing
// line of the project header's totals.
#include "printing/reports/ReportRows.h"

#include <string>

class SyosaiHokokuSyoData final : public ReportRows {
public:
    // The column printer's row kinds of the report.
    enum LineKindValue { kAllColumns = 0, kNoAdjustRate = 1, kNamesOnly = 2, kNoProfit = 3 };

    using ReportRows::ReportRows;

    int Fetch() override;
    int LineKind() const override { return lineKind_; }

    std::string name; // CP932
    std::string itemDetail;
    double budget = 0;
    double standard = 0;
    double adjustRate = 0; // 0.95 for 95 %
    double submitted = 0;
    double profit = 0;

private:
    int lineKind_ = kAllColumns;
};
