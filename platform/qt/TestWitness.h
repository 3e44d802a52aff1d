#pragma once

namespace sorvi::shellqt {

// With SORVIMAX_TEST_LOG set, writes (UTF-8) "dialog shown <title>" each
// time one of the program's dialogs or message boxes becomes the active
// window, and "popup shown <title>" each time a menu pops up (from the menu
// bar, a key or the mouse) as the popup that takes the keys; a menu's title
// is its caption without the mnemonic's "&", or its object name when it has
// no caption, and "popup closed <title>" when such a menu leaves the
// display. That is once the window takes keys: the journeys wait for
// these lines instead of for a time. A line "dialog texts <texts>" follows
// each dialog's, with the texts of the dialog's visible labels and buttons,
// " | " between them, so that a journey can tell what the dialog said.
// Without the variable nothing is installed.
void WitnessDialogsShown();

} // namespace sorvi::shellqt
