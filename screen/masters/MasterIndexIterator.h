#pragma once
// The search list of a master (vendors, Dorna work types, units) as the
// character-cell screen offers it: the ids of the master's entries in
// display order, and the operations through which a code field and its pick
// list read the entries. Derived lists say how an entry's key, code and
// text look and how a typed code is found.
//
// A list is read and changed only by the document thread that uses it. The
// masters themselves are replaced by the user-interface thread on a reload;
// each derived list keeps the master table it was filled from, so a reload
// never changes what an open pick list or a running lookup reads.
#include "common/containers/IndexIterator.h"

class WinManager;

class MasterIndexIterator : public IndexIterator {
public:
    // The characters a code may hold besides digits and a leading '-'.
    static constexpr const char* kCodeCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-";
    static constexpr int kBoxWidth = 27;

    explicit MasterIndexIterator(int capacity);
    virtual ~MasterIndexIterator() = default;
    MasterIndexIterator(const MasterIndexIterator&) = delete;
    MasterIndexIterator& operator=(const MasterIndexIterator&) = delete;

    // The entry's key as a number. Base: -1.
    virtual int NumericKey(int id);
    // The entry's code as text. Base: the empty text.
    virtual const char* CodeText(int id);
    // The entry's one-line text for the screen and the pick list.
    virtual const char* DisplayText(int id) = 0;
    // 1 when the id names an entry in use.
    virtual int IsValid(int id) = 0;
    // Looks the typed text up among the listed ids, in list order: on a
    // match stores the id in *id and returns 1; otherwise leaves *id, shows
    // the list's warning when warn is non-zero and returns 0.
    virtual int FindCode(WinManager* screen, const char* text, int* id, int warn) = 0;
    // Refreshes the id list from the master. Base: nothing.
    virtual void Rebuild();

    // The code-entry step of one field at (column, row), width columns wide:
    // shows the prompt and the current entry *id (-1: none), lets the user
    // type a code (the list's key characters, or a number when it has none)
    // and ends on one of the exit keys (a list ending with -1), on F10, on
    // the close command, or through the pick list (End, or "*" and Enter)
    // when allowList is set. A typed code is looked up and must exist; an
    // empty code clears *id unless required is set, which warns
    // "省略できません." and keeps editing. Returns the key that ended the
    // input; 13 after a choice from the list, 27 when the list was left
    // without one. FieldChanged tells whether the input changed the code.
    int InputCode(WinManager& screen, int column, int row, int width, const int* exitKeys, int* id, const char* prompt,
                  const char* title, int required, int allowList);
    // Shows the pick list of the listed entries under the title, with a
    // search field width columns wide, and a function-key set of no keys
    // while it is open; 1 with the chosen id in *id, or 0 with *id
    // unchanged.
    int PickFromList(WinManager& screen, const char* title, int width, int* id);
    // FindCode with the warning.
    int FindCodeChecked(WinManager* screen, const char* text, int* id);
    // 1 for F10 (138), the close command key (2039) and a command whose id
    // is the close command; else 0.
    static int IsListExitKey(WinManager& screen, int key);

    int ListOpen = 0;             // 1 while this list's pick list is on the screen
    int BoxWidth = kBoxWidth;     // columns of the pick list
    const char* KeySet = nullptr; // characters of a code; null: numeric keys
};
