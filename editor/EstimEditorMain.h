#pragma once
// The editor routine of an estimate window: what the window's document
// thread runs from the window's opening to its close. It makes the document
// and the editing state, loads the file (or starts a new estimate), and runs
// the top level until the close request unwinds it, again for each restart
// (a jump to a row) without loading the file again.
//
// The routine holds the document mutex of the slot for its whole run and
// lends it to the screen, which lets it go exactly while the thread waits
// for input; the slot holds the document and the editing state while the
// routine runs.
#include "editor/EditingState.h"
#include "editor/EstimateWindow.h"
#include "screen/QzAppThread.h"

#include <filesystem>
#include <memory>

struct KojiInformation;

namespace sorvi::editor {

// Readies the header for a new top level and gives its first input screen:
// the remembered one when it is a screen id, else the execution budget
// screen (0) with the execution budget first and the standard estimate
// screen (2) otherwise. A has-tax-row flag other than 0 or 1 becomes 1.
int PrepareTopLevel(KojiInformation& header);

// Runs the top level of the state's document until the close request
// unwinds it, again for each restart.
void RunTopLevels(WinManager& screen, INPESTIM_STATICOFINSTANSE& state);

// The routine over slot for file (empty: a new estimate). makeScreen, when
// given, makes the input screens the levels show (tests give their own).
DocumentRoutine EstimEditorMain(std::shared_ptr<EstimateDocumentSlot> slot, std::filesystem::path file,
                                ScreenMaker makeScreen = {});

} // namespace sorvi::editor
