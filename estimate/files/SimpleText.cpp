// The simple text exchange: rows as TAB-separated text on the clipboard,
// one line per row with its level, names, quantity, unit, unit prices and
// kind, for spreadsheets and word processors, and the paste of such text
// (also written or edited elsewhere) under a parent row.
#include "common/clipboard/ClipboardStream.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/MemoryStream.h"
#include "common/money/FixedPoint.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TextScan.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::AppendFixed;
using sorvi::estimate::AppendInt;
using sorvi::estimate::AppendTextField;
using sorvi::estimate::CopyField;

constexpr const char* kMark = "Sorvi簡易ﾃｷｽﾄﾃﾞｰﾀ  "_sj;
constexpr const char* kColumnTitles =
    "階層\t項目名称\t項目名称\t数量\t単位\t実行予算単価\t基準見積単価\t"_sj
    "データ行属性 (0:通常項目 1:小計 2:合計 3:経費・歩掛り行 4:コメント 5:値引き 6:消費税)\t"_sj
    "代価数量(代価表のみ)\t提出見積単価\t見積書形式行番号\t行番号"_sj;

// Siblings after the paste point move this far at least, so that a paste of
// up to 9999 rows fits before them.
constexpr int kPasteRoom = 10000;

bool StartsWithDigit(const char* line)
{
    return line[0] >= '0' && line[0] <= '9';
}

// The lines that may become rows: those that begin with a digit, up to the
// first empty line, which ends the import.
int CountRowLines(const char* text)
{
    int count = 0;
    for (const char* cursor = text;;) {
        const char* line = ReadLine(cursor);
        if (line[0] == '\0')
            return count;
        if (StartsWithDigit(line))
            ++count;
    }
}

} // namespace

int KojiEstim::CopyViewAsSimpleText()
{
    std::string text = kMark;
    AppendTextField(text, header.projectName, sizeof header.projectName);
    text.push_back('\n');
    text.append(kColumnTitles);
    text.push_back('\n');

    int firstLevel = INT_MIN;
    int previous = -1;
    int counters[kMaxLevel + 1] = {};
    int count = 0;
    for (int pos = 0; pos < Used; ++pos) {
        const int id = Items[pos];
        if (id < 0 || id >= rows.Count)
            continue;
        KojiEstim_Tag* row = Row(id);
        if (row->kind == RowDiscount) {
            row->budgetUnitPrice = row->budgetAmount;
            row->standardUnitPrice = row->standardAmount;
        }
        AppendInt(text, static_cast<long long>(row->level) + 1);
        text.push_back('\t');
        // A TAB, CR or LF in a text goes out as a blank, so that it cannot
        // shift the fields or split the line.
        AppendTextField(text, row->name, decltype(row->name)::kLimit);
        text.push_back('\t');
        AppendTextField(text, row->name2, decltype(row->name2)::kLimit);
        text.push_back('\t');
        AppendFixed(text, row->standardQuantity);
        text.push_back('\t');
        AppendTextField(text, row->unit, sizeof row->unit);
        text.push_back('\t');
        AppendFixed(text, row->budgetUnitPrice);
        text.push_back('\t');
        AppendFixed(text, row->standardUnitPrice);
        text.push_back('\t');
        AppendInt(text, row->kind);
        text.push_back('\t');
        if (row->isBreakdownSheet)
            AppendFixed(text, row->breakdownQuantity);
        text.push_back('\t');
        AppendFixed(text, row->submittedUnitPrice);
        text.push_back('\t');

        // Form line number: the row's place in the block, one counter per
        // level from the first row's level down to the row's.
        const int level = row->level;
        if (count == 0)
            firstLevel = level;
        const bool countable = level >= 0 && level <= kMaxLevel;
        if (countable) {
            if (level != previous && level > previous)
                counters[level] = 0;
            ++counters[level];
        }
        previous = level;
        if (countable && level >= firstLevel && firstLevel >= 0) {
            for (int l = firstLevel; l <= level; ++l) {
                AppendInt(text, counters[l]);
                if (l < level)
                    text.append("--");
            }
        }
        text.push_back('\t');
        ++count;
        AppendInt(text, count);
        text.push_back('\n');
    }
    text.push_back('\0');

    sorvi::io::MemoryStream stream;
    stream.Write(text);
    ClipboardPutStream(stream, sorvi::clip::kTextFormat);
    return count;
}

