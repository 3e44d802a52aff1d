// The estimate window on Qt (offscreen): the caption and icon of the
// window core on its sub-window, the client width of the screen bitmap, the
// vertical scroll bar and 5 pixels, the close protocol that asks the core's
// close question before the editor is asked to end, the input method as the
// editor's cells ask for it, and the editor's questions in Qt message boxes.
#include "shell/qt/EstimateForm.h"

#include "editor/EstimEditorMain.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtText.h"
#include "screen/WinManager.h"
#include "tests/editor/CellScreen.h"
#include "tests/support/qt/QtWait.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QAbstractButton>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using sorvi::platform::qt::ToQString;
using sorvi::test::ProcessEventsUntil;

using sorvi::test::Wait;

class EstimateFormWidget : public sorvi::estimate::test::EstimateTest {
protected:
    void TearDown() override
    {
        area.closeAllSubWindows();
        EXPECT_TRUE(ProcessEventsUntil([this] { return area.subWindowList().isEmpty(); }, Wait));
        EstimateTest::TearDown();
    }

    TMDICEstim* Open(const fs::path& path,
                     const sorvi::shellqt::DocumentRoutineFactory& factory = sorvi::shellqt::EditorRoutine)
    {
        auto* form = new TMDICEstim(&area, path, 23, 8, factory);
        area.show();
        return form;
    }

    // Closes a modified window without saving. A close that finds the
    // document thread at work (the focus leaving the window wakes it) is
    // refused and asked again.
    void CloseWithoutSaving(QPointer<TMDICEstim>& form)
    {
        for (int attempt = 0; attempt < 10 && !form.isNull(); ++attempt) {
            services.boxes->QueueAnswer(sorvi::platform::MessageAnswer::No);
            form->SubWindow()->close();
            ProcessEventsUntil([&] { return form.isNull(); }, Wait / 2);
        }
        EXPECT_TRUE(form.isNull());
    }

    sorvi::platform::ScopedRecordingServices services;
    sorvi::test::TempFolder temp{"estimate-form"};
    sorvi::test::TempFolder config{"estimate-form-config"};
    sorvi::test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
    QMdiArea area;
};

TEST_F(EstimateFormWidget, TheSubWindowShowsTheCoresCaptionIconAndClientWidth)
{
    QPointer<TMDICEstim> form = Open({});
    QMdiSubWindow* sub = form->SubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), ToQString(form->Core().Caption().text));
    EXPECT_TRUE(sub->windowTitle().startsWith(ToQString("新規見積-"_sj)));
    const int barWidth = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(form->width(), form->TextScreen()->PixelWidth + barWidth + 5);
    // What a person sees: the caption bar over the screen, at least as wide
    // as the client.
    const QImage shot = sub->grab().toImage();
    EXPECT_GE(shot.width(), form->width());

    // An item-master file has its own icon.
    KojiEstim item;
    item.Clear();
    const fs::path itemPath = temp.Path() / "x.qzItm";
    ASSERT_EQ(item.Save(itemPath), 1);
    QPointer<TMDICEstim> second = Open(itemPath);
    EXPECT_EQ(second->SubWindow()->windowTitle(), ToQString(itemPath.string() + "  [項目マスターファイル]"_sj));
    const QImage estimateIcon = sub->windowIcon().pixmap(16, 16).toImage();
    const QImage itemIcon = second->SubWindow()->windowIcon().pixmap(16, 16).toImage();
    EXPECT_FALSE(estimateIcon.isNull());
    EXPECT_FALSE(itemIcon.isNull());
    EXPECT_NE(estimateIcon, itemIcon);
    EXPECT_EQ(estimateIcon, sorvi::shellqt::EstimateWindowIcon("SUBICON").pixmap(16, 16).toImage());
}

TEST_F(EstimateFormWidget, AnUnmodifiedEstimateClosesWithoutAQuestion)
{
    QPointer<TMDICEstim> form = Open({});
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->ThreadReady(); }, Wait));
    form->SubWindow()->close();
    EXPECT_TRUE(ProcessEventsUntil([&] { return form.isNull(); }, Wait));
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(EstimateFormWidget, AModifiedEstimateStaysOpenWhenTheQuestionIsCancelled)
{
    QPointer<TMDICEstim> form = Open({});
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->ThreadReady(); }, Wait));
    {
        const sorvi::editor::DocumentAccess access(*form->Core().Slot());
        ASSERT_NE(access.Document(), nullptr);
        access.Document()->changed = 1;
    }
    services.boxes->QueueAnswer(sorvi::platform::MessageAnswer::Cancel);
    form->SubWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isNull());
    EXPECT_EQ(services.boxes->Count(), 1u);
    // No: it closes.
    services.boxes->QueueAnswer(sorvi::platform::MessageAnswer::No);
    form->SubWindow()->close();
    EXPECT_TRUE(ProcessEventsUntil([&] { return form.isNull(); }, Wait));
}

