/*
 * Stores the five output conditions as one binary setting of twenty bytes, each a little-endian
 * 32-bit integer; Load and Save must list the fields in the same order.
 */
#include "printing/engine/PrintOutCondition.h"

#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"

#include <cstring>
#include <string>

namespace {

// The five values in their stored order, little-endian.
constexpr std::size_t kFields = 5;

} // namespace

void PrintOutCondition::SetDefaults()
{
    *this = PrintOutCondition{};
}

void PrintOutCondition::Load()
{
    std::uint8_t bytes[kFields * 4] = {};
    // When the read fails, every field takes its default and no partly read bytes are used.
    if (!RegReadBinary(sorvi::printing::kPrintOutConditionValue, bytes, sizeof bytes)) {
        SetDefaults();
        return;
    }
    std::int32_t* fields[kFields] = {&OutputTarget, &TopMargin, &LeftMargin, &PaperSize, &Orientation};
    for (std::size_t i = 0; i < kFields; ++i)
        *fields[i] = sorvi::io::LoadI32LE(bytes + i * 4);
}

bool PrintOutCondition::Save() const
{
    std::string bytes;
    for (const std::int32_t v : {OutputTarget, TopMargin, LeftMargin, PaperSize, Orientation})
        sorvi::io::AppendI32LE(bytes, v);
    return RegWriteBinary(sorvi::printing::kPrintOutConditionValue, bytes.data(), bytes.size());
}
