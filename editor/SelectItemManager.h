#pragma once
// The item-master picker of one document window: browses the process-wide
// item master level by level in a pop-up on the window's screen, lets the
// user mark rows and stores the marked rows (with their sub-items) in the
// clipboard and the copy file, from where the editor pastes them at the
// cursor. What all pickers share (the browsing position, the marked rows,
// the open flag) is in ItemPickerShared; the editor command that runs a
// picker claims it there first and empties the marks. Runs on the window's
// document thread.
//
// A run takes the item master that is current when it opens and keeps it
// until it ends: a reload on the user-interface thread makes another one
// current without waiting for the picker. Only the one running picker
// builds views in the item master it took.
#include "screen/ScreenRecords.h"
#include "screen/WinManager.h"

#include <array>
#include <memory>
#include <string>

class KojiEstim;

namespace sorvi::editor {
struct PickerBrowsing;
}

class SelectItemManager : public wmWrap {
public:
    explicit SelectItemManager(WinManager& screen);
    virtual ~SelectItemManager();
    SelectItemManager(const SelectItemManager&) = delete;
    SelectItemManager& operator=(const SelectItemManager&) = delete;

    // Runs the picker: true when rows were stored in the clipboard and the
    // copy file, false when it was closed without storing any.
    virtual bool Run();
    // Forgets the browsing position (after another item master was loaded):
    // the next opening starts at the top level. A picker running meanwhile
    // is left alone. The marked rows stay; the caller empties them.
    virtual void Reset();

    // The list line of the row at view position i of the item master (97
    // bytes).
    const char* FormatLine(int i);

    const int popupWidth = 95; // the pop-up is popupWidth + 2 cells wide
    const int popupHeight;     // screen rows - 6, at most 23
    const int quantityColumn = 59;
    const int unitColumn = 69;
    const int priceColumn = 74;

private:
    void DrawFrame();
    void OpenLevel();
    void DrawBreadcrumb();
    std::string BreadcrumbLine(int rowId, int column);
    void DrawList();
    void ShowPrompt();
    bool RunKeys();
    void CursorDown();
    void NextBreakdown(int step);
    void Mark(int rowId);
    // Builds the rows to store in the item master's view: the marked rows
    // and, unless noSubItems, the rows below them; the number of rows.
    int CollectPicked(bool noSubItems);
    bool StorePicked();
    int RowAtCursor() const;

    KojiEstim* itemMaster = nullptr; // the one taken for the run
    const char* lastPrompt = nullptr;
    std::array<char, 201> lineBuffer{};
    sorvi::screen::PopupRect popupRect{};
    sorvi::screen::PixelRect listPixels{};
    int listOrigin = 0; // screen row of the first list line
    // The browsing position while a run lasts (kept in the shared state
    // between runs) and what the list drawing showed last.
    std::unique_ptr<sorvi::editor::PickerBrowsing> at;
    int drawnTop = -1;
    int drawnLine = -1;
    int resume = 0;
    int listLines = 0;
    int rowCount = 0;
};
