#pragma once
// The main window's idle turn as a pure function: from what the active
// document window, its document and the process show, which actions are
// enabled and checked, which sub-menus are enabled and which pop-up menu the
// document window uses.
#include "shell/commands/MainActions.h"

#include <array>
#include <optional>

class KojiEstim;

namespace sorvi::commands {

// What the idle turn reads of a document: its changed word, the editor
// state words, the header's priority mode and last input screen, and the
// kind of the current row.
struct DocumentWords {
    int changed = 0;
    int commandsAllowed = 1;     // 0 while the editor executes a command
    int lastLevelInSheet = 0;    // the level last drawn lies in a cost-breakdown sheet
    int currentLevelInSheet = 0; // the current level lies in a cost-breakdown sheet
    int pickerBusy = 0;          // the item-master picker is open in this document
    int rangeSelected = 0;
    int searchHits = 0;   // the outline shows the hits of a string search
    int outlineShown = 0; // the hierarchy outline is open
    int levelDepth = 0;   // 0 for the top level
    int priorityMode = 0; // 0 standard estimate first
    int lastInputScreen = -1;
    int currentRowKind = -1;
};

// Reads the words of a document while its document thread may change them:
// each is one word, read once.
DocumentWords ReadDocumentWords(const KojiEstim& document);

struct IdleInput {
    bool opening = false;  // a document window is being opened (after the turn's check of its screen)
    int documentCount = 0; // document windows open
    bool itemPickerOpen = false;
    int linkDorna = 0;
    bool clipboardHasEstimRows = false;
    bool clipboardHasText = false;
    // The mode word of the active document window's screen (the cursor
    // direction).
    int modeWord = 0;
    // The active window's document; absent without an estimate window.
    std::optional<DocumentWords> document;
};

// The document window's pop-up menu.
enum class PopupChoice : std::uint8_t {
    Unchanged, // no document: the window keeps what it has
    None,
    EditPopupMenu,
    DispTreePopup,
};

struct ActionStates {
    std::array<bool, kActionCount> enabled{};
    std::array<bool, kActionCount> checked{};
    bool dataPrintMenu = false;   // 「データ印刷(&D)」
    bool lineTypeMenu = false;    // both 「行属性(&Z)」
    bool priceSurveyMenu = false; // 「単価FDの読み込み(&P)」
    bool itemMasterBox = false;
    PopupChoice popup = PopupChoice::Unchanged;

    bool Enabled(Action a) const { return enabled[static_cast<std::size_t>(a)]; }
    bool Checked(Action a) const { return checked[static_cast<std::size_t>(a)]; }
};

// One idle turn. previous holds the checks as they are: the checks a turn
// does not decide (the input screens while disabled, the three settings
// without a document) stay as they were.
ActionStates ComputeActionStates(const IdleInput& input, const ActionStates& previous);

} // namespace sorvi::commands
