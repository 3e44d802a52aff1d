// The transfer files for the two sibling programs of the suite: Dorna gets
// the priced rows with their work-type and vendor codes ("SorviData.txt" in
// the Dorna folder), Pelto the item rows of one level with their budget
// amounts ("SorviLink.txt" in the Pelto folder). Shift-JIS text, TAB
// separated, every line ended by CR LF; each transfer replaces the whole
// file, written beside it first and renamed over it only when complete.
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/io/AtomicFile.h"
#include "common/io/PathNames.h"
#include "common/messages/MessageBox.h"
#include "common/money/AmountText.h"
#include "common/settings/ProgramFolders.h"
#include "common/system/LastError.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

using sorvi::estimate::AppendFixed;
using sorvi::estimate::FieldText;
using sorvi::io::AtomicFile;

namespace {

constexpr const char* kDornaFileName = "SorviData.txt";
constexpr const char* kPeltoFileName = "SorviLink.txt";
constexpr const char* kLineEnd = "\r\n";

constexpr const char* kDornaFirstField = "Sorvimax 3.00";
constexpr const char* kPeltoFirstField = "SorvimaxData";

constexpr const char* kDornaUnreachable =
    "Dornaフォルダに接続できませんでした.\n接続するにはシステム情報の設定でDornaフォルダを再指定してください."_sj;
constexpr const char* kDornaUnreachableCaption = "Sorvimax Dornaフォルダへの接続"_sj;
constexpr const char* kDornaFileCaption = "Dorna転送ファイルの保存"_sj;
constexpr const char* kDornaDone = "Dornaへデータを転送しました."_sj;
constexpr const char* kDornaDoneCaption = "Dornaデータの転送"_sj;
constexpr const char* kPeltoFileCaption = "Pelto転送ファイルの保存"_sj;
constexpr const char* kPeltoDone = "Peltoへデータを転送しました."_sj;
constexpr const char* kPeltoNothing = "転送するデータがありませんでした."_sj;
constexpr const char* kPeltoDoneCaption = "Peltoへデータ転送"_sj;

void AppendTab(std::string& line, std::string_view text)
{
    line.append(text);
    line.push_back('\t');
}

void AppendAmountTab(std::string& line, fixed value)
{
    AppendFixed(line, value);
    line.push_back('\t');
}

// The file name directly after the folder, which ends in '/' when set.
std::filesystem::path InFolder(const std::filesystem::path& folder, const char* name)
{
    return std::filesystem::path(folder.native() + name);
}

// The system's text of the file's failure under the caption.
void ShowFileError(const AtomicFile& file, const char* caption)
{
    errno = file.Error() != 0 ? file.Error() : EIO;
    MsgErrorBox(GetLastErrorText(), caption);
}

} // namespace

