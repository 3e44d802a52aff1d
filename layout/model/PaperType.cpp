/*
 * Looks up a paper type's row by a linear search over three known papers; any other value finds
 * nothing.
 */
#include "layout/model/PaperType.h"

#include "common/text/SjisLiteral.h"

namespace {

constexpr PaperTypeInfo kPapers[] = {
    {B5Landscape, "B5横"_sj, 2570, 1820, 13, 2},
    {A4Portrait, "A4縦"_sj, 2100, 2970, 9, 1},
    {A4Landscape, "A4横"_sj, 2970, 2100, 9, 2},
};

} // namespace

const PaperTypeInfo* FindPaperType(std::int32_t paperType)
{
    for (const auto& p : kPapers)
        if (p.type == paperType)
            return &p;
    return nullptr;
}
