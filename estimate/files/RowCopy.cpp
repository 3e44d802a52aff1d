// Copy of rows to the clipboard in the row-line text of the estimate file,
// with the item-name records the rows need, so that another estimate (or
// the same one) can paste them with their names and item paths.
#include "common/clipboard/ClipboardStream.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/AtomicFile.h"
#include "common/io/MemoryStream.h"
#include "common/messages/MessageBox.h"
#include "common/system/LastError.h"
#include "common/text/SjisLiteral.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using sorvi::estimate::FieldText;

namespace {

constexpr const char* kCopySaveCaption = "Sorvi 見積書の保存"_sj;

// The item-name records a copy needs, in the order they were first asked
// for. Rows of one branch ask for the same records again and again; a set of
// the codes taken keeps that from searching the records each time.
class NeededRecords {
public:
    explicit NeededRecords(ItemParentContainer& documentRecords) : document_(documentRecords) {}

    void Add(const ItemParent_Tag& record)
    {
        const std::string code(record.code, strnlen(record.code, sizeof record.code));
        if (taken_.insert(code).second)
            needed_.push_back(record);
    }
    // The records of the code's chain in the document's records, the record
    // of the shortest path first.
    void AddChain(const char* code)
    {
        if (!chained_.insert(std::string(code, strnlen(code, sizeof(ItemParent_Tag::code)))).second)
            return;
        const List<int>& chain = document_.Chain(code).chainList;
        for (int k = chain.Count - 1; k >= 0; --k)
            Add(*document_.Item(chain[k]));
    }
    const std::vector<ItemParent_Tag>& Records() const { return needed_; }

private:
    ItemParentContainer& document_;
    std::vector<ItemParent_Tag> needed_;
    std::unordered_set<std::string> taken_;
    std::unordered_set<std::string> chained_;
};

// Writes the copy file; a file that cannot be created is passed over, a
// failed write is reported with the system's text.
void WriteCopyFile(const std::filesystem::path& fileName, std::string_view text)
{
    sorvi::io::AtomicFile file(fileName);
    if (!file.Open())
        return;
    if (file.Write(text) && file.Commit())
        return;
    errno = file.Error();
    MsgErrorBox(GetLastErrorText(), kCopySaveCaption);
}

} // namespace

void KojiEstim::ClearPathCodeLent()
{
    for (int id = 0; id < rows.Count; ++id)
        Row(id)->pathCodeLent = 0;
}

int KojiEstim::CopyViewToClipboard(const std::filesystem::path& copyFile)
{
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(Used));
    for (int pos = 0; pos < Used; ++pos)
        if (Items[pos] >= 0 && Items[pos] < rows.Count)
            ids.push_back(Items[pos]);
    NeededRecords needed(itemParents);
    ClearPathCodeLent();

    // Rows without an item path code borrow one built from their ancestors,
    // and the ancestors' names go along as item-name records. Rows are taken
    // in view order, so a code lent to a row counts for the rows below it.
    std::vector<int> ancestors;
    for (int id : ids) {
        KojiEstim_Tag* row = Row(id);
        if (row->itemPathCode[0] != '\0') {
            needed.AddChain(row->itemPathCode);
            continue;
        }
        ancestors.clear();
        for (int above = row->parentId;
             above >= 0 && above < rows.Count && ancestors.size() <= static_cast<std::size_t>(kMaxLevel);
             above = Row(above)->parentId) {
            ancestors.push_back(above);
            if (Row(above)->itemPathCode[0] != '\0')
                break;
        }
        for (std::size_t a = 0; a < ancestors.size(); ++a) {
            std::string code;
            for (std::size_t k = ancestors.size(); k-- > a;) {
                const KojiEstim_Tag* step = Row(ancestors[k]);
                if (step->itemPathCode[0] != '\0') {
                    code.append(step->itemPathCode.View());
                    code.push_back('-');
                    needed.AddChain(step->itemPathCode);
                }
                if (step->itemCode[0] != '\0') {
                    code.append(FieldText(step->itemCode, sizeof step->itemCode));
                    code.push_back('-');
                }
            }
            if (!code.empty())
                code.pop_back();
            if (code.empty())
                continue;
            const KojiEstim_Tag* ancestor = Row(ancestors[a]);
            ItemParent_Tag record;
            sorvi::estimate::CopyField(record.code, sizeof record.code, code);
            sorvi::estimate::CopyField(record.name, sizeof record.name, ancestor->name.View());
            sorvi::estimate::CopyField(record.name2, sizeof record.name2, ancestor->name2.View());
            needed.Add(record);
            if (a == 0) {
                row->itemPathCode.SetCut(record.code);
                row->pathCodeLent = 1;
            }
        }
    }

    std::string text;
    for (int id : ids) {
        KojiEstim_Tag* row = Row(id);
        row->AppendLine(text);
        text.push_back('\n');
        if (row->pathCodeLent)
            row->itemPathCode.Clear();
    }
    for (const ItemParent_Tag& record : needed.Records()) {
        if (record.code[0] == '\0')
            continue;
        text.append(record.FormatLine());
        text.push_back('\n');
    }
    text.push_back('\0');

    if (!copyFile.empty())
        WriteCopyFile(copyFile, text);
    sorvi::io::MemoryStream stream;
    stream.Write(text);
    const bool put = ClipboardPutStream(stream, {sorvi::clip::kTextFormat, sorvi::clip::kEstimDataFormat});
    if (screen != nullptr)
        screen->ClearMessage();
    return put ? 1 : 0;
}

int KojiEstim::CopyRowsToClipboard(const TIndexIterator& ids)
{
    IndexIterator::Clear();
    SyncIdRange();
    cachedViewParent = -2;
    std::vector<char> listed(static_cast<std::size_t>(rows.Count), 0);
    for (int pos = 0; pos < ids.Used; ++pos) {
        const int id = ids.Items[pos];
        if (id >= 0 && id < rows.Count && Row(id)->inUse && !listed[static_cast<std::size_t>(id)]) {
            listed[static_cast<std::size_t>(id)] = 1;
            Append(id);
        }
    }
    // The free rows stay ready for new rows behind the list.
    for (int id = 0; id < rows.Count; ++id)
        if (!Row(id)->inUse)
            AppendAssigned(id);
    BuildTreeOrder(0, 0);
    return CopyViewToClipboard(std::filesystem::path());
}
