/*
 * Builds the version dialog's three texts and the splash text from the version block, using the
 * design captions when the block has no lines.
 */
#include "shell/startup/VersionTexts.h"

namespace sorvi::startup {

VersionDialogTexts MakeVersionDialogTexts(const TExeFileVersion& block, std::string_view buildDate)
{
    if (block.Lines().empty())
        return {"Sorvimax version 3.50", "Version", "StaticTextCompany"};
    return {block.GetValue("ProductName"),
            "Version." + block.GetValue("ProductVersion") + "   (" + std::string(buildDate) + ")",
            block.GetValue("LegalCopyright")};
}

std::string SplashText(const TExeFileVersion& block)
{
    return block.GetValue("LegalCopyright");
}

std::string_view BuildDate()
{
    // __DATE__ is fixed when this file is compiled, so it dates this file's last build, not other
    // parts.
    return __DATE__;
}

} // namespace sorvi::startup
