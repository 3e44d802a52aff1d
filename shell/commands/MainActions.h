#pragma once
// The main window's actions as data: each action's name, caption, hint,
// shortcut and handler, and how it is carried out (a command id queued as a
// GETKEY of kind 10, a menu movement queued as its mapped key of kind 3, or a
// handler of the user-interface thread); the layout of the main menu, the
// two toolbars and the pop-up menus built from them; and the running of a
// queuing action. The windows build their QActions, menus and toolbars from
// these tables and call RunQueuedAction from the actions' triggered signals.
#include "screen/GetKey.h"
#include "screen/program/MenuBars.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace sorvi::commands {

// Every action of the main window, in the order of ActionTable().
enum class Action : std::uint8_t {
    // Queue a command id.
    FilePrint,
    FilePDFPrint,
    FilePrintDataYosan,
    FilePrintDataZairyoulist,
    FilePrintDataSyosaihokoku,
    FilePrintDataYosan4Sokatu,
    FilePrintDataYosan4Utiwake,
    FilePrintDataYosan4List,
    FilePrintDataBunruiSokatu,
    FilePrintDataBunruiMeisai,
    EditCt,
    EditCopy,
    EditPasteNumZero,
    EditPasteWithNum,
    EditCalcTextCopy,
    EditCalcTextPaste,
    ShowTree,
    EditReCalc,
    EditNumZero,
    ToolReadKeicho,
    ToolReadBukka,
    SetCursorMoveVertiacal,
    SetPriorityEstim,
    SetDaika,
    SetDaikaNum,
    SetBunrui,
    EditSelectItem,
    EditFind,
    EditFindPrev,
    EditInsertBlanc,
    EditTankaZero,
    EditSelectedNumZero,
    EditSelectedTankaZero,
    ShowInputYosan,
    ShowInputYosan4,
    ShowInput_Estim,
    ShowInputEstim,
    ShowInputBugakari,
    ShowInputBunrui,
    ShowInputTekiyo,
    ShowInputDndata,
    SetLineTypeData,
    SetLineTypeSyokei,
    SetLineTypeGokei,
    SetLineTypeKeihiBugakari,
    SetLineTypeComment,
    SetLineTypeNebiki,
    SetLineTypeTax,
    // Queue a mapped key.
    GoDown,
    GoUp,
    GoNextBrother,
    GoPrevBrother,
    // Carried out by the user-interface thread.
    FileNew,
    FileOpen,
    FileClose,
    FileSave,
    FileSaveAs,
    FileExit,
    EditPaste,
    EditEditItem,
    ToolInputDnKoshu,
    MakePeltoData,
    ToolBCSSave,
    ToolBCSLoad,
    ShowPieChart,
    ShowBarChart,
    ShowBarChart2,
    SetKojiInformation,
    EnvSystemInformation,
    EnvEditLayoutFile,
    EnvEditBunrui,
    EnvEditTanni,
    EnvEditKokyaku,
    EnvEditKeisyo,
    EnvEditTanto,
    EnvEditMitumoriBunrui,
    WindowCloseAll,
    HelpContents,
    HelpAbout,
    DLUpdate,
    Support,
    DeleteRegistries,
    Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

enum class Route : std::uint8_t {
    Command,   // id is a command id, queued as {id, kind 10}
    MappedKey, // id is a menu movement id, queued as its MenuKeyTable code, kind 3
    UiThread,  // the handler runs on the user-interface thread; id is its tag
};

// The actions checked as one of a group.
enum class CheckGroup : std::uint8_t {
    None,
    RowKind,     // the seven row kinds, index = kind 0..6
    InputScreen, // the eight input screens and the outline, index 0..8
};

struct ActionDef {
    Action action;
    const char* name;     // "ActionFilePrint"
    const char* caption;  // CP932, with the "&" of its accelerator
    const char* hint;     // CP932; "" for none
    const char* shortcut; // portable key text ("Ctrl+X"); "" for none
    const char* handler;  // the main window's handler ("FilePrintClick")
    Route route;
    int id;
    bool waitsForOpening; // does nothing while a document window is opening
    bool hourglass;       // sets the busy cursor when its record is queued
    bool checkable;
    CheckGroup group;
    int groupIndex; // -1 outside a group
};

// The table, in the order of Action.
std::span<const ActionDef> ActionTable();
const ActionDef& Def(Action action);
// The action of a name ("ActionGoDown"); null when there is none.
const ActionDef* FindAction(std::string_view name);

// The record an action of the routes Command and MappedKey queues; none for
// the user-interface thread's actions.
std::optional<GETKEY> RecordOf(Action action);

// Where a queuing action puts its record: the active document window.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when the record was queued (there is an active document window
    // and its ring had room).
    virtual bool PostCommand(int id) = 0;
    virtual bool PostMappedKey(int menuId) = 0;
    // The busy cursor of a print command; the document thread's print code
    // sets the normal cursor again.
    virtual void SetHourglass() = 0;
};

// Runs an action of the routes Command or MappedKey: nothing while opening
// for the actions that wait for it; otherwise queues its record and, for
// the print actions, sets the hourglass when the record was queued (a full
// ring or no document window leaves the cursor alone). True when queued.
bool RunQueuedAction(Action action, bool opening, CommandTarget& target);

// ---- Menus and toolbars -------------------------------------------------

enum class ItemKind : std::uint8_t {
    Action,        // the action
    SubMenu,       // a sub-menu with caption and items
    Separator,     // "-"
    RecentFiles,   // the recent files, built by the document-window code
    WindowList,    // the window list, built by the document-window code
    HomePage,      // the Help menu's home-page item, caption given
    TreeJump,      // queues cmd::TreeJump, caption given
    TreeBack,      // queues cmd::TreeBack, caption given
    ItemMasterBox, // the toolbar's item-master combo box
    OpenDropDown,  // the open action as a drop-down button of the recent files
};

// Sub-menus whose enabled state the idle turn sets.
enum class SubMenuRole : std::uint8_t { None, DataPrint, LineType, PriceSurvey };

struct MenuItem {
    ItemKind kind;
    Action action;       // ItemKind::Action and OpenDropDown
    const char* caption; // CP932; sub-menus and the items without an action
    const char* name;    // object name of sub-menus and plain items; "" else
    SubMenuRole role;
    std::span<const MenuItem> items; // SubMenu
};

struct BarDef {
    Bar bar;
    const char* name;
    std::span<const MenuItem> items;
};

std::span<const BarDef> Bars();
const BarDef& BarOf(Bar bar);

} // namespace sorvi::commands
