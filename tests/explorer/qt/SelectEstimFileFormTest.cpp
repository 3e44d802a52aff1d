// The explorer window as a person sees it (offscreen): its title, size,
// toolbar hints, headers and pop-up menu; the rows of the remembered folder
// drawn in Japanese with the amounts on the right; the selection kept on
// the same files through re-listing and sorting; the settings it keeps;
// and File > Open of the main window showing it.
#include "explorer/qt/SelectEstimFileForm.h"

#include "explorer/core/ExplorerColumns.h"
#include "explorer/core/ExplorerSettings.h"
#include "explorer/qt/FolderModel.h"
#include "explorer/qt/QtFolderTree.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/support/qt/QtWait.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

namespace fs = std::filesystem;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;
using sorvi::platform::qt::ToQString;

// Each test gets three estimates with different submitted amounts in a remembered folder, on the
// startup fixture's settings.
class SelectEstimFileFormTest : public sorvi::test::StartupTest {
protected:
    SelectEstimFileFormTest()
    {
        // The submitted amounts are 35,000,000, 1,200,000 and 480,000.
        Estimate("souko.qzDat", "倉庫新築工事"_sj, 35000000);
        Estimate("honsha.qzDat", "本社ビル改修工事"_sj, 1200000);
        Estimate("tenpo.qzDat", "店舗内装工事"_sj, 480000);
        RegWriteString("SelectEstimFileFormDirectory", folder.native());
    }

    // Writes an estimate into the fixture's folder with a customer and the given submitted total.
    void Estimate(const std::string& name, const char* project, long long yen)
    {
        KojiInformation h = Header(project);
        std::strcpy(h.customer, "山田商事"_sj);
        h.submittedTotal = sorvi::money::Amount::FromUnits(yen);
        WriteEstimate(folder / name, h);
    }

    // The names of the list's rows as the view shows them, top down.
    static std::vector<std::string> ShownNames(const TSelectEstimFileForm& form)
    {
        // Names come from the kFileName column of the model, in the view's row order.
        std::vector<std::string> names;
        const QAbstractItemModel* model = form.ListView1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(model->index(row, sorvi::explorer::kFileName).data().toString().toStdString());
        return names;
    }
    static std::vector<std::string> SelectedNames(const TSelectEstimFileForm& form)
    {
        // selectedRows gives one index per fully selected row. The names are sorted so comparisons
        // don't depend on the order of selection.
        std::vector<std::string> names;
        for (const QModelIndex& index : form.ListView1->selectionModel()->selectedRows(sorvi::explorer::kFileName))
            names.push_back(index.data().toString().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Makes `row` the whole selection, across all columns.
    static void Select(TSelectEstimFileForm& form, int row)
    {
        form.ListView1->selectionModel()->select(form.ListView1->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Shows the window and waits for all three estimates to be listed.
    static void Show(TSelectEstimFileForm& form)
    {
        form.ShowExplorer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ListView1->model()->rowCount() == 3; }, sorvi::test::Wait));
    }

    fs::path folder = Made(root_ / "estimates");
};

TEST_F(SelectEstimFileFormTest, TheWindowItsToolbarHeadersAndMenuSpeakJapanese)
{
    TSelectEstimFileForm form;
    // Title and size are those of a window built but not yet shown.
    EXPECT_EQ(form.windowTitle(), "Sorvimax Explorer");
    EXPECT_EQ(form.size(), QSize(813, 590));
    EXPECT_FALSE(form.isVisible());
    // Tooltips are compared in toolbar order, with separators skipped.
    const std::vector<const char*> hints = {
        "見積書ファイルを開く"_sj, "切り取り    Ctrl+X"_sj, "コピー   Ctrl+C"_sj, "貼り付け    Ctrl+V"_sj,
        "削除    Del"_sj,          "一覧表の印刷"_sj,       "表示順序の設定"_sj,  "ヘルプ"_sj};
    std::vector<QString> shown;
    for (QAction* action : form.ToolBar1->actions())
        if (!action->isSeparator())
            shown.push_back(action->toolTip());
    // Asserted first so that the loop below stays within both vectors.
    ASSERT_EQ(shown.size(), hints.size());
    for (std::size_t i = 0; i < hints.size(); ++i)
        EXPECT_EQ(shown[i], ToQString(hints[i])) << i;
    const char* headers[] = {"工事名称"_sj, "顧客名称"_sj, "見積Ｎｏ．"_sj, "見積書分類"_sj,   "提出日"_sj,
                             "担当者"_sj,   "提出金額"_sj, "現場住所"_sj,   "ファイル名称"_sj, "更新日"_sj};
    // The ten headers, in column order.
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(form.ListView1->model()->headerData(column, Qt::Horizontal).toString(), ToQString(headers[column]));
    EXPECT_TRUE(form.HelpButton->isEnabled());
    // Cut is off because nothing is selected yet.
    EXPECT_FALSE(form.FileCutButton->isEnabled());
    EXPECT_EQ(form.font().family(), "IPAPGothic");
    EXPECT_EQ(form.font().pixelSize(), 15);

    QStringList items;
    // Separators become "-" so the menu's layout can be compared as one list.
    for (QAction* action : form.PopupMenu1->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{ToQString("切り取り"_sj), ToQString("コピー"_sj), ToQString("貼り付け"_sj), "-",
                                  ToQString("削除"_sj), "-", ToQString("開く"_sj)}));
}

