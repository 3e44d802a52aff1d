/*
 * Maps a CP932 face name to the family handed to the font system: an exact byte match in the fixed
 * table gives its IPA family, and any other name passes through converted to displayed UTF-8.
 */
#include "common/canvas/FontSubstitution.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

using namespace sorvi::sjis_literal;

namespace sorvi::canvas {

namespace {

constexpr FontSubstitute kSubstitutes[] = {
    {"ＭＳ 明朝"_sj, "IPAMincho"},
    {"ＭＳ ゴシック"_sj, "IPAGothic"},
    {"ＭＳ Ｐ明朝"_sj, "IPAPMincho"},
    {"ＭＳ Ｐゴシック"_sj, "IPAPGothic"},
};

} // namespace

std::span<const FontSubstitute> FontSubstitutes()
{
    return kSubstitutes;
}

std::string FontFamilyFor(std::string_view cp932Face)
{
    // The match compares the whole byte string, so a name that differs only in width or spacing
    // finds no entry and is converted instead.
    for (const FontSubstitute& s : kSubstitutes)
        if (cp932Face == s.logicalName)
            return s.family;
    return sjis::ToDisplayUtf8(cp932Face);
}

} // namespace sorvi::canvas
