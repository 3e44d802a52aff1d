/*
 * Decodes and encodes the fixed header record of a layout file, with 32-bit little-endian integers
 * and five 31-byte title fields. Read accepts the current 179-byte record or the first version's
 * 172-byte one and falls back to Init's defaults otherwise; Write always emits the current record.
 */
#include "layout/model/LayoutHeader.h"

#include "common/io/LittleEndian.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstring>

using sorvi::io::LoadI32LE;

namespace {

constexpr char kHeaderMagic[4] = {'H', 'd', 'r', '\0'};

bool IsHeaderMagic(const std::uint8_t* p)
{
    return std::memcmp(p, kHeaderMagic, sizeof kHeaderMagic) == 0; // "Hdr" and its NUL
}

} // namespace

void LayoutHeader::Init()
{
    *this = LayoutHeader{};
    // The struct was just zeroed, so the fifth title stays empty.
    SetTitle(SummaryTitle, "総  括  書"_sj);
    SetTitle(SummaryDetailTitle, "総括明細書"_sj);
    SetTitle(BreakdownTitle, "内  訳  書"_sj);
    SetTitle(UnitPriceTitle, "代  価  表"_sj);
}

bool LayoutHeader::Read(LayoutStream& in)
{
    const std::size_t start = in.Position();
    std::uint8_t b[Size];
    // A short stream is read as far as it goes; the size checks below decide whether that was
    // enough.
    const std::size_t available = std::min(in.Remaining(), Size);
    in.ReadExact(b, available);
    // Eight bytes cover the magic and the version; with fewer, neither can be judged.
    if (available < 8 || !IsHeaderMagic(b)) {
        Init();
        return false;
    }
    const std::int32_t fileVersion = LoadI32LE(b + 4);
    // Only exactly 1 selects the short record; every other version, 0 and negatives too, is read
    // as the current 179-byte one.
    if (fileVersion == 1) {
        // magic, version, paper type, the old field that became the reserved
        // one, five titles from offset 16 and one byte of padding.
        in.Seek(start + Version1Size);
        // ReadExact may have consumed up to 179 bytes, so the seek just above sets the stream back
        // to the end of the 172-byte record.
        if (available < Version1Size) {
            Init();
            return false;
        }
        *this = LayoutHeader{};
        std::memcpy(magic, b, 4);
        version = 1;
        paperType = LoadI32LE(b + 8);
        reserved = LoadI32LE(b + 12);
        std::memcpy(titles, b + 16, sizeof titles);
        return true;
    }
    if (available < Size) {
        Init();
        return false;
    }
    std::memcpy(magic, b, 4);
    version = fileVersion;
    paperType = LoadI32LE(b + 8);
    leftMargin = LoadI32LE(b + 12);
    topMargin = LoadI32LE(b + 16);
    reserved = LoadI32LE(b + 20);
    std::memcpy(titles, b + 24, sizeof titles);
    return true;
}

void LayoutHeader::Write(std::string& out)
{
    // Setting magic and version in the struct first keeps it equal to the bytes appended: 4 + 5×4
    // + 5×31 = 179.
    std::memcpy(magic, kHeaderMagic, sizeof kHeaderMagic);
    version = CurrentVersion;
    out.append(magic, sizeof magic);
    sorvi::io::AppendI32LE(out, version);
    sorvi::io::AppendI32LE(out, paperType);
    sorvi::io::AppendI32LE(out, leftMargin);
    sorvi::io::AppendI32LE(out, topMargin);
    sorvi::io::AppendI32LE(out, reserved);
    out.append(&titles[0][0], sizeof titles);
}

std::string_view LayoutHeader::TitleText(int index) const
{
    const char* t = titles[index];
    return std::string_view(t, strnlen(t, TitleSize));
}

void LayoutHeader::SetTitle(int index, std::string_view text)
{
    text = text.substr(0, static_cast<std::size_t>(std::find(text.begin(), text.end(), '\0') - text.begin()));
    const std::string_view cut = sorvi::sjis::SafeCut(text, TitleSize - 1);
    // Zeroing the whole field drops bytes kept after an old NUL and leaves at least the last byte
    // NUL.
    std::memset(titles[index], 0, TitleSize);
    if (!cut.empty())
        std::memcpy(titles[index], cut.data(), cut.size());
}
