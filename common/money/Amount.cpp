/*
 * Streams an amount as its raw integer, so 1.5 prints 15000.
 */
#include "common/money/Amount.h"

#include <ostream>

namespace sorvi::money {

std::ostream& operator<<(std::ostream& out, Amount value)
{
    return out << value.Raw();
}

} // namespace sorvi::money
