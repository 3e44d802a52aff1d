#pragma once
// Whether a font family is installed, under any of its names. The font
// configuration names a family in its own language ("IPAゴシック" where that
// is Japanese, as in the programs), while the programs ask for the English
// name ("IPAGothic"); Qt knows a family's other names only once it has read
// its list of families, so that asking before then finds no such family.
#include <QString>

namespace sorvi::platform::qt {

bool FontFamilyInstalled(const QString& family);

} // namespace sorvi::platform::qt
