#pragma once

namespace sorvi::shellqt {

// With SORVIMAX_TEST_LOG set, writes "dialog shown <title>" (UTF-8) each
// time one of the program's dialogs or message boxes becomes the active
// window, that is once it takes keys: the journeys wait for that line
// instead of for a time. A line "dialog texts <texts>" follows, with the
// texts of the dialog's visible labels and buttons, " | " between them, so
// that a journey can tell what the dialog said. Without the variable nothing
// is installed.
void WitnessDialogsShown();

} // namespace sorvi::shellqt
