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
#include <string>
#include <string_view>
#include <vector>

using sorvi::estimate::AppendFixed;
using sorvi::estimate::CopyField;

void BCSControl::Append(int rowId, char letter, int level)
{
    if (records_.Append(tagBCSControl{rowId, level, letter}) < 0)
        failed_ = true;
}

namespace {

constexpr const char* kSaveCaption = "BCS.CSV形式で保存"_sj;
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
constexpr fixed kOne = 10000;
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

bool IsOneOf(char letter, const char* letters) { return letter != '\0' && std::strchr(letters, letter) != nullptr; }

std::string_view Text(const char* field, std::size_t width) { return std::string_view(field, strnlen(field, width)); }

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
    std::replace_if(oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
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
    case 'A':
        return RowComment;
    case 'T':
    case 'N':
        return RowTotal;
    case 'S':
        return RowSubtotal;
    default:
        return RowItem;
    }
}

} // namespace

int KojiEstim::SaveBcsCsv(const std::filesystem::path& path, int amountKind)
{
    if (Used == 0) {
        MsgWarningBox(kNothingToSave, kSaveCaption);
        return 0;
    }
    if (sorvi::settings::CurrentInform().unitPriceDecimals != 0)
        MsgInfo(kDecimalPrices, kSaveCaption);
    auto showLine = [this](const char* text) {
        if (screen != nullptr)
            screen->ShowMessage(text);
    };
    auto clearLine = [this] {
        if (screen != nullptr)
            screen->ClearMessage();
    };
    showLine(kSaving);
    const int n = rows.Count;
    auto validId = [n](int id) { return id >= 0 && id < n; };

    // Breakdown sheets the other side cannot take (inside another sheet, or
    // of another breakdown quantity than 1) are left out with all their rows.
    // Every row is shown again first, and every live row is looked at, so a
    // row hidden by a filter is written with its sheet cut like any other.
    SetHiddenAll(0);
    int cutSheets = 0;
    for (int id = 0; id < n; ++id) {
        KojiEstim_Tag* row = Row(id);
        if (!row->inUse || !row->isBreakdownSheet)
            continue;
        const int parent = row->parentId;
        if ((validId(parent) && Row(parent)->isBreakdownSheet) || row->breakdownQuantity != kOne) {
            row->hidden = 1;
            ++cutSheets;
        }
    }
    std::vector<char> cut(static_cast<std::size_t>(n), 0);
    for (int id = 0; id < n; ++id) {
        int above = Row(id)->parentId;
        for (int step = 0; step <= kMaxLevel && validId(above) && above != id; ++step) {
            if (Row(above)->hidden) {
                cut[static_cast<std::size_t>(id)] = 1;
                break;
            }
            above = Row(above)->parentId;
        }
    }
    for (int id = 0; id < n; ++id)
        if (cut[static_cast<std::size_t>(id)] && Row(id)->inUse)
            Row(id)->hidden = 1;
    NoteRowEdit();
    BuildTreeOrder(1, 0);
    showLine(kSaving);

    // Children in the view and the deepest level below each row.
    std::vector<int> children(static_cast<std::size_t>(n), 0);
    std::vector<int> deepest(static_cast<std::size_t>(n), 0);
    for (int pos = 0; pos < Used; ++pos) {
        const KojiEstim_Tag* row = Row(Items[pos]);
        if (validId(row->parentId))
            ++children[static_cast<std::size_t>(row->parentId)];
        int above = row->parentId;
        for (int step = 0; step <= kMaxLevel && validId(above); ++step) {
            int& deep = deepest[static_cast<std::size_t>(above)];
            deep = std::max(deep, row->level);
            above = Row(above)->parentId;
        }
    }

    // The control records.
    BCSControl control;
    control.Append(-1, 'P', -1);
    int openGroup[kMaxLevel + 1];
    std::fill(std::begin(openGroup), std::end(openGroup), -1);
    Array<_tagDDDD> statistics(kStatisticsEntries);
    int lastParent = -2;
    int previousLevel = -2;
    for (int pos = 0; pos < Used; ++pos) {
        const int id = Items[pos];
        const KojiEstim_Tag* row = Row(id);
        const int level = row->level;
        if (level < 0 || level > kMaxLevel)
            continue;
        const int parent = row->parentId;
        if (level > previousLevel && parent != lastParent) {
            lastParent = parent;
            _tagDDDD set{0, 0, 0};
            // The siblings lie within the parent's subtree, which ends at
            // the first row above their level.
            for (int q = pos; q < Used && Row(Items[q])->level >= level; ++q) {
                const int sibling = Items[q];
                if (Row(sibling)->parentId != parent)
                    continue;
                if (children[static_cast<std::size_t>(sibling)] > 0)
                    ++set.groups;
                else
                    ++set.leaves;
                set.deepest = std::max(set.deepest, deepest[static_cast<std::size_t>(sibling)]);
            }
            statistics[level] = set;
        }
        const _tagDDDD& set = statistics[level];
        const bool flat = set.leaves > set.groups && level > 0 && set.deepest == level + 1;
        const bool allLeaves = set.leaves > 0 && set.groups == 0;

        if (row->kind == RowTotal) {
            // written as the end of its sibling set, when it is the last
        } else if (row->kind == RowComment) {
            if (level != 0)
                control.Append(id, 'A', level);
        } else if (children[static_cast<std::size_t>(id)] > 0) {
            control.Append(id, flat ? 'E' : 'P', level);
        } else if (row->kind != RowSubtotal) {
            if (allLeaves || flat) {
                control.Append(id, 'D', level);
            } else {
                control.Append(id, 'P', level);
                control.Append(id, 'T', level + 1);
            }
        }

        previousLevel = level;
        const bool atEnd = pos + 1 >= Used;
        const int next = atEnd ? -1 : Items[pos + 1];
        const int nextLevel = atEnd ? 0 : Row(next)->level;
        if (atEnd || nextLevel < level) {
            control.Append(row->kind == RowTotal ? id : parent, 'T', level);
            for (int k = level - 1; k >= nextLevel + 1; --k)
                control.Append(openGroup[k], 'T', k);
        } else if (nextLevel > level && nextLevel <= kMaxLevel) {
            openGroup[nextLevel] = Row(next)->parentId;
        }
    }

    SetHiddenAll(0);
    BuildFullOrder();
    CountChildrenInView();

    // Breakdown sheets become "Q"; the first "T" after a "Q", "E" or "B"
    // becomes "N"; the last record becomes the closing total "Z".
    bool inGroup = false;
    for (int i = 0; i < control.Count(); ++i) {
        tagBCSControl& record = control.At(i);
        if ((record.letter == 'P' || record.letter == 'E') && validId(record.rowId) && Row(record.rowId)->isBreakdownSheet)
            record.letter = 'Q';
        if (IsOneOf(record.letter, "QEB")) {
            inGroup = true;
        } else if (inGroup && record.letter == 'T') {
            record.letter = 'N';
            inGroup = false;
        }
    }
    {
        tagBCSControl& last = control.Last();
        if (last.rowId == -1 ||
            (validId(last.rowId) && Row(last.rowId)->kind == RowTotal && Row(last.rowId)->level == 0))
            last.letter = 'Z';
        else
            control.Append(-1, 'Z', -1);
    }
    if (control.Failed()) {
        clearLine();
        ShowSystemError(ENOMEM, kFileSaveCaption);
        return 0;
    }

    sorvi::io::AtomicFile file(path);
    if (!file.Open()) {
        clearLine();
        ShowSystemError(file.Error(), kFileSaveCaption);
        return 0;
    }

    int counters[kHierarchyCounters] = {1};
    inGroup = false;
    int linesWritten = 0;
    KojiEstim_Tag scratch;
    std::string line;
    for (int i = 0; i < control.Count(); ++i) {
        const tagBCSControl& record = control.At(i);
        char letter = record.letter;
        std::string name;
        if (record.rowId == -1) {
            scratch.Clear();
            name = header.projectName[0] != '\0' ? std::string(Text(header.projectName, sizeof header.projectName))
                                                 : std::string(kNoProjectName);
            if (letter == 'Z')
                name += kTotalSuffix;
            std::strcpy(scratch.unit, kLumpSumUnit);
            scratch.budgetQuantity = scratch.standardQuantity = scratch.submittedQuantity = kOne;
            scratch.budgetUnitPrice = scratch.budgetAmount = header.budgetTotal;
            scratch.standardUnitPrice = scratch.standardAmount = header.standardTotal;
            scratch.submittedUnitPrice = scratch.submittedAmount = header.submittedTotal;
            scratch.kind = RowItem;
        } else {
            scratch = *Row(record.rowId);
            name = Text(scratch.name, sizeof scratch.name);
            if (letter == 'T' && scratch.kind != RowTotal)
                name += kTotalSuffix;
        }

        int level = record.level + 1;
        if (level > 0 && letter == 'P')
            ++counters[level - 1];
        if (level > 0 && IsOneOf(letter, "PQEB"))
            counters[level] = 0;
        int depth = level == 0 ? 1 : level;
        if (letter == 'Z') {
            letter = 'T';
            level = -1;
            depth = 2;
            counters[0] = 1;
        }
        if (letter != 'P')
            --depth;
        if (inGroup && depth != 0)
            --depth;
        if (IsOneOf(letter, "QEB"))
            inGroup = true;
        else if (letter == 'N')
            inGroup = false;
        if (inGroup && (letter == 'T' || letter == 'S'))
            continue;

        line.clear();
        for (int k = 0; k < kHierarchyFields; ++k)
            AppendCsvFieldEscaped(line, k < depth ? std::to_string(counters[k]) : std::string());
        AppendCsvFieldEscaped(line, i == 0 || level < 0 ? std::string() : std::to_string(level));
        if (IsOneOf(letter, "DAQBENS")) {
            const int index = std::clamp(level - 1, 0, kHierarchyCounters - 1);
            AppendCsvFieldEscaped(line, std::to_string(++counters[index]));
        } else {
            AppendCsvFieldEscaped(line, "");
        }
        AppendCsvFieldEscaped(line, std::string_view(&letter, 1));
        AppendCsvText(line, Cut(name, kNameBytes));
        AppendCsvText(line, Cut(Text(scratch.name2, sizeof scratch.name2), kName2Bytes));

        scratch.budgetUnitPrice = RoundFixed(scratch.budgetUnitPrice, 3);
        scratch.submittedUnitPrice = RoundFixed(scratch.submittedUnitPrice, 3);
        const std::string_view unit = scratch.unit[0] != '\0' ? Text(scratch.unit, sizeof scratch.unit) : "-";
        if (IsOneOf(letter, "TSN")) {
            line.append(",,,");
        } else {
            switch (scratch.kind) {
            case RowItem:
            case RowExpense:
                AppendNumberField(line, amountKind == 0 ? scratch.budgetQuantity : scratch.submittedQuantity);
                AppendCsvText(line, unit);
                AppendNumberField(line, amountKind == 0 ? scratch.budgetUnitPrice : scratch.submittedUnitPrice);
                break;
            case RowSubtotal:
            case RowTotal:
            case RowDiscount:
            case RowTax:
                AppendCsvFieldEscaped(line, "1");
                AppendCsvFieldEscaped(line, kLumpSumUnit);
                AppendNumberField(line, amountKind == 0 ? scratch.budgetAmount : scratch.submittedAmount);
                break;
            default: // comments: no quantity, unit or price
                break;
            }
        }
        AppendCsvText(line, Text(scratch.remark, sizeof scratch.remark));
        line.append(",,,");
        if (letter == 'A')
            line.append(",,,");
        StripTrailingComma(line);
        line.append("\r\n");
        if (!file.Write(line)) {
            clearLine();
            ShowSystemError(file.Error(), kFileSaveCaption);
            file.Discard();
            return 0;
        }
        ++linesWritten;
    }
    if (!file.Commit()) {
        clearLine();
        ShowSystemError(file.Error(), kFileSaveCaption);
        return 0;
    }
    clearLine();
    std::string message = std::to_string(linesWritten) + kLinesWritten;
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
        const char letter = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : static_cast<char>(first);
        CopyField(scratch.name, sizeof scratch.name, ReadCsvFieldEscaped(cursor));
        CopyField(scratch.name2, sizeof scratch.name2, ReadCsvFieldEscaped(cursor));
        const fixed quantity = sorvi::text::ParseLeadingFixed(ReadCsvFieldEscaped(cursor));
        CopyField(scratch.unit, sizeof scratch.unit, ReadCsvFieldEscaped(cursor));
        const fixed unitPrice = sorvi::text::ParseLeadingFixed(ReadCsvFieldEscaped(cursor));
        CopyField(scratch.remark, sizeof scratch.remark, ReadCsvFieldEscaped(cursor));

        int kind = KindOfLetter(letter);
        if ((letter == 'T' || letter == 'N') && lineLevel == -1 && running == 1)
            lineLevel = 0;
        if (letter == 'P' && firstProject) {
            if (header.projectName[0] == '\0')
                CopyField(header.projectName, sizeof header.projectName, Text(scratch.name, sizeof scratch.name));
            lineLevel = 0;
            kind = RowComment;
            firstProject = false;
        }
        if (letter == 'Q') {
            scratch.isBreakdownSheet = 1;
            scratch.breakdownQuantity = kOne;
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
