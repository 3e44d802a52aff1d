#pragma once
// Layouts, print jobs and the screen name the fonts of the Windows
// installations they come from. One table turns those logical names into
// the IPA fonts installed here; other names go to the font system as they
// are. Files keep the logical names.
#include <span>
#include <string>
#include <string_view>

namespace sorvi::canvas {

struct FontSubstitute {
    const char* logicalName; // CP932, as stored in layouts
    const char* family;      // the installed font family (ASCII)
};

// The table: 「ＭＳ 明朝」 IPAMincho, 「ＭＳ ゴシック」 IPAGothic, 「ＭＳ Ｐ明朝」
// IPAPMincho, 「ＭＳ Ｐゴシック」 IPAPGothic.
std::span<const FontSubstitute> FontSubstitutes();

// The font family for a face name (CP932): the table's family, else the
// name itself in UTF-8 as it is shown.
std::string FontFamilyFor(std::string_view cp932Face);

} // namespace sorvi::canvas
