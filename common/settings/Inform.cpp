#include "common/settings/Inform.h"

#include "common/io/AtomicFile.h"
#include "common/io/FD.h"
#include "common/io/LittleEndian.h"
#include "platform/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <vector>

namespace {

// The fields in file order; the record is read and written field by field so
// that the file stays little-endian whatever the layout of the struct.
constexpr std::int32_t INFORM::*kFields[] = {
    &INFORM::version,      &INFORM::fontSize,          &INFORM::screenRows,       &INFORM::taxRate,
    &INFORM::priorityMode, &INFORM::costRate,          &INFORM::adjustRate,       &INFORM::roundingKind,
    &INFORM::amountUnit,   &INFORM::adjustedPriceUnit, &INFORM::quantityDecimals, &INFORM::unitPriceDecimals,
    &INFORM::spareFlag,    &INFORM::noSubItems,        &INFORM::linkDorna,        &INFORM::labourColumns,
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
        record.*kFields[i] = sorvi::io::LoadI32LE(&bytes[i * 4]);
    }
    record.Validate();
    record.spareFlag = 0;
    return record;
}

INFORM::Bytes INFORM::ToFileBytes() const
{
    Bytes bytes{};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        sorvi::io::StoreU32LE(&bytes[i * 4], static_cast<std::uint32_t>(this->*kFields[i]));
    }
    return bytes;
}

std::filesystem::path INFORM::DefaultPath()
{
    return sorvi::platform::DataFolder() / kFileName;
}

bool INFORM::NeverWrittenWhole(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(kFileSize);
}

INFORM::INFORM() : INFORM(DefaultPath())
{
}

INFORM::INFORM(const std::filesystem::path& file) : INFORM(Load(file, nullptr))
{
}

INFORM INFORM::Load(const std::filesystem::path& file, int* error)
{
    int failure = 0;
    INFORM record = Fresh();
    FD fd(file);
    if (!fd.Exists()) {
        // A new data folder has no settings yet: nothing to wait for and
        // nothing to log. The file is created empty, as a sign the program
        // has run.
        (void)sorvi::io::WriteFileAtomically(file, {});
        record = FromFileBytes({});
    } else if (!fd.OpenRead()) {
        // A file that exists but could not be opened (locked, forbidden) is
        // left alone: creating it would truncate the user's settings.
        failure = errno != 0 ? errno : EIO;
        if (!fd.Exists()) {
            failure = 0;
            (void)sorvi::io::WriteFileAtomically(file, {});
        }
        record = FromFileBytes({});
    } else {
        Bytes bytes{};
        const std::size_t got = fd.Read(bytes.data(), bytes.size()); // fewer at the end of a short file
        struct stat st {};
        if (got == 0 && ::fstat(fd.Handle(), &st) == 0 && st.st_size > 0)
            failure = EIO; // the file has bytes, but they could not be read
        fd.Close();
        record = FromFileBytes(std::span(bytes.data(), got));
    }
    if (error != nullptr)
        *error = failure;
    return record;
}

bool INFORM::Save()
{
    return Save(DefaultPath());
}

namespace {

// Appends the bytes of file beyond the record to out; true when there are
// none or all were copied.
bool CopyTail(const std::filesystem::path& file, sorvi::io::AtomicFile& out)
{
    FD in(file);
    if (!in.Exists())
        return true;
    if (!in.OpenRead())
        return false; // the tail cannot be kept, so nothing is written
    struct stat st {};
    if (::fstat(in.Handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_size <= static_cast<off_t>(INFORM::kFileSize))
        return true;
    in.Seek(static_cast<off_t>(INFORM::kFileSize));
    std::uint64_t remaining = static_cast<std::uint64_t>(st.st_size) - INFORM::kFileSize;
    std::vector<char> chunk(64 * 1024);
    while (remaining > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, chunk.size()));
        if (in.Read(chunk.data(), want) != want || !out.Write(chunk.data(), want))
            return false;
        remaining -= want;
    }
    return true;
}

} // namespace

bool INFORM::Save(const std::filesystem::path& file)
{
    Validate();
    version = kVersion;
    const Bytes bytes = ToFileBytes();
    sorvi::io::AtomicFile out(file);
    if (!out.Open() || !out.Write(bytes.data(), bytes.size()) || !CopyTail(file, out))
        return false;
    return out.Commit();
}
