#include "money/AmountText.h"

#include "money/FixedText.h"
#include "settings/GlobalInform.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace {

constexpr std::size_t kSlotCount = 16;
constexpr std::size_t kSlotSize = 512;

// Copies text into the next slot of this thread's ring.
const char* IntoSlot(const std::string& text)
{
    thread_local std::array<std::array<char, kSlotSize>, kSlotCount> ring{};
    thread_local std::size_t next = 0;
    auto& slot = ring[next];
    next = (next + 1) % kSlotCount;
    const std::size_t n = std::min(text.size(), kSlotSize - 1);
    std::copy_n(text.data(), n, slot.data());
    slot[n] = '\0';
    return slot.data();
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
    return IntoSlot(sorvi::money::FixedToText(value, QuantityDecimals()));
}

const char* FormatQuantityPadded(std::int64_t value)
{
    return IntoSlot(Padded(value, QuantityDecimals()));
}

const char* FormatUnitPrice(std::int64_t value)
{
    return IntoSlot(sorvi::money::FixedToText(value, UnitPriceDecimals()));
}

const char* FormatUnitPricePadded(std::int64_t value)
{
    return IntoSlot(Padded(value, UnitPriceDecimals()));
}

const char* FormatFixed2(std::int64_t value)
{
    return IntoSlot(sorvi::money::FixedToText(value, 2));
}
