#pragma once
// Reader of the unit-price data files that the two price-survey bodies
// (経済調査会 and 建設物価調査会) publish on floppy disks. It recognises the
// file's data type from its first line and its name, reads the category
// names and (for 建設物価調査会) the unit names from text files in the
// program folder, parses the fixed-width or quoted-CSV price records, sorts
// them by code and adds them to a document as a three-level tree: a
// major-category row per major code, a middle row per middle code and one
// item row per record carrying the price in all three unit-price columns.
//
// Every file is outside input: lines are read with at most 299 bytes (the
// rest of a longer line is passed over), at most 30000 records are kept
// (more could never become rows), texts are cut to their fields without
// splitting a double-byte character.
#include "common/containers/Array.h"
#include "common/containers/IndexIterator.h"
#include "common/containers/MArray.h"
#include "common/money/Amount.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

class KojiEstim;

// One major category of the category file.
struct tagDaichu {
    char code[6];  // at most 5 bytes
    char name[50]; // at most 49 bytes
    char end;      // 0
};

// One price record.
struct tagRecord {
    char majorCode[6];
    char middleCode[5];
    char itemCode[5];
    char categoryName[51];
    char name[51];
    char grade[58];                 // grade or size (規格); becomes the second name
    sorvi::money::Amount unitPrice; // yen
    char unit[5];                   // at most 4 bytes
};

// One unit name of the unit file; unit number n is entry n - 1.
struct KeizaiUnit {
    char name[5]; // at most 4 bytes
};

class ReadKeizaiFD {
public:
    // Publishers.
    static constexpr int kKeizai = 0; // 経済調査会
    static constexpr int kBukka = 1;  // 建設物価調査会
    // Bytes of a line kept; the rest of a longer line is passed over.
    static constexpr int kLineBytes = 299;
    static constexpr int kBufferSize = 301;
    // Records kept at most: a document holds no more rows.
    static constexpr int kMaxRecords = 30000;
    // Entries of the category and unit files kept at most.
    static constexpr int kMaxCategories = 10000;
    static constexpr int kMaxUnits = 10000;

    KojiEstim* document;
    Array<char> line;           // the line last read, zero-terminated
    Array<char> field;          // the last fixed-width field, zero-terminated
    TIndexIterator order{1024}; // record indexes in code order
    MArray<tagRecord> records;
    MArray<tagDaichu> categories;
    MArray<KeizaiUnit> units;
    tagRecord current{};
    int publisher;        // kKeizai or kBukka
    int dataType = -1;    // -1 unknown, 0 to 3
    int fixedWidth = 1;   // 1 fixed-width lines, 0 quoted CSV
    int documentFull = 0; // 1 when the insertion stopped for want of rows
    int openFailed = 0;   // 1 when Read could not open the data file
    int readFailed = 0;   // 1 when a read of the data file failed: nothing was imported

    // A reader for the document and publisher (any value but kBukka reads
    // as kKeizai).
    ReadKeizaiFD(KojiEstim* document, int publisher);
    ~ReadKeizaiFD();
    ReadKeizaiFD(const ReadKeizaiFD&) = delete;
    ReadKeizaiFD& operator=(const ReadKeizaiFD&) = delete;

    // Reads the file into the document; the number of price records read (0
    // when the file cannot be opened: nothing said then, openFailed set).
    // The owner window owns the message boxes.
    [[nodiscard]] int Read(const std::filesystem::path& fileName, void* ownerWindow);
    // Read on a file opened by the caller (who closes it); the name decides
    // the data type with the first line. A read of the file that fails
    // imports nothing: 0, nothing said, readFailed set.
    [[nodiscard]] int ReadOpenFile(std::FILE* file, const std::filesystem::path& fileName, void* ownerWindow = nullptr);

    // Reads the first line: sets the data type and the fixed-width flag. 1
    // when a type was found. Only the base name of fileName counts.
    [[nodiscard]] int ReadDataType(std::FILE* file, const std::filesystem::path& fileName);
    // Fill the units and the categories from a file (none when it is
    // missing); their count.
    [[nodiscard]] int ReadUnits(const std::filesystem::path& path);
    [[nodiscard]] int ReadUnits(std::FILE* file);
    [[nodiscard]] int ReadCategories(const std::filesystem::path& path);
    [[nodiscard]] int ReadCategories(std::FILE* file);
    // Reads, parses and keeps the next price record: 1; 0 at the end of the
    // file, at a line that does not parse and when no more records are kept.
    [[nodiscard]] int ReadRecord(std::FILE* file);
    // Parse the line into the current record: 1, or 0 when it does not parse.
    int ParseType0();
    int ParseType1();
    int ParseType2();
    int ParseType3();
    // The current record's category name from the categories (empty when
    // no category has its major code). Returns 1 when one was found.
    int FindCategoryName();
    // The next comma-separated field at the cursor (see ReadCsvField).
    char* CsvField(const char*& cursor);
    // The next n bytes at the cursor into the field buffer (fewer at the end
    // of the text), zero-terminated; the cursor moves on by as many.
    char* FixedField(const char*& cursor, int n);
    // The text of a file that cannot be read: "ﾌｧｲﾙ <path> が読み込めません.".
    static std::string UnreadableFileText(const std::filesystem::path& path);
    // Order of two record indexes by major, middle and item code, each
    // compared byte by byte as unsigned values: -1, 0 or 1.
    int CompareKeizaiRecords(const int* a, const int* b) const;

private:
    bool ReadLine(std::FILE* file, bool* ended = nullptr);
    int LoadTables(void* ownerWindow);
    int ParseFixedWidth(int length, int gradeBytes, bool categoryField);
    int ParseQuoted(bool categoryField);
    void SplitCodes(std::string_view codes, int majorBytes, int middleBytes, int itemBytes);
    void InsertRecords();
};
