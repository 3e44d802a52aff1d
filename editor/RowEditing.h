#pragma once
// The steps that the row edits of a level and the range selection share.
#include "common/containers/IndexIterator.h"

class KojiEstim;
class WinManager;

namespace sorvi::editor {

// Puts the selected rows on the clipboard for a cut; when the clipboard
// refuses them, warns that nothing was removed and gives false, and the
// rows must stay.
bool CutSelectionToClipboard(WinManager& screen, KojiEstim& document, const TIndexIterator& selection);
// Empties every selected row and frees it.
void ClearSelectedRows(KojiEstim& document, const TIndexIterator& selection);
// The first name a row of the kind gets when its name is empty; null for
// the kinds that keep an empty name.
const char* DefaultRowName(int kind);

} // namespace sorvi::editor
