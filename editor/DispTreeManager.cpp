// The outline's list is not part of the editor yet: it answers as one left
// at once with Esc, and the search as a cancelled search dialog.
#include "editor/DispTreeManager.h"

DispTreeManager::DispTreeManager(WinManager& screen, KojiEstim* document_) : wmWrap(screen), document(document_)
{
}

DispTreeManager::~DispTreeManager() = default;

int DispTreeManager::Run(int amountKind, int startRow)
{
    (void)amountKind, (void)startRow;
    return -1;
}

bool DispTreeManager::AskSearchText(bool rebuild)
{
    (void)rebuild;
    return false;
}
