#pragma once
// The control records of the BCS.CSV writer: the row tree mapped onto the
// record letters of the format, one record per line to write.
#include "common/containers/MArray.h"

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
