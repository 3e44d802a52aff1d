#pragma once
// The designer's help and settings.
#include <cstddef>
#include <string_view>

// Shows the designer's help (sorvi::platform::kHelpDisplayToc,
// kHelpContext with a topic number, kHelpCloseAll) with the installed help
// viewer; a topic not found is said, except for close-all.
void ShowLayoutHelp(int command, long data);

// Reads a binary value of exactly that size under the designer's settings
// key (the program has called UseLayoutDesignerKey(true)); false when it is
// missing or of another size.
bool ReadLayoutRegistryBinary(std::string_view name, void* buffer, std::size_t size);