TEST_F(SelectEstimFileFormTest, TheRememberedFolderIsListedInJapaneseWithTheAmountsOnTheRight)
{
    TSelectEstimFileForm form;
    Show(form);
    // The rows come sorted by project name: 倉庫, 店舗, 本社.
    EXPECT_EQ(ShownNames(form), (std::vector<std::string>{"souko.qzDat", "tenpo.qzDat", "honsha.qzDat"}));
    EXPECT_EQ(form.FolderView1->GetFolderPath(), folder);
    // Lets the layout and painting finish before the viewport is grabbed.
    QCoreApplication::processEvents();

    const QImage image = form.ListView1->viewport()->grab().toImage();
    // When SORVI_DIALOG_GRABS names a folder, a picture of the window is saved there.
    if (const QByteArray grabs = qgetenv("SORVI_DIALOG_GRABS"); !grabs.isEmpty())
        form.grab().save(QString::fromUtf8(grabs) + "/SelectEstimFileForm.png");
    // For each column of pixels in the cell, the first pixel darker than gray 100 marks it as
    // inked. Returns the first and last inked columns, counted from the cell's left, or -1. Ink
    // from cell.left()+3 to +70 gives {3, 70}.
    const auto inkColumns = [&image](const QRect& cell) {
        int left = -1;
        int right = -1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    if (left < 0)
                        left = x - cell.left();
                    right = x - cell.left();
                    break;
                }
        return std::pair{left, right};
    };
    const QAbstractItemModel* model = form.ListView1->model();
    // The project names are drawn (the Japanese font has their glyphs)...
    const QRect name = form.ListView1->visualRect(model->index(0, sorvi::explorer::kProjectName));
    // inFont checks that the list's font has a glyph for U+5009.
    EXPECT_TRUE(QFontMetrics(form.ListView1->font()).inFont(QChar(0x5009))); // 倉
    const auto [nameLeft, nameRight] = inkColumns(name);
    EXPECT_GE(nameLeft, 0);
    EXPECT_LT(nameLeft, 8) << "left-aligned";
    EXPECT_GT(nameRight, 60) << "six characters drawn";
    // ...and the amounts stand on the right of their column.
    const QRect amount = form.ListView1->visualRect(model->index(1, sorvi::explorer::kSubmittedAmount));
    const auto [amountLeft, amountRight] = inkColumns(amount);
    // Right-aligned: the ink ends within 12 px of the cell's right edge.
    EXPECT_GT(amountRight, amount.width() - 12) << "right-aligned";
    EXPECT_GT(amountLeft, amount.width() / 3) << "480,000 is short of the column's width";
    // Row 1 is tenpo. Its amount is padded to twelve characters, five blanks before the seven of
    // "480,000".
    EXPECT_EQ(model->index(1, sorvi::explorer::kSubmittedAmount).data().toString(), "     480,000");
}

