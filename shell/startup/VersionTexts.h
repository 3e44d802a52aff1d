#pragma once
// The texts of the version dialog and the splash window, taken from the
// program's version block.
#include "common/system/ExeFileVersion.h"

#include <string>
#include <string_view>

namespace sorvi::startup {

struct VersionDialogTexts {
    std::string appName; // the product's name; links to its home page
    std::string version; // "Version." + version + build date; runs the update check
    std::string company; // the copyright; links to the maker's home page

    bool operator==(const VersionDialogTexts&) const = default;
};

// "Version." + "ProductVersion", three blanks and the build date in
// parentheses; "ProductName" and "LegalCopyright" for the other two. A
// program without a version block keeps the dialog's design captions
// "Sorvimax version 3.50", "Version" and "StaticTextCompany".
VersionDialogTexts MakeVersionDialogTexts(const TExeFileVersion& block, std::string_view buildDate);

// The splash window's text: the block's "LegalCopyright".
std::string SplashText(const TExeFileVersion& block);

// The date the program was built, month day year: "May 30 2007".
std::string_view BuildDate();

} // namespace sorvi::startup
