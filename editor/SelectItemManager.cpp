// The picker's browsing is not part of the editor yet: a run stores nothing,
// as a picker closed at once with Esc does.
#include "editor/SelectItemManager.h"

SelectItemManager::SelectItemManager(WinManager& screen) : wmWrap(screen)
{
}

SelectItemManager::~SelectItemManager() = default;

bool SelectItemManager::Run()
{
    return false;
}

void SelectItemManager::Reset()
{
}
