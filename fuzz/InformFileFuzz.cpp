// Any content of the settings file: no crash, and the record read from it is
// always within the ranges the program relies on.
#include "common/settings/Inform.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const INFORM r = INFORM::FromFileBytes(std::span<const unsigned char>(data, size));
    const bool inRange = r.fontSize >= 6 && r.fontSize <= 14 && r.screenRows >= 17 && r.screenRows <= 38 &&
                         r.taxRate >= 3 && r.taxRate <= 20 && r.costRate >= 50 && r.costRate <= 150 &&
                         r.adjustRate >= 50 && r.adjustRate <= 150 && r.roundingKind >= 0 && r.roundingKind <= 2 &&
                         r.amountUnit >= 0 && r.amountUnit <= 3 && r.adjustedPriceUnit >= 0 &&
                         r.adjustedPriceUnit <= 3 && r.quantityDecimals >= 0 && r.quantityDecimals <= 3 &&
                         r.unitPriceDecimals >= 0 && r.unitPriceDecimals <= 3 && r.labourColumns >= 5 &&
                         r.labourColumns <= 100 && r.spareFlag == 0;
    if (!inRange)
        __builtin_trap();
    const auto bytes = r.ToFileBytes();
    if (!(INFORM::FromFileBytes(bytes) == r))
        __builtin_trap();
    return 0;
}
