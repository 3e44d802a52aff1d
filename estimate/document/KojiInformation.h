#pragma once
// The project header of an estimate: the texts and dates of its cover, the
// default rates of new rows, the tax rate and the three totals with their
// tax. One TAB-separated line in the estimate file; the file explorer reads
// only this line of each file.
#include "common/date/PackedDate.h"
#include "estimate/document/KojiEstimTag.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class FD;
namespace sorvi::estimate::legacy {
struct LegacyHeader;
}

struct KojiInformation {
    // The first line of a current estimate file.
    static constexpr const char* kFileMark = "QzDat300";
    // Results of Read.
    static constexpr int kCurrentFile = 1;
    static constexpr int kLegacyFile = -1;
    static constexpr int kUnknownFile = 0;

    char estimateNo[11] = {};
    char projectName[41] = {};
    char site[41] = {};
    char customer[41] = {};
    char customer2[41] = {};
    sorvi::date::PackedDate periodStart;
    sorvi::date::PackedDate periodEnd;
    sorvi::date::PackedDate submissionDate;
    char paymentTerms[41] = {};
    char notes[3][81] = {};
    char personInCharge[21] = {};
    char honorific[7] = {};
    fixed costRate{};                  // default cost rate of new rows, percent
    fixed adjustRate{};                // default adjust rate of new rows, percent
    std::int32_t rowCount = 0;         // rows written by the last save
    std::int32_t priorityMode = 0;     // 1 budget first, 0 standard first
    std::int32_t taxRate = 0;          // whole percent
    std::int32_t lastInputScreen = -1; // 0..7, -1 for none
    fixed submittedTotal{};
    fixed submittedTax{};
    fixed standardTotal{};
    fixed standardTax{};
    fixed budgetTotal{};
    fixed budgetTax{};
    char validity[31] = {};
    char estimateClass[17] = {};
    std::int32_t hasTaxRow = 0; // the totals already include the tax
    // The editor's restart state, not in the file: the depth and, per depth,
    // the parent row, top record, cell index and cursor line.
    std::int32_t restartDepth = 0;
    std::int32_t restartParent[7] = {};
    std::int32_t restartTop[7] = {};
    std::int32_t restartCell[7] = {};
    std::int32_t restartLine[7] = {};

    // Empty texts and dates, zero totals, the defaults of the settings record.
    void Reset();
    // The header line: 28 fields, each followed by a TAB.
    std::string Write() const;
    // Into a buffer of `size` bytes: 1 when it fits, else 0 and an empty text.
    [[nodiscard]] int Write(char* buffer, std::size_t size) const;
    // Reads a header line; always 1.
    int Parse(std::string_view line);
    int Parse(const char* line) { return Parse(std::string_view(line != nullptr ? line : "")); }

    // Resets the header and reads it from a file: 1 for a current file (the
    // header line parsed), -1 for a legacy file whose header was read, 0 for
    // anything else or a file that cannot be opened. Without `file` the file
    // is opened and closed here. A file given by the caller stays open and
    // stands after the header line when the result is 1.
    [[nodiscard]] int Read(const std::filesystem::path& fileName, std::FILE* file = nullptr);

    // Reads the 696-byte header of a legacy estimate file ("Sorvi.Data",
    // format version at most 103) opened for reading and converts it with
    // FromLegacy: 1. Anything else (a short file, another mark, a newer
    // version): 0 with the header untouched.
    [[nodiscard]] int ReadLegacy(FD& file);
    // Reset, then the fields a legacy header holds; the others keep their
    // reset values.
    void FromLegacy(const sorvi::estimate::legacy::LegacyHeader& legacyHeader);

    void SetHasTaxRow(int flag) { hasTaxRow = flag; }
    fixed BudgetTotalWithoutTax() const { return hasTaxRow == 1 ? budgetTotal - budgetTax : budgetTotal; }
    fixed BudgetTotalWithTax() const { return hasTaxRow == 1 ? budgetTotal : budgetTotal + budgetTax; }
    fixed SubmittedTotalWithoutTax() const { return hasTaxRow == 1 ? submittedTotal - submittedTax : submittedTotal; }
    fixed SubmittedTotalWithTax() const { return hasTaxRow == 1 ? submittedTotal : submittedTotal + submittedTax; }
    fixed ProfitAmount() const { return submittedTotal - budgetTotal; }
};
