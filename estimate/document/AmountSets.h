#pragma once
// The three parallel amount sets of a row (execution budget, standard
// estimate, submitted estimate) as member pointers, so that the calculation
// runs one loop over them.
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

} // namespace sorvi::estimate
