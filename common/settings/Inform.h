#pragma once
// The system settings record: screen geometry of the document windows, the
// decimals and rounding of quantities, prices and amounts, the defaults of a
// new project and two behaviour flags. Stored as exactly 64 bytes (sixteen
// little-endian int32 values, no header) in "_qzsys01.dat" in the data folder.
//
// The process-wide instance lives in settings/GlobalInform.h; this header is
// the record itself, its validation and its file form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

struct INFORM {
    // Fresh-record values; everything else starts at 0.
    static constexpr std::int32_t kVersion = 3000;
    static constexpr std::int32_t kFreshScreenRows = 30;
    static constexpr std::size_t kFileSize = 64;
    static constexpr const char* kFileName = "_qzsys01.dat";

    std::int32_t version = kVersion;            // written as 3000, not checked on reading
    std::int32_t fontSize = 0;                  // 6..14, else 8
    std::int32_t screenRows = kFreshScreenRows; // 17..38, else 23
    std::int32_t taxRate = 0;                   // whole percent, 3..20, else 5
    std::int32_t priorityMode = 0;              // 0 standard estimate first, 1 execution budget first
    std::int32_t costRate = 0;                  // whole percent, 50..150, else 80
    std::int32_t adjustRate = 0;                // whole percent, 50..150, else 100
    std::int32_t roundingKind = 0;              // 0 half up, 1 cut, 2 up; else 0
    std::int32_t amountUnit = 0;                // 0..3: 1, 10, 100, 1000 yen; else 0
    std::int32_t adjustedPriceUnit = 0;         // coded like amountUnit; else 3
    std::int32_t quantityDecimals = 0;          // 0..3, else 2
    std::int32_t unitPriceDecimals = 0;         // 0..3, else 0
    std::int32_t spareFlag = 0;                 // always 0 after a load
    std::int32_t noSubItems = 0;                // 1: a picked item-master entry comes without its sub-items
    std::int32_t linkDorna = 0;                 // 1: vendor and work-type masters come from the Dorna folder
    std::int32_t labourColumns = 0;             // 5..100, else 5

    using Bytes = std::array<unsigned char, kFileSize>;

    // A fresh record (3000, 30 rows, zeros), not validated and not loaded.
    struct FreshTag {};
    explicit constexpr INFORM(FreshTag) {}

    // Loads "_qzsys01.dat" from the data folder (see Load).
    INFORM();
    // Loads the given file: the fresh values, overlaid by up to the first 64
    // bytes of the file, validated, spareFlag cleared. A missing file (a new
    // data folder) is created empty and gives the validated fresh values,
    // without a retry or a line in the log.
    explicit INFORM(const std::filesystem::path& file);
    // The same; error (when given) is set to 0, or to the errno of an
    // existing file that could not be read (held by another program,
    // forbidden, no regular file, a failed read): the record then holds the
    // validated fresh values instead of the user's settings.
    static INFORM Load(const std::filesystem::path& file, int* error);

    static INFORM Fresh() { return INFORM(FreshTag{}); }

    // Puts every field outside its range back to its replacement value.
    void Validate();

    // The fresh values overlaid by up to 64 bytes of file content (a shorter
    // content leaves the rest fresh), validated, spareFlag cleared.
    static INFORM FromFileBytes(std::span<const unsigned char> content);
    // The 64 bytes of the file, little-endian.
    Bytes ToFileBytes() const;

    // Validates, sets version 3000 and writes the record over the first 64
    // bytes of the file in the data folder (or the given file), keeping any
    // bytes beyond them. The file is replaced atomically. True when written.
    bool Save();
    bool Save(const std::filesystem::path& file);

    // The settings file in the data folder.
    static std::filesystem::path DefaultPath();

    // True when file is missing or a regular file shorter than the record:
    // the program never wrote it whole (a first start makes it empty and a
    // save that failed, on a full disk say, leaves it so). Such a file
    // counts as missing: the record holds no setting of the user yet.
    static bool NeverWrittenWhole(const std::filesystem::path& file);

    friend bool operator==(const INFORM&, const INFORM&) = default;
};

static_assert(sizeof(INFORM) == INFORM::kFileSize, "INFORM must stay the 64-byte record of the file");
