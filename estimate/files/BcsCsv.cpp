// The BCS.CSV exchange: the whole estimate written as one file of the
// building industry's comma-separated exchange format, and such a file read
// back as new rows below a row of the document.
//
// The writer maps the tree onto record letters first: a group is "P" (or
// "E" when it stands among leaves and holds only leaves, or "Q" when it is a
// breakdown sheet), a priced leaf "D", a comment "A", the end of a sibling
// set "T" (or "N" when it closes a "Q", "E" or "B" group). A leaf among groups
// is wrapped as a group of its own ("P" and "T"). The hierarchy numbers of
// fields 1 to 7 count the "P" records per depth.
#include "estimate/files/BcsCsv.h"

#include "common/containers/Array.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/messages/MessageBox.h"
#include "common/money/FixedPoint.h"
#include "common/settings/GlobalInform.h"
#include "common/system/LastError.h"
#include "common/text/LineBuilder.h"
#include "common/text/NumberParse.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "common/text/TextScan.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using sorvi::estimate::AppendFixed;
using sorvi::estimate::CopyField;
using sorvi::estimate::FieldText;

void BCSControl::Append(int rowId, char letter, int level)
{
    if (records_.Append(tagBCSControl{rowId, level, letter}) < 0)
        failed_ = true;
}