TEST_F(SelectEstimFileFormTest, TheSelectionStaysOnItsFilesThroughPassesSortsAndHiding)
{
    TSelectEstimFileForm form;
    Show(form);
    // Rows sort by project name, so honsha is row 2.
    Select(form, 2); // honsha
    EXPECT_EQ(SelectedNames(form), std::vector<std::string>{"honsha.qzDat"});
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(ToQString("工事名称: 本社ビル改修工事"_sj)));

    // A new file before it and one gone: a pass.
    Estimate("ato.qzDat", "圧倒工事"_sj, 10);
    fs::remove(folder / "tenpo.qzDat");
    // Re-lists at once instead of waiting for the folder watch.
    form.Logic().ListFiles();
    EXPECT_EQ(form.ListView1->model()->rowCount(), 3);
    EXPECT_EQ(SelectedNames(form), std::vector<std::string>{"honsha.qzDat"});

    // A sort by the amount, from the header.
    QHeaderView* header = form.ListView1->header();
    // A click in the middle of section 6, the submitted amount, sorts by it: 10, 1,200,000, then
    // 35,000,000.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(6) + header->sectionSize(6) / 2, header->height() / 2));
    EXPECT_EQ(ShownNames(form), (std::vector<std::string>{"ato.qzDat", "honsha.qzDat", "souko.qzDat"}));
    EXPECT_EQ(SelectedNames(form), std::vector<std::string>{"honsha.qzDat"});
    EXPECT_EQ(form.Logic().SelectedFiles(), std::vector<fs::path>{folder / "honsha.qzDat"});

    // Closed and shown again: folder, rows and selection as they were.
    form.close();
    EXPECT_FALSE(form.isVisible());
    form.ShowExplorer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Logic().List().ListedFolder(), folder);
    EXPECT_EQ(SelectedNames(form), std::vector<std::string>{"honsha.qzDat"});

    // Open hands the selected files over.
    std::vector<fs::path> opened;
    // The callback receives the paths that Open hands over.
    form.SetOpenFiles([&opened](std::vector<fs::path> paths) { opened = std::move(paths); });
    form.FileOpenClick();
    EXPECT_EQ(opened, std::vector<fs::path>{folder / "honsha.qzDat"});
}

