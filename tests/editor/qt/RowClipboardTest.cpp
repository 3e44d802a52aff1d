// Rows that a document thread copies reach the desktop's clipboard through
// the GUI thread, in the text and the row format, and paste back from it.
#include "common/clipboard/ClipboardStream.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Clipboard.h"
#include "platform/qt/QtClipboard.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;
using sorvi::test::CallOnWorkerThread;

TEST(RowClipboard, RowsCopiedOnADocumentThreadGoThroughTheGuiThreadAndPasteBack)
{
    sorvi::platform::qt::QtClipboard clipboard;
    // Every later clipboard call goes to this local object, which is why it is unset again at the
    // end before it is destroyed.
    sorvi::platform::SetClipboard(&clipboard);
    sorvi::clip::ResetFormatTable();

    KojiEstim source;
    TreeBuilder tree(source);
    const int parent = tree.Add(-1, RowItem, Yen(2), Yen(100));
    source.Row(parent)->name.SetCut("Parent");
    source.Row(tree.Item(parent, 30))->name.SetCut("Child");
    tree.Finish();
    source.RecalculateAll();
    TIndexIterator rows(10);
    rows.Append(parent);
    // Sorting the selected parent by level brings in its child, so two rows are copied.
    ASSERT_EQ(source.SortByLevel(rows), 2);

    // Every change of the desktop's clipboard happens on the GUI thread: the
    // signal is taken in the thread that emits it.
    std::atomic<int> onGuiThread{0};
    // Atomic because the handler may run on either thread.
    std::atomic<int> elsewhere{0};
    QObject context;
    // A direct connection runs the handler on whichever thread emits the signal, so the counters
    // show where the clipboard really changed.
    QObject::connect(
        QGuiApplication::clipboard(), &QClipboard::dataChanged, &context,
        [&] { ++(QThread::currentThread() == QGuiApplication::instance()->thread() ? onGuiThread : elsewhere); },
        Qt::DirectConnection);
    // The copy runs off the GUI thread and its result comes back here.
    const int copied = CallOnWorkerThread([&] { return source.CopyRowsToClipboard(rows); });
    EXPECT_EQ(copied, 1);
    EXPECT_GT(onGuiThread.load(), 0);
    EXPECT_EQ(elsewhere.load(), 0);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().contains(QStringLiteral("Parent")));
    // The rows themselves travel in this custom format beside the plain text.
    const QByteArray estim = data->data(QStringLiteral("application/x-sorvi-estim-data"));
    EXPECT_TRUE(estim.contains("Child"));

    KojiEstim target;
    TreeBuilder targetTree(target);
    targetTree.Finish();
    std::vector<int> added;
    // With no stream given, the rows come from the clipboard written above into an empty document.
    const int read = CallOnWorkerThread([&] { return target.ReadRows(nullptr, 0, -1, 100000, 1, &added); });
    EXPECT_EQ(read, 2);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_STREQ(target.Row(added[0])->name, "Parent");
    EXPECT_STREQ(target.Row(added[1])->name, "Child");
    // The child is linked to the parent's new id in the target, not to its id in the source.
    EXPECT_EQ(target.Row(added[1])->parentId, added[0]);
    EXPECT_EQ(target.Row(added[0])->budgetAmount, source.Row(parent)->budgetAmount);

    // Unsets the clipboard before the local object goes out of scope.
    sorvi::platform::SetClipboard(nullptr);
}

} // namespace
