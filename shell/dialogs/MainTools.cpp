/*
 * Carries out the main window's tool commands against its active document. The callbacks that read
 * or change the estimate run through TryUse, which runs them only when the document can be taken
 * now and otherwise warns that it is busy. The dialog models are members, so choices such as the
 * BCS amount kind, the Pelto folder and the chart's rows outlive a single command; the BCS choice
 * is stored when the tools are destroyed. The BCS exchange queues a request on the document and
 * posts a command for the document to carry out.
 */
#include "shell/dialogs/MainTools.h"

#include "shell/startup/StartupObjects.h"
#include "screen/program/CommandIds.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "common/messages/MessageBox.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/io/AtomicFile.h"
#include "common/system/BusyCursor.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <utility>

namespace sorvi::dialogs {

namespace {

constexpr const char* kLayoutDesigner = "QzLayout";

std::string Sjis(const std::filesystem::path& path)
{
    return sorvi::sjis::PathToSjis(path).value_or(path.string());
}

// The chosen file with the extension added when it has none.
std::filesystem::path WithExtension(std::filesystem::path file, const char* extension)
{
    // A name that already has any extension keeps it, so "a.txt" does not become "a.txt.qzItm".
    if (!file.has_extension())
        file += extension;
    return file;
}

// The open dialog of the layout folder's files.
std::optional<std::filesystem::path> AskLayoutFolderFile(const char* title, const char* filter, std::string name,
                                                         const char* extension)
{
    // The dialog opens in the parent of the layout folder.
    sorvi::platform::FileDialogRequest request{title, filter, GetLayoutFolder().parent_path(), std::move(name)};
    request.defaultExtension = extension;
    return sorvi::platform::CurrentFileDialogs()->OpenFile(request);
}

} // namespace

const char* MasterFileName(int tag)
{
    static const char* const names[] = {"業者.txt"_sj,   "単位.txt"_sj, "顧客名.txt"_sj,
                                        "担当者.txt"_sj, "敬称.txt"_sj, "見積書分類.txt"_sj};
    // Only tags 0 to 5 give a name; any other tag gives nullptr, which EditMasterFile treats as
    // nothing to do.
    return tag >= 0 && tag < 6 ? names[tag] : nullptr;
}

const char* BcsFilter()
{
    return "BCS.CSV 形式データファイル|*.csv"_sj;
}

const char* DocumentBusyText()
{
    return "見積書は処理中です.\n処理が終わってからもう一度実行してください."_sj;
}

MainTools::MainTools(ToolHost& host, std::filesystem::path programFolder)
    : host_(host), programFolder_(std::move(programFolder))
{
}

MainTools::~MainTools()
{
    bcsType_.Store();
}

bool MainTools::TryUse(ToolDocument& document, const std::function<void(KojiEstim&)>& work, const char* caption)
{
    // Runs the work only when the document can be taken at once. Otherwise it shows the busy
    // warning under the command's caption and returns false.
    if (document.TryUse(work))
        return true;
    MsgWarning(DocumentBusyText(), caption);
    return false;
}

void MainTools::ProjectInformation()
{
    ToolDocument* document = host_.ActiveDocument();
    if (document == nullptr)
        return;
    const char* caption = "工事情報の設定"_sj;
    if (!TryUse(
            *document, [this](KojiEstim& estim) { projectInformation_.SetHeader(estim.header); }, caption))
        return;
    if (!host_.ShowProjectInformation(projectInformation_))
        return;
    // The document thread may have taken the document while the dialog was
    // up: the fields go into the header it has now.
    if (!TryUse(
            *document,
            [this](KojiEstim& estim) {
                projectInformation_.Ok(estim.header);
                estim.changed = 1;
            },
            caption))
        return;
    (void)document->Post(sorvi::commands::cmd::RecalculateAndRedraw);
}

void MainTools::Bcs(int mode, const std::optional<std::filesystem::path>& file)
{
    ToolDocument* document = host_.ActiveDocument();
    // A cancelled file dialog ends the command before the amount dialog shows.
    if (document == nullptr || !file)
        return;
    bcsType_.SetMode(mode);
    if (!host_.ShowBcsType(bcsType_))
        return;
    const int command = mode == kBcsSaving ? sorvi::commands::cmd::ToolBCSSave : sorvi::commands::cmd::ToolBCSLoad;
    // The request is queued before the command is posted, so the document finds it when the
    // command runs. If the post fails, the newest request is taken back so that it does not stay
    // queued.
    document->Exchanges().Put({command, *file, bcsType_.AmountKind()});
    if (!document->Post(command))
        document->Exchanges().TakeBackNewest();
}

void MainTools::BcsSave()
{
    if (host_.ActiveDocument() == nullptr)
        return;
    // The save dialog asks before it overwrites a file.
    const std::optional<sorvi::platform::SaveFileChoice> choice = sorvi::platform::CurrentFileDialogs()->SaveFile(
        {"BCS.CSV形式でデータを保存"_sj, BcsFilter(), std::filesystem::path(RegReadString("BCSFolder")), "BCS.CSV"});
    Bcs(kBcsSaving, choice ? std::optional<std::filesystem::path>(choice->path) : std::nullopt);
}

void MainTools::BcsLoad()
{
    if (host_.ActiveDocument() == nullptr)
        return;
    Bcs(kBcsLoading, sorvi::platform::CurrentFileDialogs()->OpenFile({"BCS.CSV形式のデータ読み込み"_sj, BcsFilter(),
                                                                      std::filesystem::path(RegReadString("BCSFolder")),
                                                                      "BCS.CSV"}));
}

void MainTools::Chart(ChartPage page)
{
    ToolDocument* document = host_.ActiveDocument();
    if (document == nullptr)
        return;
    const char* caption = "Sorvimaxグラフ表示"_sj;
    // The hourglass while the rows are taken and the chart filled.
    std::optional<TSetCursor> hourglass;
    std::optional<ChartSource> source;
    if (!TryUse(
            *document,
            [&](KojiEstim& estim) {
                // An empty document leaves source empty, which leads to the "no data" warning
                // below. A busy document returns earlier, after TryUse's own warning.
                if (estim.Used == 0)
                    return;
                hourglass.emplace();
                source = ChartSource::From(estim);
            },
            caption))
        return;
    if (!source) {
        MsgWarning("表示データがありません."_sj, caption);
        return;
    }
    switch (page) {
    case ChartPage::Compare: chart_.FillCompareChart(&*source); break;
    case ChartPage::Profit: chart_.FillProfitChart(&*source); break;
    case ChartPage::Pie: chart_.FillPieChart(&*source); break;
    }
    // The hourglass ends before the chart window is shown.
    hourglass.reset();
    host_.ShowChart(chart_);
}

void MainTools::DornaTransfer()
{
    ToolDocument* document = host_.ActiveDocument();
    if (document == nullptr)
        return;
    const char* caption = "見積書データの転送"_sj;
    if (!ConfirmMessage("この見積書のデータをDornaに転送しますか?"_sj, caption))
        return;
    (void)TryUse(
        *document, [](KojiEstim& estim) { (void)estim.TransferToDorna(); }, caption);
}

void MainTools::PeltoTransfer()
{
    ToolDocument* document = host_.ActiveDocument();
    if (document == nullptr)
        return;
    // The transfer runs from the dialog's OK. When the document is busy, TryUse returns false,
    // which keeps the Pelto dialog open.
    host_.ShowPeltoTransfer(pelto_, [this, document](int treeLevel) {
        return TryUse(
            *document, [treeLevel](KojiEstim& estim) { (void)estim.TransferToPelto(treeLevel); }, "Peltoデータ転送"_sj);
    });
}

void MainTools::EditMasterFile(int tag)
{
    const char* name = MasterFileName(tag);
    if (name == nullptr)
        return;
    const std::filesystem::path file = LayoutFolderFile(name);
    if (file.empty())
        return;
    std::error_code error;
    // When exists fails with an error, the file counts as missing, so the warning is shown and an
    // empty file is written.
    if (!std::filesystem::exists(file, error)) {
        const std::string text = "現在のSorvi共有フォルダにはマスターファイル \""_sj + std::string(name) +
                                 "\"\n\t\tがありませんので新規に作成します.\n不明な点はヘルプをご覧下さい."_sj;
        MsgWarning(text.c_str(), "マスターの編集"_sj);
        // A file that cannot be created is reported by the opening program.
        (void)sorvi::io::WriteFileAtomically(file, "");
    }
    (void)sorvi::platform::CurrentShell()->Open(file.string());
}

void MainTools::EditItemMaster()
{
    std::string name = RegReadString("ItemFileName");
    // An empty setting falls back to the default item master name.
    if (name.empty())
        name = sorvi::startup::kDefaultItemMasterName;
    const std::optional<std::filesystem::path> chosen = AskLayoutFolderFile(
        "Sorvi見積書マスターファイルを開く"_sj, "Sorvi項目マスターファイル|*.qzItm"_sj, name + ".qzItm", "qzItm");
    if (chosen)
        host_.OpenDocument(WithExtension(*chosen, ".qzItm"));
}

void MainTools::EditLayout()
{
    const std::optional<std::filesystem::path> chosen =
        AskLayoutFolderFile("Sorvi見積書ﾚｲｱｳﾄ ﾌｧｲﾙを開く"_sj, "Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ|*.qzLay"_sj, "", "qzLay");
    if (chosen)
        (void)StartLayoutDesigner(*chosen);
}

bool MainTools::StartLayoutDesigner(std::filesystem::path layout)
{
    // The layout is made absolute against the current directory before it is passed to the
    // designer as its argument.
    layout = std::filesystem::absolute(WithExtension(std::move(layout), ".qzLay"));
    const std::filesystem::path program = programFolder_ / kLayoutDesigner;
    TSetCursor hourglass;
    if (sorvi::platform::CurrentProcessStarter()->Start(program.string(), {layout.string()}))
        return true;
    // Sjis falls back to the path's native string when the path has no CP932 form.
    MsgWarning((Sjis(program) + " を起動できませんでした."_sj).c_str(), "レイアウトの編集"_sj);
    return false;
}

} // namespace sorvi::dialogs