TEST_F(SelectEstimFileFormTest, AfterAFolderChangeTheListShowsSelectedWhatTheCommandsActOn)
{
    // Another folder with fewer files: its rows take the places (and the
    // record numbers) of the rows that were selected.
    const fs::path other = Made(root_ / "other");
    WriteEstimate(other / "kita.qzDat", Header("北工場"_sj));
    WriteEstimate(other / "minami.qzDat", Header("南工場"_sj));
    TSelectEstimFileForm form;
    Show(form);
    // The test waits for the window to be active, since the keys below are sent to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, sorvi::test::Wait));
    // The file names the logic would act on, sorted like SelectedNames.
    const auto logicNames = [&form] {
        std::vector<std::string> names;
        for (const fs::path& file : form.Logic().SelectedFiles())
            names.push_back(file.filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Runs an idle turn, then reads whether each of the five file commands is enabled.
    const auto commandsOn = [&form] {
        form.IdleUpdate();
        return std::vector<bool>{form.FileOpenButton->isEnabled(), form.FileCutButton->isEnabled(),
                                 form.FileCopyButton->isEnabled(), form.FileDeleteButton->isEnabled(),
                                 form.FilePrintButton->isEnabled()};
    };
    const std::vector<bool> allOn(5, true);
    const std::vector<bool> allOff(5, false);

    form.ListView1->setFocus();
    // Ctrl+A selects all three rows.
    QTest::keyClick(form.ListView1, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(SelectedNames(form).size(), 3u);
    EXPECT_EQ(commandsOn(), allOn);

    // The other folder has two rows. Whatever stays selected, the view and the logic must agree,
    // and the commands and the memo must follow.
    form.FolderView1->SetFolderPath(other);
    ASSERT_EQ(form.Logic().List().ListedFolder(), other);
    // 南 before 北 in the bytes of CP932.
    ASSERT_EQ(ShownNames(form), (std::vector<std::string>{"minami.qzDat", "kita.qzDat"}));
    EXPECT_EQ(SelectedNames(form), logicNames()) << "drawn selected = acted on";
    // Every command is off when nothing is selected, and on otherwise.
    EXPECT_EQ(commandsOn(), SelectedNames(form).empty() ? allOff : allOn);
    EXPECT_EQ(form.Memo1->toPlainText().isEmpty(), SelectedNames(form).empty());

    // A click on a row of the new folder: that file, and every command.
    const QRect first = form.ListView1->visualRect(form.ListView1->model()->index(0, 0));
    // The first row's rectangle, taken in the other folder, is reused for the clicks.
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(SelectedNames(form), std::vector<std::string>{"minami.qzDat"});
    EXPECT_EQ(form.Logic().SelectedFiles(), std::vector<fs::path>{other / "minami.qzDat"});
    EXPECT_EQ(commandsOn(), allOn);
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(ToQString("工事名称: 南工場"_sj)));

    // Back to the first folder, all selected again, then a click on the
    // row that is drawn selected: the commands act on it.
    QTest::keyClick(form.ListView1, Qt::Key_A, Qt::ControlModifier);
    form.FolderView1->SetFolderPath(folder);
    ASSERT_EQ(form.ListView1->model()->rowCount(), 3);
    EXPECT_EQ(SelectedNames(form), logicNames());
    form.FolderView1->SetFolderPath(other);
    EXPECT_EQ(SelectedNames(form), logicNames());
    // The click lands on a row that may already be drawn selected; the logic must still end on
    // minami alone.
    QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(logicNames(), std::vector<std::string>{"minami.qzDat"});
    EXPECT_EQ(commandsOn(), allOn);
}

TEST_F(SelectEstimFileFormTest, ColumnsNobodySizedShowTheirTextsWhole)
{
    Estimate("daikibo.qzDat", "大規模修繕工事"_sj, 706800);
    // Stores ten column widths in the binary form that ValueOfIntegers makes.
    const auto storeWidths = [](const std::array<int, 10>& widths) {
        const std::string bytes = sorvi::explorer::ValueOfIntegers(widths);
        ASSERT_TRUE(RegWriteBinary("SelectEstimFileFormColumnWidth", bytes.data(), bytes.size()));
    };
    // Ten widths of 50 pixels: what a list nobody sized left behind.
    storeWidths({50, 50, 50, 50, 50, 50, 50, 50, 50, 50});
    {
        TSelectEstimFileForm form;
        form.ShowExplorer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ListView1->model()->rowCount() == 4; }, sorvi::test::Wait));
        // Each column holds its caption and every text of it whole (with
        // the margins the style draws a cell's text within).
        const QFontMetrics metrics(form.ListView1->font());
        // The cell's text sits inside a margin on each side of the focus frame: 2 × (margin + 1).
        // A margin of 2 gives 6 px.
        const int margins = 2 * (form.ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const QAbstractItemModel* model = form.ListView1->model();
        for (int column = 0; column < sorvi::explorer::kFieldCount; ++column) {
            // Each column is at least as wide as its caption needs.
            EXPECT_GE(form.ListView1->columnWidth(column), form.ListView1->header()->sectionSizeHint(column)) << column;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, column).data().toString();
                // Each column also fits every text in it, plus the margins.
                EXPECT_GE(form.ListView1->columnWidth(column), metrics.horizontalAdvance(text) + margins)
                    << text.toStdString();
            }
        }
    }

    // A folder without estimates: the widths kept at the end are those of
    // the fields' characters, wide enough for a project name of ten kanji.
    RegWriteString("SelectEstimFileFormDirectory", Made(root_ / "empty").native());
    // A value of another size reads as none.
    ASSERT_TRUE(RegWriteBinary("SelectEstimFileFormColumnWidth", "x", 1));
    {
        TSelectEstimFileForm form;
        form.ShowExplorer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        // With no rows, the project column still has room for ten kanji.
        const int tenKanji =
            QFontMetrics(form.ListView1->font()).horizontalAdvance(ToQString("大規模修繕工事大規模"_sj));
        EXPECT_GT(form.ListView1->columnWidth(sorvi::explorer::kProjectName), tenKanji);
        // Saving at the end stores the widths the form worked out, and they are read back below.
        form.SaveSettings();
    }
    sorvi::explorer::ExplorerColumns kept;
    kept.LoadSettings();
    EXPECT_TRUE(kept.WidthsStored());
    EXPECT_GT(kept.Widths()[sorvi::explorer::kProjectName], 100);

    // Widths a person chose are kept; stored ones no header can take are
    // held to what it can.
    storeWidths({140, std::numeric_limits<int>::max(), -5, 0, 50, 50, 50, 50, 50, 50});
    TSelectEstimFileForm form;
    QHeaderView* header = form.ListView1->header();
    EXPECT_EQ(header->sectionSize(0), 140);
    EXPECT_LE(header->sectionSize(1), 4000);
    EXPECT_GE(header->sectionSize(2), header->minimumSectionSize());
    EXPECT_GE(header->sectionSize(3), header->minimumSectionSize());
}

