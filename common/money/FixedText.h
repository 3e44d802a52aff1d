#pragma once
// Decimal text of a fixed-point amount, formed from the integer value with
// explicit rounding (halves away from zero), never through a double and
// printf (whose halves go to even and whose output follows the locale).
#include <cstdint>
#include <string>

namespace sorvi::money {

// value / 10000 with the given decimals (0..4 round, more are padded with
// zeros; a negative count acts as 0), halves away from zero. A fraction made
// only of zeros is dropped together with its point (12.00 -> "12", 12.50
// stays). A value that rounds to zero has no sign. No thousands separators,
// no padding.
std::string FixedToText(std::int64_t value, int decimals);

} // namespace sorvi::money
