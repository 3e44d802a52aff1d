// The explorer window's file commands, drops and folder tree (offscreen):
// Delete into the desktop's trash with the row gone at a later idle turn,
// Paste offered whenever the clipboard holds local files, Ctrl+C of the
// window, a drop on a folder of the tree, and the hidden data folder
// reached by the tree.
#include "explorer/qt/ExplorerDragDrop.h"
#include "explorer/qt/QtFolderTree.h"
#include "explorer/qt/SelectEstimFileForm.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/support/qt/QtWait.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/Services.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtTrash.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;
using sorvi::platform::MessageAnswer;

// Waits (events running) until the condition holds, for at most the
// widget tests' wait; a failed wait fails the test, unlike Qt's QTRY_.
template <typename Condition>
bool Eventually(Condition condition)
{
    // qWaitFor runs pending events between checks and returns true as soon as the condition holds,
    // or false once sorvi::test::Wait has passed; the callers put the result in ASSERT or EXPECT.
    return QTest::qWaitFor(condition, sorvi::test::Wait);
}

// Each test gets a fresh settings environment with an "estimates" folder holding two estimates.
// That folder is stored as the explorer's remembered folder, the program's clipboard goes through
// Qt, and the trash sits in a private data home.
class ExplorerFilesFormTest : public sorvi::test::SettingsTestEnvironment {
protected:
    // The members below are built before this body runs, in the order they are declared. So folder
    // and share exist, and XDG_DATA_HOME already points at share, by the time the estimates are
    // written and the trash is installed.
    ExplorerFilesFormTest()
    {
        WriteEstimate(folder / "one.qzDat", Header("one"));
        WriteEstimate(folder / "two.qzDat", Header("two"));
        // The explorer lists the folder stored under this key, so its list opens on these two
        // files.
        RegWriteString("SelectEstimFileFormDirectory", folder.native());
        // The platform keeps a pointer to the fixture's clipboard member; the destructor takes it
        // back before that member goes.
        sorvi::platform::SetClipboard(&clipboard);
        // With XDG_DATA_HOME on share, the Delete test expects trashed files under share/Trash.
        sorvi::platform::InstallTrash(std::make_shared<sorvi::platform::qt::QtTrash>());
    }
    // The pointer is cleared here because the clipboard member is destroyed after this body.
    ~ExplorerFilesFormTest() override { sorvi::platform::SetClipboard(nullptr); }

