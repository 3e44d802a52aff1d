// The menu bar, the tool bars and the pop-up menus of the main window by
// number. The editor asks the program for a pop-up menu by this number; the
// program's action table lays the bars out.
#pragma once

#include <cstdint>

namespace sorvi::commands {

enum class Bar : std::uint8_t {
    MainMenu1, // items are its eight sub-menus
    ToolBar1,
    ToolBar2,
    EditPopupMenu,
    PasteDataPopupMenu,
    LineTypePopupMenu,
    DispTreePopup,
    MainFramePopupMenu,
    Count
};

} // namespace sorvi::commands
