/*
 * Reads a price-survey file of one of four record layouts into records, orders them by their codes
 * and adds them to the document as a three-level tree of rows. Read opens the file and
 * ReadOpenFile drives the rest. ReadDataType takes the first line and the file name to choose the
 * layout, and LoadTables loads the category and unit tables from the program folder. Each later
 * line is then parsed into current and appended to records, and InsertRecords walks them through
 * order. The line, field and current buffers are shared by every step and overwritten on each
 * read, so a parse copies out what it keeps before the next call.
 */
#include "estimate/import/ReadKeizaiFD.h"

#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/InputFile.h"
#include "common/messages/MessageBox.h"
#include "platform/Services.h"
#include "common/settings/ProgramFolders.h"
#include "common/text/CaseFold.h"
#include "common/text/LineBuilder.h"
#include "common/text/NumberParse.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "common/text/TextScan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr const char* kCaption = "Sorvi 単価FDの読み込み"_sj;
constexpr const char* kUnreadableType = "読み込めないデータタイプです."_sj;
constexpr const char* kCategoryFileKeizai = "DAICHU.K3";
constexpr const char* kCategoryFileBukka = "物価調査会大項目.txt"_sj;
constexpr const char* kUnitFileBukka = "物価調査会単位.txt"_sj;

// A first line longer than this (its line end counted) marks type 1 among
// the fixed-width files of type 0 (128 bytes) and type 1 (152 bytes).
constexpr std::size_t kLongFirstLine = 135;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <std::size_t N>
void CopyText(char (&field)[N], std::string_view text)
{
    sorvi::estimate::CopyField(field, N, text);
}

template <std::size_t Limit, std::size_t Room>
void CopyText(sorvi::estimate::RowText<Limit, Room>& field, std::string_view text)
{
    field.Set(text);
}

// The unit text of a record: cut to 4 bytes, a double-byte character the cut
// would split becoming a blank.
template <std::size_t N>
void CopyUnit(char (&unit)[N], char* text)
{
    CutSjis(text, 4);
    CopyText(unit, text);
}

std::size_t TextLength(const char* text, std::size_t limit)
{
    return strnlen(text, limit);
}

// The price of a record: the number at the start of text (an exponent read
// as strtod would) times 10^shift yen, taken exactly from its digits and
// rounded to the ten-thousandth with halves to even; a price beyond the
// amount's range is held at its end.
sorvi::money::Amount Price(std::string_view text, int shift)
{
    using sorvi::text::Exponent;
    using sorvi::text::Halves;
    return sorvi::text::ParseLeadingAmount(text, shift, Halves::ToEven, Exponent::Read);
}

// The base name of a path in upper case (single-byte letters only; the
// bytes of other characters are left as they are).
std::string UpperBaseName(const std::filesystem::path& fileName)
{
    return sorvi::text::UpperSjis(fileName.filename().native());
}

} // namespace

// Any body other than kBukka is taken as kKeizai, so publisher is always one of the two.
ReadKeizaiFD::ReadKeizaiFD(KojiEstim* doc, int body)
    : document(doc), line(kBufferSize), field(kBufferSize), publisher(body == kBukka ? kBukka : kKeizai)
{
}

ReadKeizaiFD::~ReadKeizaiFD() = default;

// Reads one line into the shared buffer. An overlong line is still consumed up to its '\n', but
// only its first kLineBytes bytes are kept. It returns false only when no byte at all could be
// read, so an empty line in the middle of the file still counts as a line.
bool ReadKeizaiFD::ReadLine(std::FILE* file, bool* ended)
{
    int n = 0;
    bool any = false;
    bool sawEnd = false;
    for (int c; (c = std::getc(file)) != EOF;) {
        any = true;
        if (c == '\n') {
            sawEnd = true;
            break;
        }
        if (n < kLineBytes)
            line.Data[n++] = static_cast<char>(c);
    }
    line.Data[n] = '\0';
    if (!any)
        return false;
    // Comparing lengths around CutAtLineEnd lets a line end stripped there also set ended, as a
    // '\n' does.
    const std::size_t before = std::strlen(line.Data);
    CutAtLineEnd(line.Data);
    if (ended != nullptr)
        *ended = sawEnd || std::strlen(line.Data) != before;
    return true;
}

