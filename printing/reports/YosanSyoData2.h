#pragma once
// The rows of the cost-element budget summary: two lists side by side over
// the estimate's view filtered down to the work-type level N. The left list
// (direct construction costs) holds the item rows up to the last level-0
// item or rate row, the right list (expenses) starts there. The direct
// total D is the level-0 items' element sums less X, the element sum of the
// last level-0 item.
#include <array>
#include <string>

class KojiEstim;

class YosanSyoData2 {
public:
    static constexpr int kLeft = 1;
    static constexpr int kRight = 2;

    YosanSyoData2(KojiEstim& estimate, int level) : estimate_(estimate), level_(level) {}

    // Builds and filters the view and finds E, D and X; the rows in the view.
    int Prepare();
    void First();
    // Both cursors on to their next row.
    void NextPair();
    bool HasRow() const { return leftId_ >= 0 || rightId_ >= 0; }
    // Fills the texts and amounts of the rows under the cursors; which of the
    // two there are (kLeft, kRight).
    int Fetch();
    // The closing totals: the level-0 sums on the left, X on the right.
    void FetchClosing();

    double directTotal = 0;  // D
    double expenseTotal = 0; // X
    std::string leftName;
    std::array<double, 4> leftElements{};
    std::array<double, 4> levelZeroSums{};
    double leftTotal = 0;
    std::string rightName;
    double rightAmount = 0;
    std::string blank; // the spacer and remarks columns

private:
    bool LeftRow(int pos) const;
    bool RightRow(int pos) const;
    std::string IndentedName(int rowId) const;

    KojiEstim& estimate_;
    int level_;
    int left_ = 0;
    int right_ = 0;
    int expenseStart_ = 0; // E
    int leftEnd_ = 0;
    int leftId_ = -1;
    int rightId_ = -1;
};

// A row's cost element (0 to 3, -1 their sum) in yen.
double ElementYen(KojiEstim& estimate, int rowId, int element);
