#pragma once
// What the item-master pickers of all document windows share for the whole
// program run: whether a picker is open in some window, where the user was
// browsing and the item-master rows marked. A picker is open in one window
// at most; a window claims it with one atomic exchange, so two document
// threads asking at the same moment cannot both get it. The state is made
// once and lives until the program ends, whatever windows come and go.
#include "common/containers/IndexIterator.h"
#include "screen/program/ItemPickerFlag.h"

#include <atomic>
#include <memory>
#include <mutex>

class KojiEstim;

namespace sorvi::editor {

// Where the picker was left: the level listed and the cursor in it.
struct PickerBrowsing {
    int currentParent = -1; // item-master row whose children are listed; -1 the level-0 rows
    int returnParent = -1;  // the level opened last
    int topIndex = 0;       // first listed view position
    int cursorLine = 0;     // cursor line in the list
    int depth = 0;          // breadcrumb lines (ancestors of the level)
    int drawnDepth = -1;    // depth of the breadcrumb drawn last
};

class ItemPickerShared {
public:
    // The most rows that can be marked in one run of the picker.
    static constexpr int kMaxMarkedRows = 1024;

    // Takes the picker for the calling window: true when no picker was open
    // (it is now), false when another window has it.
    bool Claim() { return !pickerActive.exchange(true); }
    // Gives the picker back after a run that Claim granted.
    void Release() { pickerActive.store(false); }
    bool Open() const { return pickerActive.load(); }

    // Empties the marked rows before a run.
    void ClearMarkedRows()
    {
        const std::lock_guard lock(mutex);
        markedRows.Clear();
    }

    // Asks that the browsing position be forgotten (another item master was
    // loaded). A running picker keeps the item master it took and is left
    // alone; the position is forgotten when a picker next opens.
    void RequestReset() { resetPending.store(true); }
    // The browsing position a picker opens with on the item master it took:
    // forgotten first when a reset was asked for since the last opening or
    // when the position was left on another item master.
    PickerBrowsing TakeBrowsing(const std::shared_ptr<const KojiEstim>& itemMaster)
    {
        const std::lock_guard lock(mutex);
        if (resetPending.exchange(false) || browsedMaster.lock() != itemMaster)
            browsing = PickerBrowsing{};
        browsedMaster = itemMaster;
        return browsing;
    }
    // Keeps the position a picker was left at.
    void KeepBrowsing(const PickerBrowsing& left)
    {
        const std::lock_guard lock(mutex);
        browsing = left;
    }

    // The flag of an open picker; the main window's idle turn reads the same
    // flag to take the document window's pop-up menu away.
    std::atomic<bool>& pickerActive = sorvi::commands::ItemPickerOpen;
    // A reset asked for and not yet applied.
    std::atomic<bool> resetPending{false};
    // Guards the marked rows and the browsing position.
    std::mutex mutex;
    // Ids of the marked item-master rows, in the order they were marked.
    TIndexIterator markedRows{kMaxMarkedRows};
    PickerBrowsing browsing;
    // The item master the position belongs to.
    std::weak_ptr<const KojiEstim> browsedMaster;
};

// The one of the program.
ItemPickerShared& SharedItemPicker();

} // namespace sorvi::editor