TEST_F(SelectEstimFileFormTest, TheEndKeepsPlacementColumnsAndPanes)
{
    {
        TSelectEstimFileForm form;
        Show(form);
        // A width a person chose, stored by SaveSettings.
        form.ListView1->header()->resizeSection(0, 140);
        form.SaveSettings();
    }
    EXPECT_TRUE(sorvi::explorer::LoadExplorerPlacement().has_value());
    // The pane sizes the window had are stored: 200 for the splitter, 85 for the memo.
    EXPECT_EQ(sorvi::explorer::LoadExplorerInteger("Splitter"), 200);
    EXPECT_EQ(sorvi::explorer::LoadExplorerInteger("MemoHeight"), 85);
    TSelectEstimFileForm again;
    EXPECT_EQ(again.ListView1->header()->sectionSize(0), 140);
    // A new form reads back the width, and the sort keys stay at {1}.
    EXPECT_EQ(again.Logic().Columns().SortKeys(), sorvi::explorer::ExplorerSortKeys{1});
}

TEST_F(SelectEstimFileFormTest, HostileStoredPlacesStillOpenTheWindowWhollyOnTheScreenWithEveryPane)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // A stored window rectangle by its corners, plus the splitter and memo sizes.
    struct Case {
        std::int32_t left, top, right, bottom;
        int splitter, memo;
        const char* what;
    };
    const Case cases[] = {
        {30000, 30000, 30700, 30500, 200, 85, "far off every screen"},
        {-129, 0, kMax, 500, 200, 85, "right at the largest int"},
        {kMin, kMin, kMax, kMax, kMin, kMin, "the widest corners, the least panes"},
        {kMax, kMax, kMin, kMin, kMax, kMax, "corners the wrong way round, the largest panes"},
        {100, 100, 100, 100, 0, -5, "no area, no panes"},
        {40, 30, 700, 500, 5000, 5000, "panes larger than the window"},
    };
    // Each case stores its values and builds a fresh form from them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sorvi::settings::WindowPlacement stored;
        stored.left = c.left;
        stored.top = c.top;
        stored.right = c.right;
        stored.bottom = c.bottom;
        sorvi::explorer::SaveExplorerPlacement(stored);
        sorvi::explorer::SaveExplorerInteger("Splitter", c.splitter);
        sorvi::explorer::SaveExplorerInteger("MemoHeight", c.memo);
        TSelectEstimFileForm form;
        // The form is within the work area as soon as it is built, before it is shown.
        EXPECT_TRUE(work.contains(form.geometry()))
            << form.geometry().x() << ' ' << form.geometry().y() << ' ' << form.width() << 'x' << form.height();
        Show(form);
        // A platform may put the frame where the window was asked to stand.
        const QRect asked = form.geometry().translated(form.frameGeometry().topLeft() - form.geometry().topLeft());
        EXPECT_TRUE(work.contains(form.geometry()) || work.contains(asked))
            << form.geometry().x() << ' ' << form.geometry().y() << ' ' << form.width() << 'x' << form.height();
        // Every pane keeps a positive size, whatever was stored.
        for (const QWidget* pane : {static_cast<QWidget*>(form.FolderView1), static_cast<QWidget*>(form.ListView1),
                                    static_cast<QWidget*>(form.Memo1)}) {
            EXPECT_GT(pane->width(), 0) << pane->objectName().toStdString();
            EXPECT_GT(pane->height(), 0) << pane->objectName().toStdString();
        }
        // The tree and the list stand side by side within the window's width.
        EXPECT_LE(form.FolderView1->width() + form.ListView1->width(), form.width());
    }
}