    // Waits until the window is exposed, lists `rows` rows and is the active window. Key clicks
    // and idle turns that follow then act on a fully shown window.
    static void ShowActive(TSelectEstimFileForm& form, int rows)
    {
        form.ShowExplorer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(Eventually([&] { return (form.ListView1->model()->rowCount()) == (rows); }));
        ASSERT_TRUE(Eventually([&] { return form.isActiveWindow(); }));
    }
    // ClearAndSelect with Rows makes row 0, across every column, the whole selection. Rows are in
    // the list's order, so row 0 is whichever file sorts first.
    static void SelectFirstRow(TSelectEstimFileForm& form)
    {
        form.ListView1->selectionModel()->select(form.ListView1->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Puts new data on the system clipboard as another program would, and Qt's clipboard takes the
    // QMimeData over. With an empty text, only the URLs are offered.
    static void OtherProgramCopies(const QString& text, const QList<QUrl>& urls)
    {
        auto* data = new QMimeData;
        if (!text.isEmpty())
            data->setText(text);
        data->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // Both folders lie under the base fixture's root_, so each test starts with them empty.
    fs::path folder = Made(root_ / "estimates");
    fs::path share = Made(root_ / "share");
    // The override holds for the fixture's lifetime, so the desktop trash is share/Trash rather
    // than the user's own.
    sorvi::test::ScopedEnv dataHome{"XDG_DATA_HOME", share.c_str()};
    // Message boxes are answered from the queue filled by QueueAnswer, and what they showed is
    // recorded.
    sorvi::platform::ScopedRecordingServices services;
    // This Qt-backed clipboard is the one the constructor hands to SetClipboard.
    sorvi::platform::qt::QtClipboard clipboard;
};

TEST_F(ExplorerFilesFormTest, DeleteMovesTheFileToTheTrashAndItsRowGoesAtTheNextIdleTurn)
{
    sorvi::platform::InstallTrash(std::make_shared<sorvi::platform::qt::QtTrash>());
    TSelectEstimFileForm form;
    ShowActive(form, 2);
    SelectFirstRow(form);
    // The queued Yes answers the confirmation that Delete asks before moving the file.
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    form.Commands().FileDeleteClick();
    EXPECT_FALSE(fs::exists(folder / "one.qzDat"));
    // The file and its .trashinfo record land in the files and info folders of the desktop trash
    // layout.
    EXPECT_TRUE(fs::exists(share / "Trash" / "files" / "one.qzDat"));
    EXPECT_TRUE(fs::exists(share / "Trash" / "info" / "one.qzDat.trashinfo"));
    // Right after the command the list still has both rows: the command itself does not re-read
    // the folder.
    EXPECT_EQ(form.ListView1->model()->rowCount(), 2) << "not at once";
    // Each poll runs an idle turn by hand; the row goes only on such a turn.
    EXPECT_TRUE(Eventually([&form] {
        form.IdleUpdate();
        return form.ListView1->model()->rowCount() == 1;
    }));
}

TEST_F(ExplorerFilesFormTest, PasteIsOfferedWhenTheClipboardHoldsLocalFilesInAnyOrder)
{
    TSelectEstimFileForm form;
    ShowActive(form, 2);
    // processEvents lets the clipboard's change notice reach the form before the idle turn works
    // out whether Paste is on.
    const auto pasteAfterChange = [&form] {
        QCoreApplication::processEvents();
        form.IdleUpdate();
        return form.FilePasteButton->isEnabled();
    };
    // Text on the clipboard beside a local file URL still turns Paste on.
    OtherProgramCopies("text first", {QUrl::fromLocalFile("/tmp/a.qzDat")});
    EXPECT_TRUE(pasteAfterChange());
    // A URL that is not a local file, alone, leaves Paste off.
    OtherProgramCopies({}, {QUrl("http://example.invalid/a.qzDat")});
    EXPECT_FALSE(pasteAfterChange()) << "an address that is no local file";
}

TEST_F(ExplorerFilesFormTest, CtrlCOfTheWindowCopiesTheSelectedFileAndCtrlVPastesIt)
{
    TSelectEstimFileForm form;
    ShowActive(form, 2);
    SelectFirstRow(form);
    // Copy is enabled from the selection on an idle turn, so one is run before the button is
    // checked.
    form.IdleUpdate();
    ASSERT_TRUE(form.FileCopyButton->isEnabled());
    // The key goes to the list, and the window's Ctrl+C shortcut handles it.
    QTest::keyClick(form.ListView1, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The copied file travels as a file URL of its full path.
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString((folder / "one.qzDat").native()))});
    // The x-special/gnome-copied-files format starts with "copy" on its own line, where a cut
    // would say "cut".
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith("copy\n"));
    // Lets the clipboard change reach the form before the idle turn re-enables Paste.
    QCoreApplication::processEvents();
    form.IdleUpdate();
    ASSERT_TRUE(form.FilePasteButton->isEnabled());
    QTest::keyClick(form.ListView1, Qt::Key_V, Qt::ControlModifier);
    // A paste into the file's own folder makes "one(1).qzDat" beside one.qzDat instead of
    // replacing it.
    EXPECT_TRUE(fs::exists(folder / "one(1).qzDat"));
}

TEST_F(ExplorerFilesFormTest, AFileDroppedOnAFolderOfTheTreeMovesThereAndTheSourceIsToldOfACopy)
{
    const fs::path target = Made(root_ / "target");
    const fs::path outside = Made(root_ / "outside");
    sorvi::test::WriteWholeFile(outside / "far.qzDat", "far");
    TSelectEstimFileForm form;
    ShowActive(form, 2);
    sorvi::explorerqt::QtFolderTree& tree = *form.FolderView1;
    // The tree fills in as the folders are read, so the test waits for target's node to appear.
    ASSERT_TRUE(Eventually([&] { return tree.IndexOf(target).isValid(); }));
    // Scrolling first gives the row a rectangle inside the viewport.
    tree.scrollTo(tree.IndexOf(target));
    // On the folder's name, near its start (a long line goes on past the view).
    const QRect line = tree.visualRect(tree.IndexOf(target));
    // The point is 30 px into the line, but held inside the viewport. With a viewport 20 px wide,
    // x would be 19.
    const QPoint inTree(std::min(line.left() + 30, tree.viewport()->width() - 1), line.center().y());
    EXPECT_EQ(tree.NodeAt(inTree.x(), inTree.y()), target);
    // NodeAt answers for the whole width of a line, not only for the folder's label.
    EXPECT_EQ(tree.NodeAt(tree.viewport()->width() - 1, inTree.y()), target) << "anywhere on its line";
    // The drag events go to the form, so the point is mapped from viewport to form coordinates.
    const QPoint at = tree.viewport()->mapTo(&form, inTree);
    // Neither viewport takes drops; the form alone receives them and finds the folder from the
    // point.
    EXPECT_FALSE(tree.viewport()->acceptDrops());
    EXPECT_FALSE(form.ListView1->viewport()->acceptDrops());
    EXPECT_TRUE(form.acceptDrops());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString((outside / "far.qzDat").native()))});
    // The drag offers both copy and move, and the form chooses between them.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The folder under the pointer is marked while the tree's current folder stays the listed one.
    EXPECT_EQ(tree.DropHighlight(), target) << "the folder under the pointer is marked";
    EXPECT_EQ(tree.GetFolderPath(), folder) << "not selected";
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&form, &drop);
    // The file was moved, but the event reports Copy, which the test's name calls telling the
    // source of a copy.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(fs::exists(target / "far.qzDat"));
    EXPECT_FALSE(fs::exists(outside / "far.qzDat"));
    // The mark is cleared once the drop is done.
    EXPECT_TRUE(tree.DropHighlight().empty());
}

