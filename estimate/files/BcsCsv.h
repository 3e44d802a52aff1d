#pragma once
// The control records of the BCS.CSV writer: the row tree mapped onto the
// record letters of the format, one record per line to write, and the
// lines made from them. Both steps only read the rows they are given.
#include "common/containers/MArray.h"
#include "estimate/document/KojiEstimTag.h"
#include "estimate/document/KojiInformation.h"

#include <span>
#include <string>
#include <vector>

// One line to write: the row (-1 for the project line and the closing total
// line), the level of the record (-1 for those two) and its letter.
struct tagBCSControl {
    int rowId = -1;
    int level = -1;
    char letter = 0;
};

// The records in the order of the file.
class BCSControl {
public:
    // Adds a record at the end. When memory runs out the record is lost and
    // Failed() tells so.
    void Append(int rowId, char letter, int level);
    int Count() const { return records_.Count; }
    tagBCSControl& At(int i) { return *records_.Item(i); }
    const tagBCSControl& At(int i) const { return *records_.Item(i); }
    tagBCSControl& Last() { return At(Count() - 1); }
    bool Failed() const { return failed_; }

private:
    MArray<tagBCSControl> records_;
    bool failed_ = false;
};

namespace sorvi::estimate {

// Appends to control the records of the rows of view (ids of rows in tree
// order, the rows of cut breakdown sheets left out): the project record,
// then per row and sibling set "P", "E", "D", "A" and "T" records; then
// breakdown sheets become "Q", the first "T" after a "Q", "E" or "B" becomes
// "N", and the last record becomes, or is followed by, the closing "Z".
void BuildBcsControl(const MArray<KojiEstim_Tag>& rows, std::span<const int> view, BCSControl& control);

// The lines of the file for the records, without line ends: hierarchy
// numbers, level, sequence, letter, names, and the quantity, unit and price
// of the amount kind (0 the execution budget, 1 the submitted estimate).
// The project and closing lines take the name and totals of the header. The
// totals of a breakdown sheet or a flat group give no line.
std::vector<std::string> FormatBcsLines(const BCSControl& control, const MArray<KojiEstim_Tag>& rows,
                                        const KojiInformation& header, int amountKind);

} // namespace sorvi::estimate
