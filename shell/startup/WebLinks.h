#pragma once
// The web links of the help menu and the version dialog: the update check,
// the product's home page, its support page and the maker's site. They run
// through the update host the main window installs (see
// shell/startup/Update.h); without one they tell the user that there is no
// update service to reach.
#include "shell/startup/Update.h"

#include <memory>

namespace sorvi::startup {

// Installs the host of the commands (null uninstalls it).
void InstallUpdateHost(std::shared_ptr<update::UpdateHost> host);

void OpenHomePage();
void OpenSupportPage();
void CheckForUpdate();
void OpenMakerSite();

} // namespace sorvi::startup
