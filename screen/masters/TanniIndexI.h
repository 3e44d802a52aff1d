#pragma once
// The unit search list: the indexes (0 to 49) of the units that have a
// name, in ascending order. A unit is keyed by its number, index + 1.
#include "estimate/masters/Kubun.h"
#include "screen/masters/MasterIndexIterator.h"

#include <memory>

class TanniIndexI : public MasterIndexIterator {
public:
    // An empty list over an empty table.
    explicit TanniIndexI(int capacity = TanniTable::kUnits);

    // Keeps the table and lists its units.
    void Take(std::shared_ptr<const TanniTable> table);
    // The table the list was filled from; the unit cell copies the chosen
    // unit's name from it.
    const TanniTable& Table() const { return *table_; }

    // The unit number, id + 1.
    int NumericKey(int id) override;
    // The unit's text (as TanniIndex::Text), in a slot of the calling
    // thread's temporary-string ring.
    const char* DisplayText(int id) override;
    // 1 for 0 <= id < 50, also for a unit without a name.
    int IsValid(int id) override;
    // The first listed unit whose number equals the text read as a decimal
    // number; warns "該当する単位マスターがありません." captioned
    // "単位マスターの検索".
    int FindCode(WinManager* screen, const char* text, int* id, int warn) override;
    // Takes the process-wide master's current units (none when there is no
    // master) and lists them.
    void Rebuild() override;

private:
    std::shared_ptr<const TanniTable> table_;
};

// The calling thread's unit search list, filled from the process-wide
// master's current units. One list per thread, so that its pick list opens
// where the user left it.
TanniIndexI& TanniSearchList();
