#pragma once
// The program's help: the HTML help pages, shown in the desktop's browser.
#include "platform/Help.h"

// The help commands the program gives.
inline constexpr int HH_DISPLAY_TOC = sorvi::platform::kHelpDisplayToc; // data 0
inline constexpr int HH_HELP_CONTEXT = sorvi::platform::kHelpContext;   // data: the topic number
inline constexpr int HH_CLOSE_ALL = sorvi::platform::kHelpCloseAll;     // data -1

// Shows the help page of a command. When the help or its topic cannot be
// found (and the command is not HH_CLOSE_ALL), an information box
// "ヘルプトピックが見つかりません.(<data>)" captioned "SorviHelp" says so;
// when no browser can be started nothing is shown.
void ShowHelp(int command, long data);