char* ReadKeizaiFD::CsvField(const char*& cursor)
{
    return ReadCsvField(cursor);
}

// Takes up to n bytes (n held to 0..kLineBytes) but stops at the line's NUL, so a short line gives
// a short field and never reads past its end. For example, with cursor at "12345AB" and n = 5 the
// field is "12345" and cursor moves to "AB". The result lives in the shared field buffer until the
// next call.
char* ReadKeizaiFD::FixedField(const char*& cursor, int n)
{
    const std::size_t take = TextLength(cursor, static_cast<std::size_t>(std::clamp(n, 0, kLineBytes)));
    std::memcpy(field.Data, cursor, take);
    field.Data[take] = '\0';
    cursor += take;
    return field.Data;
}

// The first line only decides the layout: a quoted line means CSV fields, any other means fixed
// width, and this line is not read as a record. For kBukka the type is always 3. For kKeizai the
// first two code characters choose type 0 or 2, then the first line's length and the file name may
// override that. The result is 1 when a type is known.
int ReadKeizaiFD::ReadDataType(std::FILE* file, const std::filesystem::path& fileName)
{
    dataType = -1;
    bool ended = false;
    if (!ReadLine(file, &ended))
        return 0;
    std::string code;
    if (line.Data[0] == '"') {
        const char* cursor = line.Data;
        code = CsvField(cursor);
        fixedWidth = 0;
    } else {
        code.assign(line.Data, TextLength(line.Data, 2));
        fixedWidth = 1;
    }
    if (publisher == kBukka) {
        dataType = 3;
        return 1;
    }
    const std::string_view first = std::string_view(code).substr(0, 2);
    static constexpr std::string_view kType0[] = {"11", "13", "21", "23", "22", "31", "32",
                                                  "71", "72", "81", "82", "91", "92"};
    static constexpr std::string_view kType2[] = {"S1", "S2", "S3", "SE"};
    if (std::find(std::begin(kType0), std::end(kType0), first) != std::end(kType0))
        dataType = 0;
    else if (std::find(std::begin(kType2), std::end(kType2), first) != std::end(kType2))
        dataType = 2;
    // The line end counts as one byte here. A 152-byte type 1 line gives 153, which is over 135,
    // so the type becomes 1, while a 128-byte line gives 129 and stays type 0.
    const std::size_t lengthWithEnd = std::strlen(line.Data) + (ended ? 1 : 0);
    if (dataType == 0 && fixedWidth == 1 && lengthWithEnd > kLongFirstLine)
        dataType = 1;
    // The name decides last; only the file's own name, not its folders.
    const std::string name = UpperBaseName(fileName);
    if (name.find("SEKOTAN") != std::string::npos)
        dataType = 2;
    else if (name.find("COST2") != std::string::npos)
        dataType = 1;
    else if (name.find("COST") != std::string::npos)
        dataType = 0;
    return dataType != -1 ? 1 : 0;
}

int ReadKeizaiFD::ReadUnits(const std::filesystem::path& path)
{
    units.Reset();
    const auto file = path.empty() ? nullptr : sorvi::io::OpenInputFile(path);
    if (file == nullptr)
        return 0;
    return ReadUnits(file.get());
}

// Each line is one unit, kept in file order. The line's 1-based position is the unit number that
// ParseType3 looks up. Reading stops at kMaxUnits or when Append fails.
int ReadKeizaiFD::ReadUnits(std::FILE* file)
{
    units.Reset();
    while (units.Count < kMaxUnits && ReadLine(file)) {
        KeizaiUnit unit{};
        CopyUnit(unit.name, line.Data);
        if (units.Append(unit) < 0)
            break;
    }
    return units.Count;
}

int ReadKeizaiFD::ReadCategories(const std::filesystem::path& path)
{
    categories.Reset();
    const auto file = path.empty() ? nullptr : sorvi::io::OpenInputFile(path);
    if (file == nullptr)
        return 0;
    return ReadCategories(file.get());
}