int KojiEstim::PasteSimpleText(int level, int parentId, int afterSequence)
{
    sorvi::io::MemoryStream stream;
    const bool haveText = ClipboardGetStream(stream, sorvi::clip::kTextFormat);
    std::string text(stream.View());
    text.resize(std::strlen(text.c_str()));

    // Room behind the row with sequence afterSequence: pasted rows take the
    // sequences after it (the counter runs on into their children), so the
    // later siblings move on by at least the number of rows that can come.
    const int room = std::max(kPasteRoom, haveText ? CountRowLines(text.c_str()) + 1 : 0);
    for (int id = 0; id < rows.Count; ++id) {
        KojiEstim_Tag* row = Row(id);
        if (row->inUse && row->parentId == parentId && row->sequence > afterSequence)
            row->sequence += room;
    }
    NoteRowEdit();
    if (!haveText)
        return 0;

    bool offsetKnown = false;
    int offset = 0;
    int currentLevel = level;
    int currentParent = parentId;
    int currentSequence = afterSequence;
    int lastRow = parentId;
    std::vector<int> parents;
    std::vector<int> sequences;
    int count = 0;
    KojiEstim_Tag parsed;

    for (const char* cursor = text.c_str();;) {
        const char* line = ReadLine(cursor);
        if (line[0] == '\0')
            break;
        if (!StartsWithDigit(line))
            continue;

        parsed.Clear();
        parsed.inUse = 1;
        const char* field = line;
        int rowLevel = ReadTabInt(field);
        parsed.name.Set(ReadTabField(field));
        parsed.name2.Set(ReadTabField(field));
        const fixed quantity = ReadTabFixed(field);
        CopyField(parsed.unit, sizeof parsed.unit, ReadTabField(field));
        parsed.budgetUnitPrice = ReadTabFixed(field);
        parsed.standardUnitPrice = ReadTabFixed(field);
        parsed.kind = ReadTabInt(field);
        parsed.breakdownQuantity = ReadTabFixed(field);

        parsed.isBreakdownSheet = !parsed.breakdownQuantity.IsZero() ? 1 : 0;
        parsed.budgetQuantity = parsed.standardQuantity = parsed.submittedQuantity = quantity;
        parsed.adjustRate = fixed::FromUnits(100);
        parsed.submittedUnitPrice = parsed.standardUnitPrice;
        if (!parsed.standardUnitPrice.IsZero() && (!parsed.budgetUnitPrice.IsZero() || parsed.kind == RowItem))
            parsed.UpdateCostRate();
        if (parsed.kind == RowItem || parsed.kind == RowExpense) {
            parsed.budgetAmount = MultiplyFixed(quantity, parsed.budgetUnitPrice);
            parsed.standardAmount = MultiplyFixed(quantity, parsed.standardUnitPrice);
            parsed.submittedAmount = MultiplyFixed(quantity, parsed.submittedUnitPrice);
        }
        if (rowLevel < 0 || rowLevel > kMaxLevel + 1 || parsed.kind < RowItem || parsed.kind > RowTax)
            continue;

        // The first row lands on the paste level, the others keep their
        // distance to it; nothing goes above the paste level or below the
        // deepest level.
        if (!offsetKnown) {
            offset = level - rowLevel;
            offsetKnown = true;
        }
        rowLevel += offset;
        if (rowLevel < level || rowLevel > kMaxLevel)
            continue;

        if (rowLevel > currentLevel) {
            if (rowLevel > currentLevel + 1)
                continue;
            parents.push_back(currentParent);
            sequences.push_back(currentSequence);
            currentParent = lastRow;
        } else {
            while (currentLevel > rowLevel && !parents.empty()) {
                currentParent = parents.back();
                parents.pop_back();
                currentSequence = sequences.back();
                sequences.pop_back();
                --currentLevel;
            }
        }
        currentLevel = rowLevel;
        parsed.level = rowLevel;
        parsed.parentId = currentParent;
        parsed.sequence = ++currentSequence;

        if (parsed.kind == RowDiscount) {
            parsed.budgetQuantity = parsed.standardQuantity = parsed.submittedQuantity = fixed::FromUnits(1);
            parsed.budgetAmount = parsed.budgetUnitPrice;
            parsed.standardAmount = parsed.submittedAmount = parsed.standardUnitPrice;
        }

        const int id = NewRowId();
        if (id < 0)
            break;
        parsed.changed = 1;
        *Row(id) = parsed;
        NoteRowEdit();
        lastRow = id;
        ++count;
    }
    return count;
}
