#pragma once
// The command ids that more than one part of the editor handles: the
// dispatcher of the input screens, the structure outline and the window that
// queues commands after a save.

namespace sorvi::editor::command {

// The menu's input screens, 「入力画面」: screen id = command - kFirstScreen.
inline constexpr int kFirstScreen = 1124;
inline constexpr int kLastScreen = 1131;

// The structure outline and its search.
inline constexpr int kShowOutline = 1039;
inline constexpr int kSearch = 1040;
inline constexpr int kFindNext = 1077;
inline constexpr int kFindPrevious = 1078;
inline constexpr int kOutlineOpenRow = 1075; // the outline pop-up menu's jump
inline constexpr int kOutlineBack = 1076;    // the outline pop-up menu's way back
inline constexpr int kVendorAggregation = 1050;

// The project information changed, or a save asks for it: the estimate is
// recalculated and the level's captions redrawn.
inline constexpr int kRecalculateAndRedraw = 1079;

} // namespace sorvi::editor::command