int ReadKeizaiFD::ReadCategories(std::FILE* file)
{
    categories.Reset();
    // Fixed-width category lines carry a 5-byte code for kKeizai and 4 bytes for kBukka. The name
    // is taken from the next 40 bytes at most.
    const std::size_t codeBytes = publisher == kKeizai ? 5 : 4;
    while (categories.Count < kMaxCategories && ReadLine(file)) {
        tagDaichu entry{};
        if (line.Data[0] == '"') {
            const char* cursor = line.Data;
            CopyText(entry.code, CsvField(cursor));
            CopyText(entry.name, CsvField(cursor));
        } else {
            const std::string_view text(line.Data);
            CopyText(entry.code, text.substr(0, codeBytes));
            // The min keeps substr's start within the text, since a start past the end would throw
            // std::out_of_range on a line shorter than the code.
            CopyText(entry.name, text.substr(std::min(codeBytes, text.size()), 40));
        }
        if (categories.Append(entry) < 0)
            break;
    }
    return categories.Count;
}

// Linear search comparing the record's major code over the full code field. The first matching
// entry wins, and no match leaves the category name empty and returns 0.
int ReadKeizaiFD::FindCategoryName()
{
    for (int i = 0; i < categories.Count; ++i) {
        const tagDaichu* entry = categories.Item(i);
        if (std::strncmp(entry->code, current.majorCode, sizeof entry->code) == 0) {
            CopyText(current.categoryName, std::string_view(entry->name, TextLength(entry->name, sizeof entry->name)));
            return 1;
        }
    }
    current.categoryName[0] = '\0';
    return 0;
}

// Cuts one code string into three parts of fixed widths. With 5, 4, 3 the string "123456789ABC"
// gives "12345", "6789" and "ABC". A part that starts past the end is empty, and one cut short
// keeps what is left, so "1234567" gives "12345", "67" and "".
void ReadKeizaiFD::SplitCodes(std::string_view codes, int majorBytes, int middleBytes, int itemBytes)
{
    auto part = [&codes](std::size_t from, int bytes) {
        return from < codes.size() ? codes.substr(from, static_cast<std::size_t>(bytes)) : std::string_view();
    };
    const auto middleAt = static_cast<std::size_t>(majorBytes);
    const auto itemAt = middleAt + static_cast<std::size_t>(middleBytes);
    CopyText(current.majorCode, part(0, majorBytes));
    CopyText(current.middleCode, part(middleAt, middleBytes));
    CopyText(current.itemCode, part(itemAt, itemBytes));
}

// The line must be exactly length bytes once its line end is gone, or it is rejected. The fields
// run major 5, middle 4, item 3, an optional 48-byte category, name 48, grade, price 10, two
// skipped bytes and unit 8, and any bytes after the unit are not read. With shift -1 the price
// digits "0001234" give 123.4 yen.
int ReadKeizaiFD::ParseFixedWidth(int length, int gradeBytes, bool categoryField)
{
    if (std::strlen(line.Data) != static_cast<std::size_t>(length))
        return 0;
    const char* cursor = line.Data;
    CopyText(current.majorCode, FixedField(cursor, 5));
    CopyText(current.middleCode, FixedField(cursor, 4));
    CopyText(current.itemCode, FixedField(cursor, 3));
    if (categoryField)
        CopyText(current.categoryName, FixedField(cursor, 48));
    CopyText(current.name, FixedField(cursor, 48));
    CopyText(current.grade, FixedField(cursor, gradeBytes));
    current.unitPrice = Price(FixedField(cursor, 10), -1);
    FixedField(cursor, 2);
    CopyUnit(current.unit, FixedField(cursor, 8));
    return 1;
}

