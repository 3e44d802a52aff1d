#pragma once
// The designer's own version block: product name "QzLayout", the version
// and copyright of the build. Its version dialog reads it.
#include "common/system/ExeFileVersion.h"

#include <span>
#include <string>

std::span<const sorvi::version::VersionEntry> LayoutVersionBlock();

// The version dialog's first line: the product name, "   Ver." and the
// product version ("QzLayout   Ver.3.0.0"); empty without a block.
std::string LayoutVersionLine(const TExeFileVersion& version);
