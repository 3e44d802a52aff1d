#pragma once
// Every command id that reaches a document thread, named once: the ids that
// GETKEY records of kind 10 carry (the main window's menu commands 1025 to
// 1150, the commands its own handlers and the outline's pop-up menu queue,
// and the window's mouse, scroll, deactivation and close commands) and the
// menu movement ids that are queued as their mapped keys. The action table
// (MainActions.cpp) takes its ids from here, and the editor, the outline
// and the item-master picker route on these names.
//
// A command reaches a document routine as the key code
// ScreenKeyCode::Command with its id in the screen's Command, never as a
// key code of its own. Some ids have the numbers of key codes the line
// editor returns: 1029 (実行予算リスト) is Alt+Up, 1048 (代価表に設定) is
// Alt+Down and 513 (the mouse click) is Ctrl+Left. Code that reads keys
// spells those as keys (ScreenKeyCode::AltOffset + ScreenKeyCode::Up), code
// that reads commands as these names.
#include "screen/KeyCodes.h"

#include <cstdint>
#include <span>

// The list of the ids: X(name, id, sender). The name of an id that an action
// queues is the action's name without its "Action" prefix.
// clang-format off
#define SORVI_COMMAND_IDS(X)                                       \
    /* The document window's own commands. */                      \
    X(MouseClick, CMD_MOUSE_CLICK, Window)                         \
    X(HScroll, CMD_HSCROLL, Window)                                \
    X(VScroll, CMD_VSCROLL, Window)                                \
    X(Deactivate, CMD_DEACTIVATE, Window)                          \
    X(CloseRequest, CMD_CLOSE_REQUEST, Window)                     \
    X(MouseDrag, CMD_MOUSE_DRAG, Window)                           \
    X(MouseDragEnd, CMD_MOUSE_DRAG_END, Window)                    \
    /* The main window's menu commands. */                         \
    X(FilePrintDataZairyoulist, 1025, Action)                      \
    X(FilePrintDataSyosaihokoku, 1026, Action)                     \
    X(FilePrintDataYosan4Sokatu, 1027, Action)                     \
    X(FilePrintDataYosan4Utiwake, 1028, Action)                    \
    X(FilePrintDataYosan4List, 1029, Action)                       \
    X(FilePrintDataBunruiSokatu, 1030, Action)                     \
    X(FilePrintDataBunruiMeisai, 1031, Action)                     \
    X(EditCt, 1032, Action)                                        \
    X(EditCopy, 1033, Action)                                      \
    X(EditPasteNumZero, 1034, Action)                              \
    X(EditPasteWithNum, 1035, Action)                              \
    X(EditCalcTextCopy, 1037, Action)                              \
    X(EditCalcTextPaste, 1038, Action)                             \
    X(ShowTree, 1039, Action)                                      \
    X(OutlineSearch, 1040, None)                                   \
    X(EditReCalc, 1041, Action)                                    \
    X(EditNumZero, 1042, Action)                                   \
    X(ToolReadKeicho, 1043, Action)                                \
    X(ToolReadBukka, 1044, Action)                                 \
    X(SetCursorMoveVertiacal, 1046, Action)                        \
    X(SetPriorityEstim, 1047, Action)                              \
    X(SetDaika, 1048, Action)                                      \
    X(SetDaikaNum, 1049, Action)                                   \
    X(SetBunrui, 1050, Action)                                     \
    X(EditSelectItem, 1053, Action)                                \
    X(MenuShiftLeft, 1055, MenuMovement)                           \
    X(MenuShiftRight, 1056, MenuMovement)                          \
    X(GoDown, 1057, MenuMovement)                                  \
    X(GoUp, 1058, MenuMovement)                                    \
    X(GoNextBrother, 1059, MenuMovement)                           \
    X(GoPrevBrother, 1060, MenuMovement)                           \
    X(MenuPageDown, 1061, MenuMovement)                            \
    X(MenuPageUp, 1062, MenuMovement)                              \
    X(TreeJump, 1075, OutlinePopup)                                \
    X(TreeBack, 1076, OutlinePopup)                                \
    X(EditFind, 1077, Action)                                      \
    X(EditFindPrev, 1078, Action)                                  \
    X(RecalculateAndRedraw, 1079, MainWindow)                      \
    X(FilePrint, 1083, Action)                                     \
    X(FilePrintDataYosan, 1084, Action)                            \
    X(EditInsertBlanc, 1085, Action)                               \
    X(ToolBCSSave, 1089, MainWindow)                               \
    X(ToolBCSLoad, 1090, MainWindow)                               \
    X(EditTankaZero, 1091, Action)                                 \
    X(EditSelectedNumZero, 1104, Action)                           \
    X(EditSelectedTankaZero, 1105, Action)                         \
    X(FilePDFPrint, 1110, Action)                                  \
    X(ShowInputYosan, 1124, Action)                                \
    X(ShowInputYosan4, 1125, Action)                               \
    X(ShowInput_Estim, 1126, Action)                               \
    X(ShowInputEstim, 1127, Action)                                \
    X(ShowInputBugakari, 1128, Action)                             \
    X(ShowInputBunrui, 1129, Action)                               \
    X(ShowInputTekiyo, 1130, Action)                               \
    X(ShowInputDndata, 1131, Action)                               \
    X(SetLineTypeData, 1144, Action)                               \
    X(SetLineTypeSyokei, 1145, Action)                             \
    X(SetLineTypeGokei, 1146, Action)                              \
    X(SetLineTypeKeihiBugakari, 1147, Action)                      \
    X(SetLineTypeComment, 1148, Action)                            \
    X(SetLineTypeNebiki, 1149, Action)                             \
    X(SetLineTypeTax, 1150, Action)
// clang-format on

namespace sorvi::commands {

namespace cmd {

// The ids by name (cmd::FilePrint); an unscoped enumeration, so that the
// names compare with the int the screen keeps.
enum CommandId : int {
#define SORVI_COMMAND_ID_ENUMERATOR(name, id, sender) name = (id),
    SORVI_COMMAND_IDS(SORVI_COMMAND_ID_ENUMERATOR)
#undef SORVI_COMMAND_ID_ENUMERATOR
};

// The input screens 0 to 7 in the order of their ids.
inline constexpr CommandId kFirstInputScreen = ShowInputYosan;
inline constexpr CommandId kLastInputScreen = ShowInputDndata;
// Row kinds 0 to 6 in the order of their ids.
inline constexpr CommandId kFirstRowKind = SetLineTypeData;
inline constexpr CommandId kLastRowKind = SetLineTypeTax;

} // namespace cmd

// Who queues an id.
enum class CommandSender : std::uint8_t {
    Window,       // the document window (mouse, scroll bars, deactivation, close)
    Action,       // the main window's action of the same name (route Command)
    MenuMovement, // queued as its key of MenuKeyTable; the action of that name where there is one
    MainWindow,   // a handler of the main window after its dialog or save
    OutlinePopup, // the outline's pop-up menu
    None,         // nothing in this program; the editor still handles the id
};

struct CommandIdDef {
    cmd::CommandId id;
    const char* name; // "FilePrint"
    CommandSender sender;
};

// Every id, in the order of the list above.
std::span<const CommandIdDef> CommandIdTable();
// The id's entry; null for a number that is no command id.
const CommandIdDef* FindCommandId(int id);

} // namespace sorvi::commands