// The code field is cut to 15 bytes and split 5/4/3. After the grade, the price is read from the
// first digit found, so a line with no digit left is rejected. The next field read starts at that
// digit, the one after it is skipped, and the third is the unit.
int ReadKeizaiFD::ParseQuoted(bool categoryField)
{
    if (line.Data[0] != '"')
        return 0;
    const char* cursor = line.Data;
    const char* codes = CsvField(cursor);
    SplitCodes(std::string_view(codes, TextLength(codes, 15)), 5, 4, 3);
    if (categoryField)
        CopyText(current.categoryName, CsvField(cursor));
    CopyText(current.name, CsvField(cursor));
    CopyText(current.grade, CsvField(cursor));
    while (*cursor != '\0' && !IsDigit(*cursor))
        ++cursor;
    if (*cursor == '\0')
        return 0;
    current.unitPrice = Price(cursor, 0);
    CsvField(cursor);
    CsvField(cursor);
    CopyUnit(current.unit, CsvField(cursor));
    return 1;
}

// Types 0, 1 and 2 share these two parsers and differ only in line length, grade width and whether
// a category name is on the line. Type 0 is 128 bytes with a 24-byte grade, type 1 is 152 bytes
// with a 48-byte grade, and type 2 is 256 bytes with a 48-byte grade plus the category.
int ReadKeizaiFD::ParseType0()
{
    return fixedWidth ? ParseFixedWidth(128, 24, false) : ParseQuoted(false);
}

int ReadKeizaiFD::ParseType1()
{
    return fixedWidth ? ParseFixedWidth(152, 48, false) : ParseQuoted(false);
}

int ReadKeizaiFD::ParseType2()
{
    return fixedWidth ? ParseFixedWidth(256, 48, true) : ParseQuoted(true);
}

// In a type 3 record the unit comes as a number into the units table rather than as text. The
// codes are 4/2/4, and the price has shift -2, so "12345" is read as 123.45 yen.
int ReadKeizaiFD::ParseType3()
{
    int unitNumber = 0;
    if (fixedWidth) {
        if (std::strlen(line.Data) != 100)
            return 0;
        const char* cursor = line.Data;
        CopyText(current.majorCode, FixedField(cursor, 4));
        CopyText(current.middleCode, FixedField(cursor, 2));
        CopyText(current.itemCode, FixedField(cursor, 4));
        CopyText(current.name, FixedField(cursor, 30));
        CopyText(current.grade, FixedField(cursor, 30));
        FixedField(cursor, 3);
        unitNumber = sorvi::text::ParseLeadingInt(FixedField(cursor, 2));
        FixedField(cursor, 6);
        current.unitPrice = Price(FixedField(cursor, 11), -2);
    } else {
        if (line.Data[0] != '"')
            return 0;
        const char* cursor = line.Data;
        const char* codes = CsvField(cursor);
        SplitCodes(std::string_view(codes, TextLength(codes, 15)), 4, 2, 4);
        CopyText(current.name, CsvField(cursor));
        CopyText(current.grade, CsvField(cursor));
        CsvField(cursor);
        unitNumber = sorvi::text::ParseLeadingInt(CsvField(cursor));
        CsvField(cursor);
        // Fewer than 4 bytes left cannot hold a price after the 3 bytes skipped below, so the line
        // is rejected.
        if (std::strlen(cursor) < 4)
            return 0;
        cursor += 3;
        while (*cursor != '\0' && !IsDigit(*cursor))
            ++cursor;
        current.unitPrice = Price(cursor, -2);
    }
    // Unit numbers are 1-based, so number 3 reads units.Item(2). Zero, a number beyond the table,
    // or no unit file at all leaves the unit empty.
    if (unitNumber >= 1 && unitNumber <= units.Count) {
        const KeizaiUnit* unit = units.Item(unitNumber - 1);
        CopyText(current.unit, std::string_view(unit->name, TextLength(unit->name, sizeof unit->name)));
    }
    return 1;
}

