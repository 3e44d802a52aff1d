/*
 * Default answers for master lists: NumericKey gives -1 and CodeText an empty code until a
 * subclass overrides them, and Rebuild does nothing. FindCodeChecked is FindCode with its warning
 * on. IsListExitKey also treats the Command key as an exit key when the screen's pending command
 * is CMD_CLOSE_REQUEST.
 */
#include "masters/MasterIndexIterator.h"

#include "screen/KeyCodes.h"
#include "screen/WinManager.h"

MasterIndexIterator::MasterIndexIterator(int capacity) : IndexIterator(capacity) {}

int MasterIndexIterator::NumericKey(int) { return -1; }

const char* MasterIndexIterator::CodeText(int) { return ""; }

void MasterIndexIterator::Rebuild() {}

int MasterIndexIterator::FindCodeChecked(WinManager* screen, const char* text, int* id)
{
    return FindCode(screen, text, id, 1);
}

int MasterIndexIterator::IsListExitKey(WinManager& screen, int key)
{
    if (key == ScreenKeyCode::F1 + 9 || key == CMD_CLOSE_REQUEST)
        return 1;
    return key == ScreenKeyCode::Command && screen.Command == CMD_CLOSE_REQUEST ? 1 : 0;
}
