#include "money/AmountText.h"

#include "containers/StringRing.h"
#include "money/FixedText.h"
#include "settings/GlobalInform.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// Copies text into the next slot of ring (cut to the slot's size).
const char* IntoSlot(STRING_RIGNGBUFF& ring, const std::string& text)
{
    char* slot = ring.Next();
    if (slot == nullptr)
        return ""; // no memory for the ring
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(ring.SlotSize) - 1);
    std::copy_n(text.data(), n, slot);
    slot[n] = '\0';
    return slot;
}

const char* IntoScratchSlot(const std::string& text)
{
    return IntoSlot(sorvi::containers::TempScratchRing(), text);
}

std::string Padded(std::int64_t value, int decimals)
{
    std::string text = sorvi::money::FixedToText(value, decimals);
    if (decimals > 0 && text.find('.') == std::string::npos)
        text.append(static_cast<std::size_t>(decimals) + 1, ' ');
    return text;
}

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

} // namespace

const char* FormatQuantity(std::int64_t value)
{
    return IntoScratchSlot(sorvi::money::FixedToText(value, QuantityDecimals()));
}

const char* FormatQuantityPadded(std::int64_t value)
{
    return IntoScratchSlot(Padded(value, QuantityDecimals()));
}

const char* FormatUnitPrice(std::int64_t value)
{
    return IntoScratchSlot(sorvi::money::FixedToText(value, UnitPriceDecimals()));
}

const char* FormatUnitPricePadded(std::int64_t value)
{
    return IntoScratchSlot(Padded(value, UnitPriceDecimals()));
}

const char* FormatFixed2(std::int64_t value)
{
    return IntoSlot(sorvi::containers::TempCopyRing(), sorvi::money::FixedToText(value, 2));
}
