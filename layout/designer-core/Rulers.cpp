/*
 * Computes ruler ticks and labels from a table of periods for each zoom divisor. Each pixel's tick
 * is the longest one whose period divides it, and every label period places a centimetre label on
 * both rulers.
 */
#include "layout/designer-core/Rulers.h"

namespace {

// Periods in pixels of the 5-, 10- and 15-pixel ticks and of the labels at
// each zoom divisor; 0 where a tick does not occur.
struct RulerPeriods {
    int tick5;
    int tick10;
    int tick15;
    int label;
};

RulerPeriods PeriodsOf(std::int32_t divisor)
{
    switch (divisor) {
    case 3: return {0, 10, 50, 100};
    case 4: return {0, 5, 25, 50};
    case 5: return {10, 20, 100, 100};
    // Divisor 2 and any other value take this row.
    default: return {5, 25, 50, 100};
    }
}

bool Divides(int period, int position)
{
    // A zero period marks an absent tick, and testing it first avoids a modulo by zero.
    return period > 0 && position % period == 0;
}

} // namespace

int RulerTick(std::int32_t divisor, int position)
{
    const RulerPeriods p = PeriodsOf(divisor);
    if (Divides(p.tick15, position))
        return 15;
    if (Divides(p.tick10, position))
        return 10;
    if (Divides(p.tick5, position))
        return 5;
    return 0;
}

int RulerLabelPeriod(std::int32_t divisor)
{
    return PeriodsOf(divisor).label;
}

RulerData BuildRulers(std::int32_t divisor)
{
    RulerData rulers;
    rulers.divisor = divisor;
    const int labelPeriod = RulerLabelPeriod(divisor);
    for (int position = 0; position < kRulerLength; ++position) {
        rulers.ticks[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(RulerTick(divisor, position));
        if (position % labelPeriod != 0)
            continue;
        // At divisor 2, position 500 gives 500 × 2 / 100 = 10, a two-digit label.
        const std::string label = std::to_string(position * divisor / 100);
        rulers.horizontal.push_back({{position + 3, 5}, label});
        if (label.size() == 1) {
            rulers.vertical.push_back({{10, position + 2}, label});
        } else {
            // The first digit goes 20 pixels above the rest (position - 18 against position + 2).
            rulers.vertical.push_back({{10, position - 18}, label.substr(0, 1)});
            rulers.vertical.push_back({{10, position + 2}, label.substr(1)});
        }
    }
    return rulers;
}
