#pragma once
// What the item-master pickers of all document windows share for the whole
// program run: whether a picker is open in some window, and the item-master
// rows marked in it. A picker is open in one window at most; a window claims
// it with one atomic exchange, so two document threads asking at the same
// moment cannot both get it.
#include "common/containers/IndexIterator.h"
#include "shell/commands/ProcessFlags.h"

#include <atomic>
#include <mutex>

namespace sorvi::editor {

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

    // The flag of an open picker; the main window's idle turn reads the same
    // flag to take the document window's pop-up menu away.
    std::atomic<bool>& pickerActive = sorvi::commands::ItemPickerOpen;
    // Guards the marked rows (and what else the pickers share).
    std::mutex mutex;
    // Ids of the marked item-master rows, in the order they were marked.
    TIndexIterator markedRows{kMaxMarkedRows};
};

// The one of the program.
ItemPickerShared& SharedItemPicker();

} // namespace sorvi::editor
