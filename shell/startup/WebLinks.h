#pragma once
// The web links of the version dialog: the product's home page, the update
// check and the maker's site. They need the address of the suite's web
// server, which the update service provides; without one they tell the user
// so.
namespace sorvi::startup {

void OpenHomePage();
void CheckForUpdate();
void OpenMakerSite();

} // namespace sorvi::startup