// Returns 0 at the end of the file, on a line that does not parse and when the table is full. The
// caller's loop therefore stops at the first such line, and the lines after it are not read.
int ReadKeizaiFD::ReadRecord(std::FILE* file)
{
    if (records.Count >= kMaxRecords)
        return 0;
    if (!ReadLine(file))
        return 0;
    // Resetting current leaves empty any field a layout does not fill, such as the unit of a type
    // 3 record with an unknown unit number.
    current = tagRecord{};
    int parsed = 0;
    switch (dataType) {
    case 0: parsed = ParseType0(); break;
    case 1: parsed = ParseType1(); break;
    case 2: parsed = ParseType2(); break;
    case 3: parsed = ParseType3(); break;
    default: break;
    }
    if (parsed == 0)
        return 0;
    // Type 2 lines carry their own category name, while every other type looks it up by major
    // code.
    if (dataType != 2)
        FindCategoryName();
    TrimTrailingSpaces(current.categoryName);
    TrimTrailingSpaces(current.name);
    TrimTrailingSpaces(current.grade);
    TrimTrailingSpaces(current.unit);
    return records.Append(current) >= 0 ? 1 : 0;
}

// Orders by major, then middle, then item code, each compared over its whole field. The strncmp
// result is folded to -1, 0 or 1.
int ReadKeizaiFD::CompareKeizaiRecords(const int* a, const int* b) const
{
    const tagRecord* x = records.Item(*a);
    const tagRecord* y = records.Item(*b);
    int result = std::strncmp(x->majorCode, y->majorCode, sizeof x->majorCode);
    if (result == 0)
        result = std::strncmp(x->middleCode, y->middleCode, sizeof x->middleCode);
    if (result == 0)
        result = std::strncmp(x->itemCode, y->itemCode, sizeof x->itemCode);
    return (result > 0) - (result < 0);
}

std::string ReadKeizaiFD::UnreadableFileText(const std::filesystem::path& path)
{
    // A folder that Shift-JIS cannot show leaves the file's own name.
    const std::string shown =
        sorvi::sjis::PathToSjis(path).value_or(sorvi::sjis::PathToSjis(path.filename()).value_or(std::string()));
    return std::string("ﾌｧｲﾙ "_sj) + shown + " が読み込めません."_sj;
}

// Type 2 needs no tables. Type 3 loads the unit file and its own category file, and types 0 and 1
// load kCategoryFileKeizai. A missing or empty category file shows an error and returns 0, so no
// record is read.
int ReadKeizaiFD::LoadTables(void* ownerWindow)
{
    (void)ownerWindow; // message boxes are owned by the active window
    if (dataType == 2)
        return 1;
    const char* categoryFile = kCategoryFileKeizai;
    if (dataType == 3) {
        // No unit file is no failure: the records then keep empty units.
        (void)ReadUnits(ProgramFolderFile(kUnitFileBukka));
        categoryFile = kCategoryFileBukka;
    }
    const std::filesystem::path path = ProgramFolderFile(categoryFile);
    if (ReadCategories(path) > 0)
        return 1;
    sorvi::platform::MessageBoxRequest request;
    request.icon = sorvi::platform::MessageIcon::Error;
    request.buttons = sorvi::platform::MessageButtons::Ok;
    request.text = UnreadableFileText(path);
    sorvi::platform::CurrentMessageBoxes()->Show(request);
    return 0;
}

