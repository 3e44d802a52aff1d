#pragma once
// Fixed-point amounts and their rounding.
//
// Every quantity, unit price, rate and money amount is an Amount: a signed
// 64-bit integer holding the value times 10000 (1.0 is 10000, 0.01 is 100).
// Every product of a quantity and a unit price is formed by MultiplyFixed, so the
// calculation, the input fields, the exchange files and the printed columns
// agree to the last yen.
//
// Rounding position n: the step is 10^(n+1) in the fixed-point integer, that
// is 10^(n-3) in real units. n = 3 rounds to whole units, 4 to tens, 5 to
// hundreds, 6 to thousands; 2 to one decimal, 1 to two decimals. n = 0 means
// no rounding.
#include "common/money/Amount.h"

// Rounds value by kind at position n. The magnitude is rounded and the sign
// kept: cut goes toward zero, up and half up go away from zero. A value
// smaller than one step comes back unchanged (neither to 0 nor to one step),
// and so does every value at n = 0 (or n outside 1..17).
sorvi::money::Amount RoundFixedMode(sorvi::money::Amount value, int kind, int n);

// RoundFixedMode with the rounding kind of the current settings record.
sorvi::money::Amount RoundFixed(sorvi::money::Amount value, int n);

// The amount of quantity x unit price, rounded to the amount unit of the
// settings record by its rounding kind. A quantity of exactly 1.0 takes the
// unit price as it is; any other product is formed in double precision,
// moved 1e-6 away from zero and scaled back with halves to even.
sorvi::money::Amount MultiplyFixed(sorvi::money::Amount quantity, sorvi::money::Amount unitPrice);

// x moved 1e-6 away from zero (0 stays 0); applied to a computed
// floating-point value before it is scaled into a fixed-point amount.
double AddRoundingEpsilon(double x);

// The decimal digit of the raw integer's magnitude at position n:
// (|raw| / 10^n) mod 10.
int DigitAt(sorvi::money::Amount value, int n);

// The number of trailing zero decimal digits of the raw integer; 0 for 0
// (1.5, raw 15000, has 3).
int CountTrailingZeros(sorvi::money::Amount value);

namespace sorvi::money {

// Rounding kinds of the settings record (roundingKind).
inline constexpr int kRoundHalfUp = 0; // any kind but 1 and 2 rounds like this
inline constexpr int kRoundCut = 1;
inline constexpr int kRoundUp = 2;

// A double scaled by 10000 and rounded to the nearest integer with halves to
// even, saturated at the ends of the 64-bit range (NaN gives 0).
Amount ScaleToFixed(double real);

} // namespace sorvi::money