// The first live row's name, once the document thread lets the document go.
std::string FirstRowName(TMDICEstim& form)
{
    std::string name;
    EXPECT_TRUE(ProcessEventsUntil(
        [&] {
            const sorvi::editor::DocumentAccess access(*form.Core().Slot());
            if (access.Document() == nullptr)
                return false;
            for (int id = 0; id < access.Document()->RowCount(); ++id)
                if (access.Document()->Row(id)->inUse != 0) {
                    name = access.Document()->Row(id)->name;
                    return true;
                }
            return false;
        },
        Wait));
    return name;
}

TEST_F(EstimateFormWidget, TheInputMethodIsOpenInNameCellsAndItsCommitsArriveInCp932)
{
    using namespace sorvi::editor::test;
    QPointer<TMDICEstim> form =
        Open({}, [](const fs::path& path, std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot) {
            return sorvi::editor::EstimEditorMain(std::move(slot), path, CellScreens(StandardCells));
        });
    QWidget* widget = form;
    // The cursor starts in the name cell of the empty line.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return form->ThreadReady() && widget->inputMethodQuery(Qt::ImEnabled).toBool(); }, Wait));
    EXPECT_TRUE(form->testAttribute(Qt::WA_InputMethodEnabled));

    sorvi::test::CommitInputMethodText(form, QString::fromUtf16(u"基礎"));
    // A character CP932 cannot hold is refused whole, with a beep.
    sorvi::test::CommitInputMethodText(form, QString::fromUtf16(u"€"));
    EXPECT_EQ(services.beeper->Beeps().size(), 1u);

    // Enter twice: the second name, then the item code, typed without the
    // input method.
    QTest::keyClick(form, Qt::Key_Return);
    QTest::keyClick(form, Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !widget->inputMethodQuery(Qt::ImEnabled).toBool(); }, Wait));
    EXPECT_FALSE(form->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(FirstRowName(*form), "基礎"_sj);
    EXPECT_EQ(services.beeper->Beeps().size(), 1u);
    CloseWithoutSaving(form);
}

TEST_F(EstimateFormWidget, TheTargetAmountQuestionShowsTheYenSignBeforeTheAmount)
{
    // A row KISO whose two items come to 2,000 at the standard price, on
    // the submitted estimate screen.
    KojiEstim estimate;
    sorvi::estimate::test::TreeBuilder tree(estimate);
    const int parent = tree.Add(-1, RowItem);
    estimate.Row(parent)->name.SetCut("KISO");
    tree.Item(parent, 1000);
    tree.Item(parent, 1000);
    tree.Finish();
    estimate.RecalculateAll();
    estimate.header.lastInputScreen = 3;
    const fs::path path = temp.Path() / "target.qzDat";
    ASSERT_EQ(estimate.Save(path), 1);

    QPointer<TMDICEstim> form = Open(path);
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->ThreadReady(); }, Wait));
    sorvi::platform::InstallMessageBoxes(std::make_shared<sorvi::platform::qt::QtMessageBoxes>());
    QString text;
    QImage shot;
    sorvi::test::WhenModalShown<QMessageBox>(
        [&](QMessageBox& box) {
            text = box.text();
            shot = box.grab().toImage();
            QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        },
        Wait);
    // The amount cell of the row: 2,166 lies closest to 108 %.
    QTest::keyClick(form, Qt::Key_Right, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(form, Qt::Key_Backspace);
    QTest::keyClicks(form, "2166");
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_TRUE(ProcessEventsUntil([&] { return !text.isEmpty(); }, Wait));
    sorvi::platform::InstallMessageBoxes(services.boxes);
    EXPECT_EQ(text, QString::fromUtf16(u"KISO\nの内訳合計金額を ¥2,160 にしますか？"));
    EXPECT_FALSE(shot.isNull());
    // The row stays as it was, but the edit marked the estimate modified.
    CloseWithoutSaving(form);
}

} // namespace
