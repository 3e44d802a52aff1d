// The explorer's column-order dialog offscreen: its caption, size, places
// and arrows, the moves that keep the list focused, and its OK and Cancel
// through the explorer's button.
#include "explorer/qt/SetExplorerColumnOrderForm.h"
#include "explorer/qt/SelectEstimFileForm.h"

#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using sorvi::platform::qt::ToQString;

// Ten columns in their stored order, 0 to 9. The dialog opens on this order, and Result() gives it
// back unchanged until an item actually moves.
const sorvi::explorer::ExplorerColumnOrder kOrderAsStored = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Reads the list's item texts from top to bottom, so the tests can check which caption sits in
// which row after a move.
QStringList ListedCaptions(const TSetExplorerColumnOrderForm& dialog)
{
    QStringList captions;
    for (int i = 0; i < dialog.ListBox1->count(); ++i)
        captions << dialog.ListBox1->item(i)->text();
    return captions;
}

TEST(SetExplorerColumnOrderFormTest, TheDialogStandsWhereItsControlsBelongAndMovesKeepTheListFocused)
{
    TSetExplorerColumnOrderForm dialog(kOrderAsStored);
    EXPECT_EQ(dialog.windowTitle(), ToQString("表示順序の設定"_sj));
    EXPECT_EQ(dialog.size(), QSize(301, 193));
    // A minimum size equal to the maximum size means the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.font().pixelSize(), 15);
    EXPECT_EQ(dialog.ListBox1->geometry(), QRect(8, 8, 137, 177));
    EXPECT_EQ(dialog.MoveUpBtn->geometry(), QRect(160, 72, 23, 22));
    EXPECT_EQ(dialog.MoveDownBtn->geometry(), QRect(160, 104, 23, 22));
    EXPECT_EQ(dialog.MoveUpBtn->arrowType(), Qt::UpArrow);
    EXPECT_EQ(dialog.MoveDownBtn->arrowType(), Qt::DownArrow);
    EXPECT_EQ(dialog.OkButton->geometry(), QRect(200, 72, 89, 29));
    EXPECT_EQ(dialog.CancelButton->geometry(), QRect(200, 112, 89, 29));
    EXPECT_EQ(dialog.HelpButton->geometry(), QRect(200, 152, 89, 29));
    EXPECT_EQ(dialog.CancelButton->text(), ToQString("キャンセル"_sj));
    EXPECT_EQ(dialog.HelpButton->text(), ToQString("ヘルプ(&H)"_sj));
    // This is an ASSERT rather than an EXPECT because the steps below use rows 1 and 9, which need
    // all ten rows to be present.
    ASSERT_EQ(dialog.ListBox1->count(), 10);
    EXPECT_EQ(dialog.ListBox1->visualItemRect(dialog.ListBox1->item(0)).height(), 15);
    EXPECT_EQ(dialog.ListBox1->currentRow(), 0);

    dialog.show();
    // The focus checks that follow only mean something once the window is really active.
    // Offscreen, showing it is not enough on its own.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.ListBox1->hasFocus());
    // Focus goes to OK first, so the check after the click shows that the arrow button hands focus
    // back to the list.
    dialog.OkButton->setFocus();
    QTest::mouseClick(dialog.MoveUpBtn, Qt::LeftButton); // at the top: nothing
    EXPECT_EQ(dialog.Result(), kOrderAsStored);
    EXPECT_TRUE(dialog.ListBox1->hasFocus());
    // Moving row 0 down swaps the first two columns. The current row follows the moved item to row
    // 1, and the two captions show the swap.
    QTest::mouseClick(dialog.MoveDownBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.ListBox1->currentRow(), 1);
    EXPECT_EQ(ListedCaptions(dialog).mid(0, 2), (QStringList{ToQString("顧客名称"_sj), ToQString("工事名称"_sj)}));
    // Row 9 is the last row, so the down arrow has no effect there. Result keeps only the earlier
    // swap, {1, 0, 2, ..., 9}.
    dialog.ListBox1->setCurrentRow(9);
    QTest::mouseClick(dialog.MoveDownBtn, Qt::LeftButton); // at the bottom: nothing
    EXPECT_EQ(dialog.Result(), (sorvi::explorer::ExplorerColumnOrder{1, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Closes the shown dialog before it goes out of scope.
    dialog.reject();
}

// Writes two estimate files, "b" and "a", into one folder. It then stores that folder in the
// registry value the explorer reads, so the explorer opens on these two estimates.
class ColumnOrderButtonTest : public sorvi::test::StartupTest {
protected:
    ColumnOrderButtonTest()
    {
        // The files are written in the order b, a, so a sorted list cannot just repeat the order
        // they were written in.
        for (const char* name : {"b", "a"}) {
            KojiInformation h = sorvi::explorer::test::Header(name);
            sorvi::explorer::test::WriteEstimate(folder / (std::string(name) + ".qzDat"), h);
        }
        RegWriteString("SelectEstimFileFormDirectory", folder.native());
    }
    // Reads the model's horizontal header caption. After OK, this caption shows which column now
    // stands at each index.
    static QString HeaderText(const TSelectEstimFileForm& form, int column)
    {
        return form.ListView1->model()->headerData(column, Qt::Horizontal).toString();
    }

    // A member initializer runs before the constructor body, so the folder exists before the files
    // are written into it.
    std::filesystem::path folder = Made(root_ / "estimates");
};

TEST_F(ColumnOrderButtonTest, OkShowsTheColumnsInTheNewOrderWithTheirWidthsAndCancelChangesNothing)
{
    TSelectEstimFileForm form;
    form.ShowExplorer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ListView1->model()->rowCount() == 2; }, sorvi::test::Wait));
    QHeaderView* header = form.ListView1->header();
    // Two different widths, so the test can see whether each width travels with its column when
    // the order changes.
    header->resizeSection(0, 140);
    header->resizeSection(1, 90);
    form.ListView1->selectAll();

    // Registers a callback to act on the dialog once it is shown modally. The button click below
    // then opens the dialog, and the callback runs while the dialog is modal.
    sorvi::test::WhenModalShown<TSetExplorerColumnOrderForm>([](TSetExplorerColumnOrderForm& dialog) {
        QTest::mouseClick(dialog.MoveDownBtn, Qt::LeftButton);
        dialog.CancelButton->click();
    });
    form.SetColumnOrderButtonClick();
    // After Cancel, the first column still has the caption it had before.
    EXPECT_EQ(HeaderText(form, 0), ToQString("工事名称"_sj));
    // The selection made before the dialog is kept.
    EXPECT_EQ(form.ListView1->selectionModel()->selectedRows().size(), 2);

    // The same down move, but with OK this time. The first two columns trade places.
    sorvi::test::WhenModalShown<TSetExplorerColumnOrderForm>([](TSetExplorerColumnOrderForm& dialog) {
        QTest::mouseClick(dialog.MoveDownBtn, Qt::LeftButton);
        dialog.OkButton->click();
    });
    form.SetColumnOrderButtonClick();
    EXPECT_EQ(HeaderText(form, 0), ToQString("顧客名称"_sj));
    EXPECT_EQ(HeaderText(form, 1), ToQString("工事名称"_sj));
    // Each width went with its column: the customer column brings its 90 to index 0, and the
    // project column brings its 140 to index 1.
    EXPECT_EQ(header->sectionSize(0), 90);
    EXPECT_EQ(header->sectionSize(1), 140);
    ASSERT_EQ(form.ListView1->model()->rowCount(), 2);
    // Rows sorted by the project name, now in the second column.
    EXPECT_EQ(form.ListView1->model()->index(0, 1).data().toString(), "a");
    EXPECT_EQ(form.ListView1->model()->index(1, 1).data().toString(), "b");
    // The customer column is now first and holds an empty string for this estimate.
    EXPECT_EQ(form.ListView1->model()->index(0, 0).data().toString(), "");
}

} // namespace