TEST_F(SelectEstimFileFormTest, TheTreeWatchesOnlyTheOpenFoldersAndReadsABurstOfChangesBesideTheListOnce)
{
    TSelectEstimFileForm form;
    Show(form);
    // The tree's model, with its watch list and reread counts.
    sorvi::explorerqt::FolderModel& model = *form.FolderView1->Model();
    const QString parent = QString::fromStdString(root_.string());
    const QString beside = QString::fromStdString((root_ / "beside").string());
    // The folders on the way down to the listed one are open and watched;
    // a folder shown closed is not.
    EXPECT_TRUE(model.Watched().contains(parent));
    EXPECT_TRUE(model.Watched().contains(QString::fromStdString(folder.string())));
    EXPECT_TRUE(model.Watched().contains(QStringLiteral("/")));
    EXPECT_FALSE(model.Watched().contains(QString::fromStdString((root_ / "share").string())));

    int rowChanges = 0;
    // Other programs may change other open folders (the temporary folder):
    // only the rows of the listed folder's parent count.
    const auto count = [&](const QModelIndex& at) { rowChanges += model.filePath(at) == parent ? 1 : 0; };
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, count);
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, count);
    // Reread counts are compared against this starting value.
    const int before = model.Rereadings(parent);
    // A folder beside the listed one made and removed fifty times.
    constexpr int kBurst = 50;
    // processEvents after each step lets the watcher see every single change.
    for (int i = 0; i < kBurst; ++i) {
        fs::create_directory(root_ / "beside");
        QCoreApplication::processEvents();
        fs::remove(root_ / "beside");
        QCoreApplication::processEvents();
    }
    // The burst ends with "beside" present. The wait ends once the model has it and no change is
    // pending.
    fs::create_directory(root_ / "beside");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model.index(beside).isValid() && !model.ChangePending(); }, sorvi::test::Wait));
    // The fifty changes are read between once and four times, and the rows change at most four
    // times.
    EXPECT_GE(model.Rereadings(parent) - before, 1);
    EXPECT_LE(model.Rereadings(parent) - before, 4) << "the burst is read a few times, not " << kBurst << " times";
    EXPECT_LE(rowChanges, 4);
    EXPECT_EQ(ShownNames(form).size(), 3u) << "the list itself is left alone";

    // Hidden, the tree watches nothing; shown again, it reads what changed.
    form.close();
    EXPECT_TRUE(model.Watched().isEmpty());
    // Removed while nothing watches; the tree must still notice when shown again.
    fs::remove(root_ / "beside");
    form.ShowExplorer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(model.Watched().contains(parent));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model.index(beside).isValid() && !model.ChangePending(); }, sorvi::test::Wait));
}

TEST_F(SelectEstimFileFormTest, ARightClickAnywherePopsUpTheWindowsMenu)
{
    TSelectEstimFileForm form;
    Show(form);
    // A context-menu event on the memo's viewport, as a right click there would send.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), form.Memo1->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(form.Memo1->viewport(), &event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.PopupMenu1->isVisible(); }, sorvi::test::Wait));
    // The menu is hidden so that it does not stay open after the test.
    form.PopupMenu1->hide();
}

TEST_F(SelectEstimFileFormTest, FileOpenOfTheMainWindowShowsTheExplorer)
{
    // The explorer exists with the main window but stays hidden until File > Open.
    auto frame = sorvi::test::StartedMainFrame(Environment(1280));
    ASSERT_NE(frame->Explorer(), nullptr);
    EXPECT_FALSE(frame->Explorer()->isVisible());
    frame->FileOpenClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Explorer()->isVisible(); }, sorvi::test::Wait));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frame->Explorer()->ListView1->model()->rowCount() == 3; }, sorvi::test::Wait));
    frame->close();
    // Closing the main window removes the explorer and stores its placement.
    EXPECT_EQ(frame->Explorer(), nullptr) << "gone with the main window's close";
    EXPECT_TRUE(sorvi::explorer::LoadExplorerPlacement().has_value());
}

TEST_F(SelectEstimFileFormTest, AMainWindowClosedWithoutFileOpenStoresTheExplorersSettingsAllTheSame)
{
    auto frame = sorvi::test::StartedMainFrame(Environment(1280));
    // Nothing is stored before the close, so the placement and splitter checked below come from
    // it.
    ASSERT_FALSE(sorvi::explorer::LoadExplorerPlacement().has_value());
    frame->close();
    EXPECT_EQ(frame->Explorer(), nullptr);
    EXPECT_TRUE(sorvi::explorer::LoadExplorerPlacement().has_value());
    EXPECT_NE(sorvi::explorer::LoadExplorerInteger("Splitter"), std::nullopt);
}

} // namespace