TEST(ExplorerFolderTreeTest, TheHiddenDataFolderIsInTheTreeAndOtherHiddenFoldersAreNot)
{
    // This test runs without the fixture, so it builds its own home layout in a temporary folder.
    sorvi::test::TempFolder temp{"sorvi-tree"};
    const fs::path home = temp / "home";
    const fs::path share = home / ".local" / "share";
    const fs::path data = share / "Sorvimax";
    fs::create_directories(data);
    fs::create_directories(home / ".cache");
    fs::create_directories(home / "estimates");
    WriteEstimate(data / "home.qzDat", Header("h"));
    WriteEstimate(home / "estimates" / "a.qzDat", Header("a"));
    // With SORVIMAX_HOME unset and XDG_DATA_HOME on share, the data folder the tree should reach
    // is share/Sorvimax, inside the hidden .local.
    const sorvi::test::ScopedEnv noHome{"SORVIMAX_HOME", nullptr};
    const sorvi::test::ScopedEnv xdg{"XDG_DATA_HOME", share.c_str()};
    // These are set before any setting is written below.
    const sorvi::test::ScopedEnv config{"XDG_CONFIG_HOME", (temp / "config").c_str()};
    sorvi::platform::ScopedRecordingServices services;
    RegWriteString("SelectEstimFileFormDirectory", (home / "estimates").native());

    TSelectEstimFileForm form;
    form.ShowExplorer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Only a.qzDat lies in the remembered folder.
    ASSERT_TRUE(Eventually([&] { return (form.ListView1->model()->rowCount()) == (1); }));
    sorvi::explorerqt::QtFolderTree& tree = *form.FolderView1;
    EXPECT_EQ(form.Logic().List().ListedFolder(), home / "estimates");
    // Collects the names of the rows the tree does not hide under `parent`, sorted. Hiding rows is
    // how the tree keeps hidden folders out.
    const auto shownChildren = [&tree](const QModelIndex& parent) {
        QStringList names;
        for (int row = 0; row < tree.model()->rowCount(parent); ++row)
            if (!tree.isRowHidden(row, parent))
                names << tree.model()->index(row, 0, parent).data().toString();
        names.sort();
        return names;
    };
    // The way to the data folder is among the home's folders, beside the
    // remembered one; the home's other hidden folders are not.
    const QModelIndex homeIndex = tree.IndexOf(home);
    // The hidden .cache does not show, while .local, the way down to the data folder, does.
    ASSERT_TRUE(Eventually([&] { return (shownChildren(homeIndex)) == ((QStringList{".local", "estimates"})); }));
    // The user opens it there, as any folder.
    tree.SetFolderPath(data);
    ASSERT_TRUE(Eventually([&] { return (form.ListView1->model()->rowCount()) == (1); }));
    EXPECT_EQ(form.Logic().List().ListedFolder(), data);
    // Under share, only the data folder is shown.
    ASSERT_TRUE(Eventually([&] { return (shownChildren(tree.IndexOf(share))) == (QStringList{"Sorvimax"}); }));
    // Opening the data folder does not change which of home's folders are shown.
    EXPECT_EQ(shownChildren(homeIndex), (QStringList{".local", "estimates"}));
}

} // namespace
