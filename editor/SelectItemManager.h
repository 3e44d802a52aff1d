#pragma once
// The item-master picker of one document window: browses the process-wide
// item master level by level in a pop-up on the window's screen, lets the
// user mark rows and stores the marked rows (with their sub-items) in the
// clipboard and the copy file, from where the editor pastes them at the
// cursor. What all pickers share is in ItemPickerShared; the editor command
// that runs a picker claims it there first. Runs on the window's document
// thread.
#include "shell/screen/WinManager.h"

class SelectItemManager : public wmWrap {
public:
    explicit SelectItemManager(WinManager& screen);
    virtual ~SelectItemManager();
    SelectItemManager(const SelectItemManager&) = delete;
    SelectItemManager& operator=(const SelectItemManager&) = delete;

    // Runs the picker: true when rows were stored in the clipboard and the
    // copy file, false when it was closed without storing any.
    virtual bool Run();
    // Forgets the browsing position (after another item master was loaded).
    virtual void Reset();
};
