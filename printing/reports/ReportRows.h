#pragma once
// What the list reports' page loop asks of a row source: a cursor over the
// rows of the estimate's prepared view, and the filling of the columns'
// texts and numbers from the row under it or, past the last row, from the
// report's closing line.
class KojiEstim;

class ReportRows {
public:
    // Fetch's result past the last row: the closing line was filled.
    static constexpr int kGrandTotal = 14;

    explicit ReportRows(KojiEstim& estimate) : estimate_(estimate) {}
    virtual ~ReportRows() = default;
    ReportRows(const ReportRows&) = delete;
    ReportRows& operator=(const ReportRows&) = delete;

    // The view becomes the whole tree in tree order less comment rows,
    // rows deeper than maxLevel and, for zeroKind 1, item rows without
    // children whose budget quantity is 0; the number of rows left. The
    // cursor stands on the first row.
    int Prepare(int zeroKind, int maxLevel);
    // Fills the texts and numbers from the row under the cursor and returns
    // its row kind; past the last row fills the closing line and returns
    // kGrandTotal.
    virtual int Fetch() = 0;
    // The row kind of the column printer the filled line prints with.
    virtual int LineKind() const { return 0; }

    bool OnRow() const;
    void Advance() { ++position_; }
    // The row under the cursor, and the one after it (null when none).
    int RowId() const;
    int NextRowId() const;
    // The row under the cursor has a deeper row after it.
    bool NextIsDeeper() const;

protected:
    KojiEstim& estimate_;
    int position_ = 0;
};
