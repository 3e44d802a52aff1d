#include "settings/Inform.h"

#include "io/AtomicFile.h"
#include "platform/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace {

// The fields in file order; the record is read and written field by field so
// that the file stays little-endian whatever the layout of the struct.
constexpr std::int32_t INFORM::*kFields[] = {
    &INFORM::version,        &INFORM::fontSize,          &INFORM::screenRows,       &INFORM::taxRate,
    &INFORM::priorityMode,   &INFORM::costRate,          &INFORM::adjustRate,       &INFORM::roundingKind,
    &INFORM::amountUnit,     &INFORM::adjustedPriceUnit, &INFORM::quantityDecimals, &INFORM::unitPriceDecimals,
    &INFORM::spareFlag,      &INFORM::noSubItems,        &INFORM::linkDorna,        &INFORM::labourColumns,
};
static_assert(std::size(kFields) * 4 == INFORM::kFileSize);

void Clamp(std::int32_t& field, std::int32_t low, std::int32_t high, std::int32_t replacement)
{
    if (field < low || field > high)
        field = replacement;
}

} // namespace

void INFORM::Validate()
{
    Clamp(roundingKind, 0, 2, 0);
    Clamp(amountUnit, 0, 3, 0);
    Clamp(adjustedPriceUnit, 0, 3, 3);
    Clamp(labourColumns, 5, 100, 5);
    Clamp(quantityDecimals, 0, 3, 2);
    Clamp(unitPriceDecimals, 0, 3, 0);
    Clamp(taxRate, 3, 20, 5);
    Clamp(costRate, 50, 150, 80);
    Clamp(adjustRate, 50, 150, 100);
    Clamp(fontSize, 6, 14, 8);
    Clamp(screenRows, 17, 38, 23);
}

INFORM INFORM::FromFileBytes(std::span<const unsigned char> content)
{
    Bytes bytes = Fresh().ToFileBytes();
    std::copy_n(content.begin(), std::min(content.size(), bytes.size()), bytes.begin());
    INFORM record = Fresh();
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const unsigned char* p = &bytes[i * 4];
        const std::uint32_t word = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                   std::uint32_t(p[3]) << 24;
        record.*kFields[i] = static_cast<std::int32_t>(word);
    }
    record.Validate();
    record.spareFlag = 0;
    return record;
}

INFORM::Bytes INFORM::ToFileBytes() const
{
    Bytes bytes{};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const auto word = static_cast<std::uint32_t>(this->*kFields[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    return bytes;
}

std::filesystem::path INFORM::DefaultPath()
{
    return sorvi::platform::DataFolder() / kFileName;
}

INFORM::INFORM() : INFORM(DefaultPath()) {}

INFORM::INFORM(const std::filesystem::path& file) : INFORM(FreshTag{})
{
    // Only the first 64 bytes are read; a shorter file leaves the rest fresh.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            (void)sorvi::io::WriteFileAtomically(file, {});
        *this = FromFileBytes({});
        return;
    }
    Bytes bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    *this = FromFileBytes(std::span(bytes.data(), got));
}

bool INFORM::Save()
{
    return Save(DefaultPath());
}

bool INFORM::Save(const std::filesystem::path& file)
{
    Validate();
    version = kVersion;
    const Bytes bytes = ToFileBytes();
    sorvi::io::AtomicFile out(file);
    if (!out.Open() || !out.Write(bytes.data(), bytes.size()))
        return false;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        bool ok = std::fseek(f, static_cast<long>(kFileSize), SEEK_SET) == 0;
        char chunk[65536];
        while (ok) {
            const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
            if (got > 0 && !out.Write(chunk, got))
                ok = false;
            if (got < sizeof chunk) {
                ok = ok && !std::ferror(f);
                break;
            }
        }
        std::fclose(f);
        if (!ok)
            return false;
    }
    return out.Commit();
}