namespace {

constexpr const char* kBcsSaveCaption = "BCS.CSV形式で保存"_sj;
constexpr const char* kFileSaveCaption = "BCS.CSVファイルの保存"_sj;
constexpr const char* kFileLoadCaption = "BCS.CSVファイルの読み込み"_sj;
constexpr const char* kNothingToSave = "保存するデータがありません."_sj;
constexpr const char* kDecimalPrices =
    "単価に小数点を使用していますので,受け取り側で誤差が発生する恐れがあります\n小数点を送りたくない場合は,システム情報で単価の小数点を０に設定してください."_sj;
constexpr const char* kSaving = "BCS.CSV保存中..."_sj;
constexpr const char* kLoading = "BCS.CSV読み込み中..."_sj;
constexpr const char* kLinesWritten = " 行書き込みました."_sj;
constexpr const char* kCutSheetsBefore = "\n(切り捨てられた代価表が "_sj;
constexpr const char* kCutSheetsAfter = " 発生しました.)"_sj;
constexpr const char* kNoProjectName = "工事名:無し"_sj;
constexpr const char* kTotalSuffix = "  合計"_sj;
constexpr const char* kLumpSumUnit = "式"_sj;

constexpr int kHierarchyFields = 7;
constexpr int kHierarchyCounters = 9;
constexpr int kStatisticsEntries = 27;
constexpr int kNameBytes = 32;
constexpr int kName2Bytes = 30;
constexpr fixed kOneUnit = fixed::FromUnits(1);
// A line of the file holds at most this many bytes; the rest of a longer
// line is passed over.
constexpr std::size_t kReadLineBytes = 1999;
constexpr int kFileLevelMax = 7;

// Statistics of one sibling set: its leaves, its groups and the deepest
// level below any of them.
struct _tagDDDD {
    int leaves;
    int groups;
    int deepest;
};

bool IsOneOf(char letter, const char* letters)
{
    return letter != '\0' && std::strchr(letters, letter) != nullptr;
}

// The text cut to bytes without splitting a double-byte character.
std::string Cut(std::string_view text, int bytes)
{
    char buffer[160] = {};
    CopyField(buffer, sizeof buffer, text);
    return CutSjis(buffer, bytes);
}

// Appends a text field with each CR or LF in it as a blank: a line end
// inside a field would end the record there.
void AppendCsvText(std::string& line, std::string_view text)
{
    std::string oneLine(text);
    std::replace_if(
        oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    AppendCsvFieldEscaped(line, oneLine);
}

void AppendNumberField(std::string& line, fixed value)
{
    std::string text;
    AppendFixed(text, value);
    AppendCsvFieldEscaped(line, text);
}

void ShowSystemError(int error, const char* caption)
{
    errno = error != 0 ? error : EIO;
    MsgErrorBox(GetLastErrorText(), caption);
}

// One line of the file without its line end: at most kReadLineBytes bytes,
// the rest of a longer line passed over. False at the end of the file.
bool ReadBoundedLine(std::FILE* file, char* buffer)
{
    int c = std::getc(file);
    if (c == EOF)
        return false;
    std::size_t length = 0;
    while (c != EOF && c != '\n') {
        if (length < kReadLineBytes)
            buffer[length++] = static_cast<char>(c);
        c = std::getc(file);
    }
    buffer[length] = '\0';
    return true;
}

int KindOfLetter(char letter)
{
    switch (letter) {
    case 'A': return RowComment;
    case 'T':
    case 'N': return RowTotal;
    case 'S': return RowSubtotal;
    default: return RowItem;
    }
}

// ---- The control records --------------------------------------------------

// Children in the view and the deepest level below each row.
struct ViewShape {
    std::vector<int> children;
    std::vector<int> deepest;
};

ViewShape ShapeOfView(const MArray<KojiEstim_Tag>& rows, std::span<const int> view)
{
    const int n = rows.Count;
    auto validId = [n](int id) { return id >= 0 && id < n; };
    ViewShape shape{std::vector<int>(static_cast<std::size_t>(n), 0), std::vector<int>(static_cast<std::size_t>(n), 0)};
    for (const int id : view) {
        const KojiEstim_Tag* row = rows.Item(id);
        if (validId(row->parentId))
            ++shape.children[static_cast<std::size_t>(row->parentId)];
        int above = row->parentId;
        for (int step = 0; step <= KojiEstim::kMaxLevel && validId(above); ++step) {
            int& deep = shape.deepest[static_cast<std::size_t>(above)];
            deep = std::max(deep, row->level);
            above = rows.Item(above)->parentId;
        }
    }
    return shape;
}

// The statistics of the sibling set that the row at pos of the view starts.
// The siblings lie within the parent's subtree, which ends at the first row
// above their level.
_tagDDDD SiblingStatistics(const MArray<KojiEstim_Tag>& rows, std::span<const int> view, std::size_t pos,
                           const ViewShape& shape)
{
    const KojiEstim_Tag* first = rows.Item(view[pos]);
    _tagDDDD set{0, 0, 0};
    for (std::size_t q = pos; q < view.size() && rows.Item(view[q])->level >= first->level; ++q) {
        const int sibling = view[q];
        if (rows.Item(sibling)->parentId != first->parentId)
            continue;
        if (shape.children[static_cast<std::size_t>(sibling)] > 0)
            ++set.groups;
        else
            ++set.leaves;
        set.deepest = std::max(set.deepest, shape.deepest[static_cast<std::size_t>(sibling)]);
    }
    return set;
}

// The records of a row by its kind, in its sibling set: a group written
// flat is "E", a leaf among groups is wrapped as a group of its own ("P"
// and "T").
void AppendRowRecords(BCSControl& control, int id, const KojiEstim_Tag& row, bool hasChildren, const _tagDDDD& set)
{
    const int level = row.level;
    const bool flat = set.leaves > set.groups && level > 0 && set.deepest == level + 1;
    const bool allLeaves = set.leaves > 0 && set.groups == 0;
    if (row.kind == RowTotal) {
        // written as the end of its sibling set, when it is the last
    } else if (row.kind == RowComment) {
        if (level != 0)
            control.Append(id, 'A', level);
    } else if (hasChildren) {
        control.Append(id, flat ? 'E' : 'P', level);
    } else if (row.kind != RowSubtotal) {
        if (allLeaves || flat) {
            control.Append(id, 'D', level);
        } else {
            control.Append(id, 'P', level);
            control.Append(id, 'T', level + 1);
        }
    }
}

// Breakdown sheets become "Q"; the first "T" after a "Q", "E" or "B"
// becomes "N"; the last record becomes the closing total "Z" when it is the
// project record or a total row at the top, else a "Z" follows it.
void MarkSheetsAndClose(const MArray<KojiEstim_Tag>& rows, BCSControl& control)
{
    const int n = rows.Count;
    auto validId = [n](int id) { return id >= 0 && id < n; };
    bool inGroup = false;
    for (int i = 0; i < control.Count(); ++i) {
        tagBCSControl& record = control.At(i);
        if ((record.letter == 'P' || record.letter == 'E') && validId(record.rowId) &&
            rows.Item(record.rowId)->isBreakdownSheet)
            record.letter = 'Q';
        if (IsOneOf(record.letter, "QEB")) {
            inGroup = true;
        } else if (inGroup && record.letter == 'T') {
            record.letter = 'N';
            inGroup = false;
        }
    }
    tagBCSControl& last = control.Last();
    if (last.rowId == -1 ||
        (validId(last.rowId) && rows.Item(last.rowId)->kind == RowTotal && rows.Item(last.rowId)->level == 0))
        last.letter = 'Z';
    else
        control.Append(-1, 'Z', -1);
}

// ---- The lines ------------------------------------------------------------

// The row a record's line shows, and its name: a copy of the record's row,
// or for the project and closing lines a lump sum of the header's totals
// under the project name.
std::string RecordRow(const tagBCSControl& record, const MArray<KojiEstim_Tag>& rows, const KojiInformation& header,
                      KojiEstim_Tag& row)
{
    std::string name;
    if (record.rowId == -1) {
        row.Clear();
        name = header.projectName[0] != '\0' ? std::string(FieldText(header.projectName, sizeof header.projectName))
                                             : std::string(kNoProjectName);
        if (record.letter == 'Z')
            name += kTotalSuffix;
        std::strcpy(row.unit, kLumpSumUnit);
        row.budgetQuantity = row.standardQuantity = row.submittedQuantity = kOneUnit;
        row.budgetUnitPrice = row.budgetAmount = header.budgetTotal;
        row.standardUnitPrice = row.standardAmount = header.standardTotal;
        row.submittedUnitPrice = row.submittedAmount = header.submittedTotal;
        row.kind = RowItem;
    } else {
        row = *rows.Item(record.rowId);
        name = FieldText(row.name, decltype(row.name)::kLimit);
        if (record.letter == 'T' && row.kind != RowTotal)
            name += kTotalSuffix;
    }
    return name;
}

// Fields 1 to 10 of the lines: the hierarchy numbers count the "P" records
// per depth, the sequence numbers the records within a level.
class HierarchyFields {
public:
    // Appends the fields of the record (the first of the file when first)
    // and returns the letter written, or 0 when the record writes no line:
    // a total inside a breakdown sheet or a flat group. A "Z" is written as
    // the closing "T".
    char Append(const tagBCSControl& record, bool first, std::string& line)
    {
        char letter = record.letter;
        int level = record.level + 1;
        if (level > 0 && letter == 'P')
            ++counters_[level - 1];
        if (level > 0 && IsOneOf(letter, "PQEB"))
            counters_[level] = 0;
        int depth = level == 0 ? 1 : level;
        if (letter == 'Z') {
            letter = 'T';
            level = -1;
            depth = 2;
            counters_[0] = 1;
        }
        if (letter != 'P')
            --depth;
        if (inGroup_ && depth != 0)
            --depth;
        if (IsOneOf(letter, "QEB"))
            inGroup_ = true;
        else if (letter == 'N')
            inGroup_ = false;
        if (inGroup_ && (letter == 'T' || letter == 'S'))
            return 0;

        for (int k = 0; k < kHierarchyFields; ++k)
            AppendCsvFieldEscaped(line, k < depth ? std::to_string(counters_[k]) : std::string());
        AppendCsvFieldEscaped(line, first || level < 0 ? std::string() : std::to_string(level));
        if (IsOneOf(letter, "DAQBENS")) {
            const int index = std::clamp(level - 1, 0, kHierarchyCounters - 1);
            AppendCsvFieldEscaped(line, std::to_string(++counters_[index]));
        } else {
            AppendCsvFieldEscaped(line, "");
        }
        AppendCsvFieldEscaped(line, std::string_view(&letter, 1));
        return letter;
    }

private:
    int counters_[kHierarchyCounters] = {1};
    bool inGroup_ = false;
};

// Fields 11 to 19: names, quantity, unit and price of the amount kind (none
// on total lines, a lump sum for totals, discounts and taxes), the remark.
void AppendRowFields(std::string& line, char letter, const std::string& name, KojiEstim_Tag& row, int amountKind)
{
    AppendCsvText(line, Cut(name, kNameBytes));
    AppendCsvText(line, Cut(FieldText(row.name2, decltype(row.name2)::kLimit), kName2Bytes));

    row.budgetUnitPrice = RoundFixed(row.budgetUnitPrice, 3);
    row.submittedUnitPrice = RoundFixed(row.submittedUnitPrice, 3);
    const std::string_view unit = row.unit[0] != '\0' ? FieldText(row.unit, sizeof row.unit) : "-";
    if (IsOneOf(letter, "TSN")) {
        line.append(",,,");
    } else {
        switch (row.kind) {
        case RowItem:
        case RowExpense:
            AppendNumberField(line, amountKind == 0 ? row.budgetQuantity : row.submittedQuantity);
            AppendCsvText(line, unit);
            AppendNumberField(line, amountKind == 0 ? row.budgetUnitPrice : row.submittedUnitPrice);
            break;
        case RowSubtotal:
        case RowTotal:
        case RowDiscount:
        case RowTax:
            AppendCsvFieldEscaped(line, "1");
            AppendCsvFieldEscaped(line, kLumpSumUnit);
            AppendNumberField(line, amountKind == 0 ? row.budgetAmount : row.submittedAmount);
            break;
        default: // comments: no quantity, unit or price
            break;
        }
    }
    AppendCsvText(line, FieldText(row.remark, decltype(row.remark)::kLimit));
    line.append(",,,");
    if (letter == 'A')
        line.append(",,,");
    StripTrailingComma(line);
}

// ---- The writer ----------------------------------------------------------

// Hides the breakdown sheets the other side cannot take (inside another
// sheet, or of another breakdown quantity than 1) with all their rows and
// returns how many sheets were cut. Every row is shown again first, and
// every live row is looked at, so a row hidden by a filter is written with
// its sheet cut like any other.
int HideCutBreakdownSheets(KojiEstim& doc)
{
    const int n = doc.RowCount();
    auto validId = [n](int id) { return id >= 0 && id < n; };
    doc.SetHiddenAll(0);
    int cutSheets = 0;
    for (int id = 0; id < n; ++id) {
        KojiEstim_Tag* row = doc.Row(id);
        if (!row->inUse || !row->isBreakdownSheet)
            continue;
        const int parent = row->parentId;
        if ((validId(parent) && doc.Row(parent)->isBreakdownSheet) || row->breakdownQuantity != kOneUnit) {
            row->hidden = 1;
            ++cutSheets;
        }
    }
    std::vector<char> cut(static_cast<std::size_t>(n), 0);
    for (int id = 0; id < n; ++id) {
        int above = doc.Row(id)->parentId;
        for (int step = 0; step <= KojiEstim::kMaxLevel && validId(above) && above != id; ++step) {
            if (doc.Row(above)->hidden) {
                cut[static_cast<std::size_t>(id)] = 1;
                break;
            }
            above = doc.Row(above)->parentId;
        }
    }
    for (int id = 0; id < n; ++id)
        if (cut[static_cast<std::size_t>(id)] && doc.Row(id)->inUse)
            doc.Row(id)->hidden = 1;
    doc.NoteRowEdit();
    return cutSheets;
}

} // namespace

void sorvi::estimate::BuildBcsControl(const MArray<KojiEstim_Tag>& rows, std::span<const int> view, BCSControl& control)
{
    const ViewShape shape = ShapeOfView(rows, view);
    control.Append(-1, 'P', -1);
    int openGroup[KojiEstim::kMaxLevel + 1];
    std::fill(std::begin(openGroup), std::end(openGroup), -1);
    Array<_tagDDDD> statistics(kStatisticsEntries);
    int lastParent = -2;
    int previousLevel = -2;
    for (std::size_t pos = 0; pos < view.size(); ++pos) {
        const int id = view[pos];
        const KojiEstim_Tag* row = rows.Item(id);
        const int level = row->level;
        if (level < 0 || level > KojiEstim::kMaxLevel)
            continue;
        const int parent = row->parentId;
        if (level > previousLevel && parent != lastParent) {
            lastParent = parent;
            statistics[level] = SiblingStatistics(rows, view, pos, shape);
        }
        AppendRowRecords(control, id, *row, shape.children[static_cast<std::size_t>(id)] > 0, statistics[level]);

        // The end of a sibling set closes it and every group it ends.
        previousLevel = level;
        const bool atEnd = pos + 1 >= view.size();
        const int next = atEnd ? -1 : view[pos + 1];
        const int nextLevel = atEnd ? 0 : rows.Item(next)->level;
        if (atEnd || nextLevel < level) {
            control.Append(row->kind == RowTotal ? id : parent, 'T', level);
            for (int k = level - 1; k >= nextLevel + 1; --k)
                control.Append(openGroup[k], 'T', k);
        } else if (nextLevel > level && nextLevel <= KojiEstim::kMaxLevel) {
            openGroup[nextLevel] = rows.Item(next)->parentId;
        }
    }
    MarkSheetsAndClose(rows, control);
}

std::vector<std::string> sorvi::estimate::FormatBcsLines(const BCSControl& control, const MArray<KojiEstim_Tag>& rows,
                                                         const KojiInformation& header, int amountKind)
{
    std::vector<std::string> lines;
    HierarchyFields hierarchy;
    KojiEstim_Tag row;
    for (int i = 0; i < control.Count(); ++i) {
        const tagBCSControl& record = control.At(i);
        const std::string name = RecordRow(record, rows, header, row);
        std::string line;
        const char letter = hierarchy.Append(record, i == 0, line);
        if (letter == 0)
            continue;
        AppendRowFields(line, letter, name, row, amountKind);
        lines.push_back(std::move(line));
    }
    return lines;
}

int KojiEstim::SaveBcsCsv(const std::filesystem::path& path, int amountKind)
{
    if (Used == 0) {
        MsgWarningBox(kNothingToSave, kBcsSaveCaption);
        return 0;
    }
    if (sorvi::settings::CurrentInform().unitPriceDecimals != 0)
        MsgInfo(kDecimalPrices, kBcsSaveCaption);
    auto showLine = [this](const char* text) {
        if (screen != nullptr)
            screen->ShowMessage(text);
    };
    auto clearLine = [this] {
        if (screen != nullptr)
            screen->ClearMessage();
    };
    auto fail = [&](int error) {
        clearLine();
        ShowSystemError(error, kFileSaveCaption);
        return 0;
    };
    showLine(kSaving);

    const int cutSheets = HideCutBreakdownSheets(*this);
    BuildTreeOrder(1, 0);
    showLine(kSaving);
    BCSControl control;
    sorvi::estimate::BuildBcsControl(rows, std::span<const int>(Items, static_cast<std::size_t>(Used)), control);
    SetHiddenAll(0);
    BuildFullOrder();
    CountChildrenInView();
    if (control.Failed())
        return fail(ENOMEM);

    const std::vector<std::string> lines = sorvi::estimate::FormatBcsLines(control, rows, header, amountKind);
    sorvi::io::AtomicFile file(path);
    if (!file.Open())
        return fail(file.Error());
    for (const std::string& line : lines) {
        if (!file.Write(line + "\r\n")) {
            fail(file.Error());
            file.Discard();
            return 0;
        }
    }
    if (!file.Commit())
        return fail(file.Error());
    clearLine();
    std::string message = std::to_string(lines.size()) + kLinesWritten;
    if (cutSheets > 0)
        message += kCutSheetsBefore + std::to_string(cutSheets) + kCutSheetsAfter;
    MsgInfo(message.c_str(), kFileSaveCaption);
    return 1;
}

int KojiEstim::LoadBcsCsv(const std::filesystem::path& path, int level, int parent, int sequence, int amountKind)
{
    const auto file = sorvi::io::OpenInputFile(path);
    if (file == nullptr) {
        ShowSystemError(errno, kFileLoadCaption);
        return 0;
    }
    return ReadBcsCsv(file.get(), level, parent, sequence, amountKind);
}

int KojiEstim::ReadBcsCsv(std::FILE* file, int level, int parent, int sequence, int amountKind)
{
    if (screen != nullptr)
        screen->ShowMessage(kLoading);

    // Room after the sibling with the given sequence.
    for (int id = 0; id < rows.Count; ++id) {
        KojiEstim_Tag* row = Row(id);
        if (row->inUse && row->parentId == parent && row->sequence > sequence) {
            row->sequence = row->sequence > INT_MAX - 10000 ? INT_MAX : row->sequence + 10000;
            row->changed = 1;
        }
    }

    const int insertionLevel = level;
    int running = level; // the shifted level of the last stored line
    bool shiftSet = false;
    int shift = 0;
    int currentParent = parent;
    int lastStored = parent;
    int after = sequence;
    bool firstProject = true;
    std::vector<int> parentStack;
    std::vector<int> sequenceStack;
    int count = 0;

    KojiEstim_Tag scratch;
    char buffer[kReadLineBytes + 1];
    while (ReadBoundedLine(file, buffer)) {
        const char* cursor = CutAtLineEnd(buffer);
        for (int k = 0; k < kHierarchyFields; ++k)
            ReadCsvFieldEscaped(cursor);
        scratch.Clear();
        scratch.inUse = 1;
        scratch.changed = 1;
        long long lineLevel = static_cast<long long>(sorvi::text::ParseLeadingInt(ReadCsvFieldEscaped(cursor))) - 1;
        ReadCsvFieldEscaped(cursor); // the sequence within the level: not used
        const unsigned char first = static_cast<unsigned char>(*ReadCsvFieldEscaped(cursor));
        const char letter =
            (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : static_cast<char>(first);
        scratch.name.Set(ReadCsvFieldEscaped(cursor));
        scratch.name2.Set(ReadCsvFieldEscaped(cursor));
        const fixed quantity = sorvi::text::ParseLeadingFixed(ReadCsvFieldEscaped(cursor));
        CopyField(scratch.unit, sizeof scratch.unit, ReadCsvFieldEscaped(cursor));
        const fixed unitPrice = sorvi::text::ParseLeadingFixed(ReadCsvFieldEscaped(cursor));
        scratch.remark.Set(ReadCsvFieldEscaped(cursor));

        int kind = KindOfLetter(letter);
        if ((letter == 'T' || letter == 'N') && lineLevel == -1 && running == 1)
            lineLevel = 0;
        if (letter == 'P' && firstProject) {
            if (header.projectName[0] == '\0')
                CopyField(header.projectName, sizeof header.projectName, scratch.name.View());
            lineLevel = 0;
            kind = RowComment;
            firstProject = false;
        }
        if (letter == 'Q') {
            scratch.isBreakdownSheet = 1;
            scratch.breakdownQuantity = kOneUnit;
        }

        if (lineLevel < 0 || lineLevel > kFileLevelMax)
            continue;
        if (!shiftSet) {
            shift = running - static_cast<int>(lineLevel);
            shiftSet = true;
        }
        const long long shifted = lineLevel + shift;
        // Lines that do not fit the insertion: outside the tree's levels,
        // above the level inserted at, more than one level deeper than the
        // line before, or below a row that cannot hold rows.
        if (shifted < 0 || shifted > kMaxLevel || shifted < insertionLevel)
            continue;
        const int rowLevel = static_cast<int>(shifted);
        if (rowLevel > running) {
            if (rowLevel > running + 1 || count == 0 || lastStored < 0 || lastStored >= rows.Count ||
                Row(lastStored)->kind != RowItem)
                continue;
        }

        const int id = NewRowId();
        if (id < 0)
            break;
        if (rowLevel > running) {
            parentStack.push_back(currentParent);
            sequenceStack.push_back(after);
            currentParent = lastStored;
        }
        if (kind == RowItem) {
            scratch.budgetQuantity = scratch.standardQuantity = scratch.submittedQuantity = quantity;
            scratch.budgetUnitPrice = scratch.standardUnitPrice = scratch.submittedUnitPrice = unitPrice;
            if (amountKind == 0)
                scratch.DeriveFromBudget();
            else
                scratch.DeriveFromStandard();
        }
        for (int up = running; up > rowLevel && !parentStack.empty(); --up) {
            currentParent = parentStack.back();
            after = sequenceStack.back();
            parentStack.pop_back();
            sequenceStack.pop_back();
        }
        running = rowLevel;

        scratch.kind = kind;
        scratch.level = rowLevel;
        scratch.parentId = currentParent;
        if (after < INT_MAX)
            ++after;
        scratch.sequence = after;
        *Row(id) = scratch;
        lastStored = id;
        ++count;
    }

    // A group whose only content was its total line keeps no total row.
    CountChildrenInView();
    for (int pos = 0; pos < Used;) {
        KojiEstim_Tag* row = Row(Items[pos]);
        const int above = row->parentId;
        if (row->inUse && row->kind == RowTotal && above >= 0 && above < rows.Count && Row(above)->childCount == 1) {
            row->Clear();
            RemoveAt(pos); // a free row again: back among the spare ids
            changed = 1;
            continue;
        }
        ++pos;
    }
    NoteRowEdit();
    CountChildrenInView();
    if (screen != nullptr)
        screen->ClearMessage();
    return count;
}
