#pragma once
// The code fields of the vendor and Dorna work-type masters on the
// character-cell screen: the entry step over the calling thread's search
// list of the master (the code as wide as the longest code, the master's
// prompt, the pick list allowed), drawing an entry's text, and the input
// step of a code cell that keeps the code itself.
//
// Each step reads one master table from start to end: the one the thread's
// search list took when the step began. A reload meanwhile changes nothing
// for it.
class WinManager;

// The vendor code entry at (column, row): *id in, the chosen vendor out (-1:
// none); the pick list is titled "業者". Afterwards the vendor's text is
// written at the field. Returns the key that ended the input.
int BunruiInputCode(WinManager& screen, int column, int row, const int* exitKeys, int* id, int required);
// Writes the vendor's one-line text (BUNRUI::Format) at (column, row).
void BunruiDraw(WinManager& screen, int column, int row, int id);
// The input step of a vendor-code cell: the code (a 7-byte field) names the
// starting vendor; afterwards it holds the chosen vendor's code, or the
// empty code when none is chosen or the code was unknown. Returns the key
// that ended the input.
int BunruiCodeInput(char* code, WinManager& screen, int column, int row, const int* exitKeys, int required);

// The same three steps for the Dorna work types (the pick list titled
// "Dorna工種", the code a 9-byte field).
int DnKoshuInputCode(WinManager& screen, int column, int row, const int* exitKeys, int* id, int required);
void DnKoshuDraw(WinManager& screen, int column, int row, int id);
int DnKoshuCodeInput(char* code, WinManager& screen, int column, int row, const int* exitKeys, int required);
