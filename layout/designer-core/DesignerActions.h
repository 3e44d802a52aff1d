#pragma once
// The designer's menu items, buttons and pop-up items as data: caption,
// shortcut, tag, the menu and bars they are placed in and the handler they
// run; their enabled and checked state follows the idle state. The window
// builds its QActions, menus and toolbars from the table.
#include "layout/designer-core/DesignerController.h"

#include <array>
#include <cstdint>
#include <span>

enum class DesignerAction : std::uint8_t {
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FilePrint,
    FileExit,
    EditCut,
    ToolSelect,
    ToolString,
    ToolLine,
    ToolRect,
    ToolRoundRect,
    ToolInsertData,
    Zoom100,
    Zoom66,
    Zoom50,
    Zoom40,
    ShowToolBar1,
    ShowToolBar2,
    ShowToolBar3,
    ShowToolBar4,
    HelpTopics,
    About,
    FontSizeUp,
    FontSizeDown,
    FontBold,
    FontItalic,
    FontUnderline,
    AlignLeft,
    AlignCenter,
    AlignRight,
    SetLineColor,
    SetPaintColor,
    SetLineWidth,
    SetLineStyle,
    FontColor,
    SetFont,
    SetPaper,
    FigureFront,
    FigureBack,
    InsertDataAutoArrange,
    InsertDataAutoArrangePopup,
    LineAutoArrange,
    LineAutoArrangePopup,
    MoveAllData,
    Count
};
inline constexpr int kDesignerActionCount = static_cast<int>(DesignerAction::Count);

// The main menus, in the menu bar's order.
enum class DesignerMenu : std::uint8_t { None, File, Edit, Tool, Settings, View, Help };

// Where an action is placed besides its main menu (bits).
enum DesignerPlace : std::uint16_t {
    kPlaceToolBar1 = 1 << 0,
    kPlaceToolBar3 = 1 << 1,
    kPlaceNoSelectPopup = 1 << 2,
    kPlaceStringPopup = 1 << 3,
    kPlaceLinePopup = 1 << 4,
    kPlaceRectPopup = 1 << 5,
    kPlaceInsertDataPopup = 1 << 6,
};
inline constexpr std::uint16_t kPlaceEveryPopup =
    kPlaceNoSelectPopup | kPlaceStringPopup | kPlaceLinePopup | kPlaceRectPopup | kPlaceInsertDataPopup;

struct DesignerActionDef {
    DesignerAction action;
    const char* name;     // object name, "FileNewMenu"
    const char* caption;  // CP932, with the "&" of its accelerator
    const char* shortcut; // portable key text ("Ctrl+N"); "" none
    int tag;              // the tool, zoom, toolbar or alignment number; 0 else
    DesignerMenu menu;
    std::uint16_t places;
    const char* handler; // "FileNewClick"
    bool checkable;
};

std::span<const DesignerActionDef> DesignerActionTable();
const DesignerActionDef& Def(DesignerAction action);

// The state of an action in the idle update; toolBarsVisible are ToolBar1
// to ToolBar4.
struct DesignerActionState {
    bool enabled = true;
    bool checked = false;
};
DesignerActionState StateOf(DesignerAction action, const DesignerIdleState& idle,
                            const std::array<bool, 4>& toolBarsVisible);

// What the window does itself for an action: the toolbar toggles and help
// are the window's; everything else runs on the controller.
enum class DesignerWindowPart : std::uint8_t { None, ToolBar, Help };
DesignerWindowPart WindowPartOf(DesignerAction action);

// Runs an action that belongs to the controller (nothing for the window's).
void RunDesignerAction(DesignerAction action, DesignerController& controller);
