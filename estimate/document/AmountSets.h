#pragma once
// The three parallel amount sets of a row (execution budget, standard
// estimate, submitted estimate) as member pointers, so that the calculation
// runs one loop over them, and the saturating arithmetic it sums with.
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstimTag.h"

#include <array>

namespace sorvi::estimate {

struct AmountSet {
    fixed KojiEstimRowFields::*quantity;
    fixed KojiEstimRowFields::*unitPrice;
    fixed KojiEstimRowFields::*amount;
};

// In the order budget, standard, submitted.
inline constexpr std::array<AmountSet, 3> kAmountSets = {{
    {&KojiEstimRowFields::budgetQuantity, &KojiEstimRowFields::budgetUnitPrice, &KojiEstimRowFields::budgetAmount},
    {&KojiEstimRowFields::standardQuantity, &KojiEstimRowFields::standardUnitPrice,
     &KojiEstimRowFields::standardAmount},
    {&KojiEstimRowFields::submittedQuantity, &KojiEstimRowFields::submittedUnitPrice,
     &KojiEstimRowFields::submittedAmount},
}};

// a + b, held at the ends of the 64-bit range instead of wrapping.
inline fixed AddAmounts(fixed a, fixed b) { return Saturate(static_cast<Wide>(a) + b); }

// a x b / divisor with a 128-bit product, truncating toward zero, saturated.
inline fixed MulDiv(fixed a, fixed b, fixed divisor) { return Saturate(static_cast<Wide>(a) * b / divisor); }

} // namespace sorvi::estimate
