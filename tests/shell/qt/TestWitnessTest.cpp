// The journeys' witness of the windows that take keys: a menu popped up
// from the menu bar and a pop-up menu without a caption are each written as
// "popup shown <title>" while they stand, a dialog once it is active.
#include "platform/qt/TestWitness.h"

#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using sorvi::test::ProcessEventsUntil;
using sorvi::test::Wait;

std::string Log(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TestWitness, MenusThatPopUpAndActiveDialogsAreWrittenWithTheirTitles)
{
    const sorvi::test::TempFolder folder("witness");
    const std::filesystem::path log = folder.Path() / "events.log";
    const sorvi::test::ScopedEnv logged("SORVIMAX_TEST_LOG", log.c_str());
    sorvi::shellqt::WitnessDialogsShown();

    QMenu file;
    file.setTitle(sorvi::platform::qt::ToQString("ファイル(&F)"_sj));
    file.addAction(QStringLiteral("Save"));
    QMenu paste;
    paste.setObjectName(QStringLiteral("PasteDataPopupMenu"));
    paste.addAction(QStringLiteral("as is"));
    // A menu shown as a plain window takes no keys as a popup.
    QMenu inline_;
    inline_.setObjectName(QStringLiteral("NotAPopup"));
    inline_.setWindowFlags(Qt::Window);

    inline_.show();
    file.popup(QPoint(20, 20));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Log(log).find("popup shown") != std::string::npos; }, Wait));
    EXPECT_EQ(QApplication::activePopupWidget(), &file);
    file.close();
    paste.popup(QPoint(40, 40));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Log(log).find("PasteDataPopupMenu") != std::string::npos; }, Wait));
    paste.close();
    inline_.close();

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Search"));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Log(log).find("dialog shown") != std::string::npos; }, Wait));
    dialog.close();

    const std::string fileTitle = sorvi::platform::qt::ToQString("ファイル(F)"_sj).toStdString();
    // The dialog's own texts follow its line.
    EXPECT_TRUE(Log(log).starts_with(
        "popup shown " + fileTitle + "\npopup closed " + fileTitle +
        "\npopup shown PasteDataPopupMenu\npopup closed PasteDataPopupMenu\ndialog shown Search\n"))
        << Log(log);
}

} // namespace
