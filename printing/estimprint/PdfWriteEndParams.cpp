/*
 * Keeps the two PDF-notice choices in two forms. Load and Store convert them to and from an 8-byte
 * little-endian setting. Set and Current share one process-wide copy guarded by a mutex, so one
 * thread can record them and another can read them.
 */
#include "printing/estimprint/PdfWriteEndParams.h"

#include "common/io/LittleEndian.h"
#include "common/settings/Registry.h"

#include <cstdint>
#include <mutex>

namespace sorvi::estimprint {

namespace {

std::mutex& ParamsMutex()
{
    static std::mutex mutex;
    return mutex;
}

PdfWriteEndParams& Params()
{
    static PdfWriteEndParams params;
    return params;
}

} // namespace

PdfWriteEndParams LoadPdfWriteEndParams()
{
    std::uint8_t bytes[8] = {};
    PdfWriteEndParams params;
    // A failed read returns the defaults, with both boxes checked.
    if (!RegReadBinary(kPdfWriteEndSetting, bytes, sizeof bytes))
        return params;
    // Any nonzero int32 counts as checked.
    params.mailer = sorvi::io::LoadI32LE(bytes) != 0;
    params.reader = sorvi::io::LoadI32LE(bytes + 4) != 0;
    return params;
}

bool StorePdfWriteEndParams(const PdfWriteEndParams& params)
{
    std::uint8_t bytes[8] = {};
    sorvi::io::StoreI32LE(bytes, params.mailer ? 1 : 0);
    sorvi::io::StoreI32LE(bytes + 4, params.reader ? 1 : 0);
    return RegWriteBinary(kPdfWriteEndSetting, bytes, sizeof bytes);
}

void SetPdfWriteEndParams(const PdfWriteEndParams& params)
{
    const std::lock_guard lock(ParamsMutex());
    Params() = params;
}

PdfWriteEndParams CurrentPdfWriteEndParams()
{
    const std::lock_guard lock(ParamsMutex());
    return Params();
}

} // namespace sorvi::estimprint
