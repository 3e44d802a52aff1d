#pragma once
// A text column: prints the text it points to, left-aligned from its first
// cell or, made with a negative width, right-aligned to its last cell.
#include "printing/reports/ColLayout.h"

class StringColum final : public ColLayout {
public:
    // value: the report's text (CP932), rewritten before each row; it must
    // outlive the column.
    StringColum(int at, int columnWidth, int group, std::string_view titleText, const std::string* value);

    char Kind() const override { return 'S'; }
    void Print(int level) override;

    bool RightAligned() const { return rightAligned_; }

private:
    const std::string* value_;
    bool rightAligned_;
};
