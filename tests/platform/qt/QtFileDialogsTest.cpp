#include "platform/qt/QtFileDialogs.h"

#include "common/text/SjisLiteral.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using sorvi::platform::FileDialogRequest;
using sorvi::platform::qt::QtFileDialogs;
using sorvi::test::CallOnWorkerThread;
using sorvi::test::TempFolder;
using sorvi::test::WhenModalShown;
using sorvi::test::WriteWholeFile;

struct Seen {
    QString title;
    QStringList filters;
    QString folder;
    QStringList proposed;
};

// Answers the next file dialog: chooses the named file of its folder, or
// cancels it when the name is empty; records what it showed. A choice the
// dialog does not take cancels it.
void AnswerNextDialog(Seen& seen, const QString& choose)
{
    WhenModalShown<QFileDialog>([&seen, choose](QFileDialog& dialog) {
        seen = {dialog.windowTitle(), dialog.nameFilters(), dialog.directory().absolutePath(), dialog.selectedFiles()};
        if (choose.isEmpty()) {
            dialog.reject();
            return;
        }
        // Typed into the name field and confirmed with Enter.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(choose);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.reject();
    });
}

// A folder whose name CP932 cannot hold: paths stay native.
class QtFileDialogsTest : public testing::Test {
protected:
    TempFolder temp_{"sorvi-qt-dialogs"};
    const fs::path folder_ = temp_ / fs::path(u8"d\u00E9p\u00F4t");
    QtFileDialogs dialogs_;

    void SetUp() override
    {
        fs::create_directories(folder_);
        WriteWholeFile(folder_ / "a.qzDat", "QzDat300\r\n");
    }
    QString Folder() const { return QString::fromStdString(folder_.string()); }
};

TEST_F(QtFileDialogsTest, ADialogAskedByAWorkerThreadShowsTheRequestAndGivesTheChosenFile)
{
    FileDialogRequest request;
    request.title = "単価ＦＤの選択 C:\\"_sj;
    // The second byte of 「ポ」 is the byte of '|'.
    request.filter = "ポンプ見積書|*.qzDat;*.qzItm|すべてのﾌｧｲﾙ|*.*"_sj;
    request.initialFolder = folder_;
    request.fileName = "a.qzDat";
    Seen seen;
    AnswerNextDialog(seen, QStringLiteral("a.qzDat"));

    const auto chosen = CallOnWorkerThread([&] { return dialogs_.OpenFile(request); });

    EXPECT_EQ(chosen, std::optional<fs::path>(folder_ / "a.qzDat"));
    EXPECT_EQ(seen.title, QString::fromUtf16(u"単価ＦＤの選択 C:¥"));
    EXPECT_EQ(seen.filters, QStringList({QString::fromUtf16(u"ポンプ見積書 (*.qzDat *.qzItm)"),
                                         QString::fromUtf16(u"すべてのﾌｧｲﾙ (*.*)")}));
    EXPECT_EQ(seen.folder, Folder());
    EXPECT_EQ(seen.proposed, QStringList({Folder() + QStringLiteral("/a.qzDat")}));
}

TEST_F(QtFileDialogsTest, ACancelledDialogGivesNoFileAndADialogOnTheGuiThreadIsShownDirectly)
{
    Seen seen;
    AnswerNextDialog(seen, QString());
    EXPECT_EQ(dialogs_.OpenFile({"x", "", folder_, ""}), std::nullopt);
    EXPECT_EQ(seen.folder, Folder());

    AnswerNextDialog(seen, QStringLiteral("a.qzDat"));
    EXPECT_EQ(dialogs_.OpenFile({"x", "", folder_, ""}), std::optional<fs::path>(folder_ / "a.qzDat"));
}

// A name typed without extension is looked for with the request's default
// extension; without one, such a name is not found and the dialog stays.
TEST_F(QtFileDialogsTest, TheOpenDialogFindsATypedNameWithoutExtensionByTheDefaultExtension)
{
    const fs::path layout = folder_ / fs::path(u8"\u898B\u7A4D \u69D8\u5F0F.qzLay"); // 見積 様式.qzLay
    WriteWholeFile(layout, "Hdr");
    const QString typed = QString::fromUtf16(u"\u898B\u7A4D \u69D8\u5F0F");
    FileDialogRequest request{"layout", "layouts|*.qzLay"_sj, folder_, ""};
    request.defaultExtension = "qzLay";
    Seen seen;
    AnswerNextDialog(seen, typed);
    EXPECT_EQ(CallOnWorkerThread([&] { return dialogs_.OpenFile(request); }), std::optional<fs::path>(layout));

    request.defaultExtension.clear();
    // The dialog's "not found" box is answered, then the dialog is cancelled.
    WhenModalShown<QFileDialog>([typed](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(typed);
        WhenModalShown<QMessageBox>([](QMessageBox& box) { box.accept(); });
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.reject();
    });
    EXPECT_EQ(CallOnWorkerThread([&] { return dialogs_.OpenFile(request); }), std::nullopt);
}

TEST_F(QtFileDialogsTest, TheSaveDialogStartsOnTheRequestsFilterAndAppendsTheSelectedFiltersExtension)
{
    FileDialogRequest request{"save", "est|*.qzDat|item|*.qzItm", folder_, "B"};
    request.filterIndex = 2;
    QString selectedFilter;
    WhenModalShown<QFileDialog>([&](QFileDialog& dialog) {
        selectedFilter = dialog.selectedNameFilter();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("B"));
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.reject();
    });
    const auto chosen = CallOnWorkerThread([&] { return dialogs_.SaveFile(request); });
    EXPECT_EQ(selectedFilter, QStringLiteral("item (*.qzItm)"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, folder_ / "B.qzItm");
    EXPECT_EQ(chosen->filterIndex, 2);

    // Cancelled: nothing.
    WhenModalShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(dialogs_.SaveFile(request));
}

} // namespace
