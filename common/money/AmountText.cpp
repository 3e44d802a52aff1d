#include "common/money/AmountText.h"

#include "common/settings/GlobalInform.h"
#include "common/text/NumberText.h"
#include "common/text/TempString.h"

#include <algorithm>
#include <cstring>

namespace {

// The record is validated on load and save; an unvalidated value is kept
// within what a fixed-point amount can show.
int QuantityDecimals()
{
    return std::clamp(sorvi::settings::CurrentInform().quantityDecimals, 0, 4);
}

int UnitPriceDecimals()
{
    return std::clamp(sorvi::settings::CurrentInform().unitPriceDecimals, 0, 4);
}

// text (a scratch slot) with decimals + 1 spaces appended when decimals are
// shown and text has no point, so whole numbers line up with the others.
// The longest text of a 64-bit amount and the spaces fit a slot easily.
char* Padded(char* text, int decimals)
{
    if (decimals > 0 && std::strchr(text, '.') == nullptr) {
        const std::size_t len = std::strlen(text);
        std::memset(text + len, ' ', static_cast<std::size_t>(decimals) + 1);
        text[len + static_cast<std::size_t>(decimals) + 1] = '\0';
    }
    return text;
}

} // namespace

const char* FormatQuantity(sorvi::money::Amount value)
{
    return FormatFixed(value, 1, QuantityDecimals());
}

const char* FormatQuantityPadded(sorvi::money::Amount value)
{
    const int decimals = QuantityDecimals();
    return Padded(FormatFixed(value, 1, decimals), decimals);
}

const char* FormatUnitPrice(sorvi::money::Amount value)
{
    return FormatFixed(value, 1, UnitPriceDecimals());
}

const char* FormatUnitPricePadded(sorvi::money::Amount value)
{
    const int decimals = UnitPriceDecimals();
    return Padded(FormatFixed(value, 1, decimals), decimals);
}

const char* FormatFixed2(sorvi::money::Amount value)
{
    return TempStr(FormatFixed(value, 1, 2));
}
