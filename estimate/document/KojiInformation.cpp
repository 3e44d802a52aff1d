/*
 * Reads and writes the project header of an estimate as one TAB-separated line. Write emits the
 * fields in a fixed order and Parse reads them back in that same order, so the two must change
 * together. Read resets the header, then looks for the current file mark on the first line and
 * parses the next line. When the mark is absent, it reopens the file by name through FD and tries
 * the legacy header, resetting again if that also fails.
 */
#include "estimate/document/KojiInformation.h"

#include "estimate/files/FileFields.h"
#include "common/io/FD.h"
#include "common/io/InputFile.h"
#include "common/settings/GlobalInform.h"

#include <cstring>

using sorvi::estimate::AppendFixed;
using sorvi::estimate::AppendInt;

namespace {

// Longest line read from the head of a file, as the file format allows.
constexpr int kHeadLineBytes = 2000;

// One line of at most kHeadLineBytes - 1 bytes, cut at CR or LF; false at the
// end of the file.
bool ReadHeadLine(std::FILE* file, std::string& line)
{
    char buffer[kHeadLineBytes];
    // fgets stops after a newline or after sizeof buffer - 1 bytes; the rest of a longer line
    // stays in the stream and comes back as the next line.
    if (std::fgets(buffer, sizeof buffer, file) == nullptr)
        return false;
    line.assign(sorvi::estimate::CutAtLineEnd(std::string_view(buffer, strnlen(buffer, sizeof buffer))));
    return true;
}

std::int32_t DateWord(sorvi::date::PackedDate date)
{
    return static_cast<std::int32_t>(date.Word());
}

} // namespace

void KojiInformation::Reset()
{
    *this = KojiInformation();
    const INFORM settings = sorvi::settings::CurrentInform();
    costRate = fixed::FromUnits(settings.costRate);
    adjustRate = fixed::FromUnits(settings.adjustRate);
    priorityMode = settings.priorityMode;
    taxRate = settings.taxRate;
    lastInputScreen = -1;
}

std::string KojiInformation::Write() const
{
    std::string out;
    out.reserve(512);
    // Every field, the last included, is followed by a TAB, so the line always ends in a TAB.
    auto text = [&](const char* field, std::size_t width) {
        sorvi::estimate::AppendTextField(out, field, width);
        out.push_back('\t');
    };
    auto integer = [&](long long v) {
        AppendInt(out, v);
        out.push_back('\t');
    };
    auto number = [&](fixed v) {
        AppendFixed(out, v);
        out.push_back('\t');
    };
    // The file's field order differs from the struct's order (honorific follows customer2, notes
    // precede personInCharge); Parse must keep this same order.
    text(estimateNo, sizeof estimateNo);
    text(projectName, sizeof projectName);
    text(site, sizeof site);
    text(customer, sizeof customer);
    text(customer2, sizeof customer2);
    text(honorific, sizeof honorific);
    // Dates are written as the integer of their packed word, and Parse rebuilds them with
    // FromWord.
    integer(DateWord(periodStart));
    integer(DateWord(periodEnd));
    integer(DateWord(submissionDate));
    text(paymentTerms, sizeof paymentTerms);
    for (const auto& line : notes)
        text(line, sizeof line);
    text(personInCharge, sizeof personInCharge);
    integer(rowCount);
    number(costRate);
    number(adjustRate);
    integer(priorityMode);
    integer(taxRate);
    integer(lastInputScreen);
    number(submittedTotal);
    number(submittedTax);
    number(standardTotal);
    number(standardTax);
    number(budgetTotal);
    number(budgetTax);
    text(validity, sizeof validity);
    text(estimateClass, sizeof estimateClass);
    return out;
}

int KojiInformation::Write(char* buffer, std::size_t size) const
{
    // Builds the whole line first, so the buffer gets either the full line or, per
    // CopyLineToBuffer, nothing.
    return sorvi::estimate::CopyLineToBuffer(Write(), buffer, size);
}

int KojiInformation::Parse(std::string_view line)
{
    sorvi::estimate::TabFieldReader fields(sorvi::estimate::CutAtLineEnd(line));
    // A whole number read as a fixed-point value keeps its whole part.
    auto whole = [&fields]() {
        // Integer division drops the fraction toward zero: 12.7 gives 12, -12.7 gives -12.
        const std::int64_t v = fields.NextFixed().Raw() / fixed::kScale;
        // Clamps to the int32 range, so an oversized value becomes INT32_MAX or INT32_MIN instead
        // of wrapping.
        return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    };
    auto date = [&fields]() { return sorvi::date::PackedDate::FromWord(static_cast<std::uint32_t>(fields.NextInt())); };
    fields.NextText(estimateNo, sizeof estimateNo);
    fields.NextText(projectName, sizeof projectName);
    fields.NextText(site, sizeof site);
    fields.NextText(customer, sizeof customer);
    fields.NextText(customer2, sizeof customer2);
    fields.NextText(honorific, sizeof honorific);
    periodStart = date();
    periodEnd = date();
    submissionDate = date();
    fields.NextText(paymentTerms, sizeof paymentTerms);
    for (auto& note : notes)
        fields.NextText(note, sizeof note);
    fields.NextText(personInCharge, sizeof personInCharge);
    rowCount = whole();
    costRate = fields.NextFixed();
    adjustRate = fields.NextFixed();
    priorityMode = fields.NextInt();
    // Any value other than 0 or 1 falls back to 0, standard first.
    if (priorityMode != 0 && priorityMode != 1)
        priorityMode = 0;
    taxRate = whole();
    lastInputScreen = fields.NextInt();
    submittedTotal = fields.NextFixed();
    submittedTax = fields.NextFixed();
    standardTotal = fields.NextFixed();
    standardTax = fields.NextFixed();
    budgetTotal = fields.NextFixed();
    budgetTax = fields.NextFixed();
    fields.NextText(validity, sizeof validity);
    fields.NextText(estimateClass, sizeof estimateClass);
    return 1;
}

int KojiInformation::Read(const std::filesystem::path& fileName, std::FILE* file)
{
    // Resetting first means every failing path below leaves the settings defaults.
    Reset();
    // Holds a file only when this method opens it; a caller's file is never put here.
    sorvi::io::InputFile own;
    if (file == nullptr) {
        own = sorvi::io::OpenInputFile(fileName);
        if (own == nullptr)
            return kUnknownFile;
        file = own.get();
    }
    std::string line;
    if (ReadHeadLine(file, line) && line == kFileMark) {
        std::string header;
        // A missing second line leaves header empty, and Parse then gets an empty line.
        ReadHeadLine(file, header);
        Parse(header);
        return kCurrentFile;
    }
    // Closes a file opened here before the name is reopened through FD; a caller's file is left
    // open.
    own.reset();

    FD legacy(fileName);
    int result = kUnknownFile;
    // On any failure the header ends in its reset state and the result stays kUnknownFile.
    if (legacy.OpenRead() && ReadLegacy(legacy) == 1)
        result = kLegacyFile;
    else
        Reset();
    if (legacy.IsOpen())
        legacy.Close();
    return result;
}
