#pragma once
// The structure outline of one document window: the whole estimate as one
// list in tree order on the window's screen, from which the user jumps to a
// row, searches the first item names and restricts the estimate to one
// vendor. The editor commands run it on the window's document thread and
// jump to the row it returns; they read the vendor filter code and the
// close-request flag it leaves in the document.
#include "shell/screen/WinManager.h"

class KojiEstim;

class DispTreeManager : public wmWrap {
public:
    // An outline over document, drawn on screen.
    DispTreeManager(WinManager& screen, KojiEstim* document);
    virtual ~DispTreeManager();
    DispTreeManager(const DispTreeManager&) = delete;
    DispTreeManager& operator=(const DispTreeManager&) = delete;

    // Runs the outline showing the amounts of amountKind (0 execution
    // budget, 1 standard estimate, 2 submitted estimate) from startRow (-1:
    // the first search hit, else the top): the row to jump to, or -1.
    virtual int Run(int amountKind, int startRow);
    // Asks for a search text and lists its hits (over a view rebuilt in
    // tree order when rebuild is set): false when the user cancelled.
    virtual bool AskSearchText(bool rebuild);

    KojiEstim* document;
};