// A new major code makes a top row (level 0, parent -1) named after the record's category. A new
// middle code under it makes a level 1 row named after that record, and each record then gets a
// level 2 row. Sequences start again at 0 under each new parent. When NewRowId fails, documentFull
// is set and the rows already made stay.
void ReadKeizaiFD::InsertRecords()
{
    KojiEstim& doc = *document;
    // New top-level rows go after those the document already has.
    int majorSequence = 0;
    for (int id = 0; id < doc.RowCount(); ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        if (row->inUse && row->parentId == -1)
            majorSequence = std::max(majorSequence, row->sequence + 1);
    }
    // A cleared, live item row at the given place; -1 when no row is left.
    auto newRow = [&doc](int parent, int level, int sequence) {
        const int id = doc.NewRowId();
        if (id < 0)
            return -1;
        KojiEstim_Tag* row = doc.Row(id);
        row->Clear();
        row->inUse = 1;
        row->changed = 1;
        row->parentId = parent;
        row->level = level;
        row->sequence = sequence;
        row->kind = RowItem;
        doc.NoteRowEdit();
        return id;
    };

    // A new major row always opens a new middle row, also for codes that
    // are empty or equal to those of the previous group.
    std::optional<std::string> previousMajor;
    std::optional<std::string> previousMiddle;
    int majorRow = -1;
    int middleRow = -1;
    int middleSequence = 0;
    int itemSequence = 0;
    // Sorted codes A/01/001, A/01/002, A/02/001 and B/01/001 give top row A holding middle row 01
    // (items 0 and 1) and middle row 02 (item 0), then top row B with middle row 01 and its item
    // 0.
    for (int pos = 0; pos < order.Used; ++pos) {
        const tagRecord& record = *records.Item(order.Items[pos]);
        if (!previousMajor || *previousMajor != record.majorCode) {
            majorRow = newRow(-1, 0, majorSequence++);
            if (majorRow < 0) {
                documentFull = 1;
                return;
            }
            KojiEstim_Tag* row = doc.Row(majorRow);
            CopyText(row->name, record.categoryName);
            CopyText(row->itemCode, record.majorCode);
            previousMajor = record.majorCode;
            previousMiddle.reset();
            middleRow = -1;
            middleSequence = 0;
            itemSequence = 0;
        }
        if (!previousMiddle || *previousMiddle != record.middleCode) {
            middleRow = newRow(majorRow, 1, middleSequence++);
            if (middleRow < 0) {
                documentFull = 1;
                return;
            }
            KojiEstim_Tag* row = doc.Row(middleRow);
            CopyText(row->name, record.name);
            CopyText(row->itemCode, record.middleCode);
            previousMiddle = record.middleCode;
            itemSequence = 0;
        }
        const int itemRow = newRow(middleRow, 2, itemSequence++);
        if (itemRow < 0) {
            documentFull = 1;
            return;
        }
        KojiEstim_Tag* row = doc.Row(itemRow);
        CopyText(row->name, record.name);
        CopyText(row->name2, record.grade);
        CopyText(row->itemCode, record.itemCode);
        CopyText(row->unit, record.unit);
        row->budgetUnitPrice = record.unitPrice;
        row->standardUnitPrice = record.unitPrice;
        row->submittedUnitPrice = record.unitPrice;
    }
}

// The counters are reset so that flags from an earlier file do not carry over. The records are
// sorted through order and inserted only when some were read and a document is set. The return is
// the number of records read, even when the document filled up before all of them were inserted.
int ReadKeizaiFD::ReadOpenFile(std::FILE* file, const std::filesystem::path& fileName, void* ownerWindow)
{
    records.Reset();
    documentFull = 0;
    readFailed = 0;
    const int typed = ReadDataType(file, fileName);
    if (typed != 0 && LoadTables(ownerWindow) != 0) {
        while (ReadRecord(file) != 0) {
        }
    }
    // A read error is no end of the data: the records read before it are
    // only part of the file, and nothing is imported.
    if (std::ferror(file) != 0) {
        readFailed = 1;
        records.Reset();
        return 0;
    }
    if (typed == 0)
        MsgWarning(kUnreadableType, kCaption);
    if (records.Count > 0 && document != nullptr) {
        order.Clear();
        for (int i = records.Count - 1; i >= 0; --i)
            order.Append(i);
        order.Sort([this](const int* a, const int* b) { return CompareKeizaiRecords(a, b); });
        InsertRecords();
        // RepairLinks runs once after all rows are made, also when insertion stopped part way
        // because the document was full.
        document->RepairLinks();
        document->changed = 1;
    }
    return records.Count;
}

// A file that cannot be opened only sets openFailed and returns 0 with no message, so the caller
// reports it.
int ReadKeizaiFD::Read(const std::filesystem::path& fileName, void* ownerWindow)
{
    records.Reset();
    openFailed = 0;
    readFailed = 0;
    const auto file = sorvi::io::OpenInputFile(fileName);
    if (file == nullptr) {
        openFailed = 1;
        return 0;
    }
    return ReadOpenFile(file.get(), fileName, ownerWindow);
}