int KojiEstim::TransferToDorna()
{
    const std::filesystem::path folder = GetDornaFolder();
    if (!ReconnectNetworkDrive(folder)) {
        MsgWarning(kDornaUnreachable, kDornaUnreachableCaption);
        return 0;
    }
    AtomicFile file(InFolder(folder, kDornaFileName));
    if (!file.Open()) {
        ShowFileError(file, kDornaFileCaption);
        return 0;
    }

    std::string line;
    AppendTab(line, kDornaFirstField);
    AppendTab(line, FieldText(header.estimateNo, sizeof header.estimateNo));
    AppendTab(line, FieldText(header.projectName, sizeof header.projectName));
    AppendTab(line, FieldText(header.site, sizeof header.site));
    AppendTab(line, FieldText(header.customer, sizeof header.customer));
    AppendTab(line, FieldText(header.customer2, sizeof header.customer2));
    AppendTab(line, FormatDateDots(header.submissionDate));
    AppendTab(line, FieldText(header.personInCharge, sizeof header.personInCharge));
    AppendAmountTab(line, header.budgetTotal);
    AppendAmountTab(line, header.budgetTax);
    AppendAmountTab(line, header.submittedTotal);
    AppendAmountTab(line, header.submittedTax);
    AppendTab(line, FieldText(header.personInCharge, sizeof header.personInCharge));
    line.append(kLineEnd);
    bool written = file.Write(line);

    // Pool order: the order in which the rows were made. A breakdown sheet
    // goes as one priced row; its own rows stay behind, while the rows of an
    // ordinary group go and the group does not.
    for (int id = 0; written && id < rows.Count; ++id) {
        const KojiEstim_Tag* row = Row(id);
        if (!row->inUse || (row->kind != RowItem && row->kind != RowExpense))
            continue;
        const int parent = row->parentId;
        if (parent >= 0 && parent < rows.Count && Row(parent)->isBreakdownSheet)
            continue;
        if (row->childCount != 0 && !row->isBreakdownSheet)
            continue;
        line.clear();
        AppendTab(line, FieldText(row->dnKoshuCode, sizeof row->dnKoshuCode));
        AppendTab(line, FieldText(row->bunruiCode, sizeof row->bunruiCode));
        // The sibling program reads the budget unit price in both of these
        // fields, once with the quantity decimals and once with the
        // unit-price decimals.
        AppendTab(line, FormatQuantity(row->budgetUnitPrice));
        AppendTab(line, FormatUnitPrice(row->budgetUnitPrice));
        line.append(FormatFixed(row->budgetAmount, 1, 0));
        line.append(kLineEnd);
        written = file.Write(line);
    }

    if (!written || !file.Commit()) {
        ShowFileError(file, kDornaFileCaption);
        file.Discard();
        return 0;
    }
    MsgInfo(kDornaDone, kDornaDoneCaption);
    return 1;
}

int KojiEstim::TransferToPelto(int level)
{
    const std::filesystem::path target = InFolder(GetPeltoFolder(), kPeltoFileName);
    AtomicFile file(target);
    if (!file.Open()) {
        ShowFileError(file, kPeltoFileCaption);
        return 0;
    }
    std::string line;
    AppendTab(line, kPeltoFirstField);
    AppendTab(line, FieldText(header.projectName, sizeof header.projectName));
    AppendTab(line, FieldText(header.customer, sizeof header.customer));
    AppendTab(line, FieldText(header.site, sizeof header.site));
    line.append(kLineEnd);
    if (!file.Write(line)) {
        ShowFileError(file, kPeltoFileCaption);
        file.Discard();
        return 0;
    }

    // The tree order is built in the view, which is given back afterwards.
    TIndexIterator savedView(kMaxRows);
    if (!savedView.Assign(*this)) {
        file.Discard();
        errno = ENOMEM;
        MsgErrorBox(GetLastErrorText(), kPeltoFileCaption);
        return 0;
    }
    const int savedViewParent = cachedViewParent;
    BuildTreeOrder(1, 0);

    int count = 0;
    bool written = true;
    for (int pos = 0; written && pos < Used; ++pos) {
        const KojiEstim_Tag* row = Row(Items[pos]);
        if (!row->inUse || row->kind != RowItem || row->level != level)
            continue;
        line.clear();
        AppendTab(line, FieldText(row->name, decltype(row->name)::kLimit));
        const int parent = row->parentId;
        if (parent >= 0 && parent < rows.Count)
            AppendTab(line, FieldText(Row(parent)->name, sizeof Row(parent)->name));
        else
            AppendTab(line, "");
        AppendAmountTab(line, row->budgetAmount);
        line.append(kLineEnd);
        written = file.Write(line);
        if (written)
            ++count;
    }
    TIndexIterator::Assign(savedView);
    cachedViewParent = savedViewParent;

    if (!written) {
        ShowFileError(file, kPeltoFileCaption);
        file.Discard();
        return 0;
    }
    if (count == 0) {
        // No rows: no file, neither a new nor an old one.
        file.Discard();
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        MsgInfo(kPeltoNothing, kPeltoDoneCaption);
        return 1;
    }
    if (!file.Commit()) {
        ShowFileError(file, kPeltoFileCaption);
        return 0;
    }
    MsgInfo(kPeltoDone, kPeltoDoneCaption);
    return 1;
}
