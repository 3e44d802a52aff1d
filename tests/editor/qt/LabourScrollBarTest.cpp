// The labour-productivity screen in a real document window (offscreen):
// with more labour-rate columns than the screen shows, the window's
// horizontal scroll bar stands over the totals line, and moving it shows
// the later columns under their titles.
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "common/text/StringList.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "platform/Services.h"
#include "shell/qt/EstimateForm.h"
#include "screen/WinManager.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/qt/QtWait.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;
using sorvi::test::ProcessEventsUntil;

using sorvi::test::Wait;
constexpr int kColumns = 8;
constexpr int kRows = 23;

class LabourScrollBarWidget : public testing::Test {
protected:
    void SetUp() override
    {
        // The first row of the process fixes the labour-rate columns of
        // every row.
        LabourColumnCount = kColumns;
        ProgramClosing = 0;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        if (KojiEstim_Tag::LabourColumns() != kColumns)
            GTEST_SKIP() << "the labour-rate blocks of this process were made with another column count";
        TStringList names;
        for (int i = 1; i <= kColumns; ++i)
            names.Add("列"_sj + std::to_string(i));
        labourMaster.SetLines(&names);
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        EXPECT_TRUE(ProcessEventsUntil([this] { return area.subWindowList().isEmpty(); }, Wait));
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
    }

    // The characters of a 1-based screen line, columns from..to.
    static std::string Cells(WinManager& screen, int line, int from, int to)
    {
        return std::string(screen.CellText(from - 1, line - 1), static_cast<std::size_t>(to - from + 1));
    }

    sorvi::platform::ScopedRecordingServices services;
    sorvi::test::TempFolder temp{"labour-scroll"};
    sorvi::test::TempFolder config{"labour-scroll-config"};
    sorvi::test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
    BUGAKARI labourMaster;
    QMdiArea area;
};

TEST_F(LabourScrollBarWidget, TheBarStandsOverTheTotalsLineAndMovingItShiftsTheColumns)
{
    const std::filesystem::path path = temp.Path() / "labour.qzDat";
    {
        KojiEstim document;
        TreeBuilder tree(document);
        const int row = tree.Add(-1, RowItem, Yen(1), Yen(100));
        for (int i = 0; i < kColumns; ++i)
            document.Row(row)->LabourAmountsToWrite()[i] = Yen(i + 1);
        tree.Finish();
        document.RecalculateAll();
        document.header.lastInputScreen = 4;
        ASSERT_EQ(document.Save(path), 1);
    }
    QPointer<TMDICEstim> form = new TMDICEstim(&area, path, kRows, 8);
    area.show();
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : form->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Horizontal)
            bar = b;
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->ThreadReady() && bar->isVisible(); }, Wait));
    WinManager& screen = *form->TextScreen();

    // Over the totals line, from the middle of column 65 to the middle of
    // column 100; positions 0 to 3 of five columns out of eight.
    const int totalLine = kRows - 2;
    const int cw = screen.CharWidth;
    EXPECT_EQ(bar->geometry().left(), 64 * cw + cw / 2);
    EXPECT_EQ(bar->geometry().top(), (totalLine - 1) * screen.LineHeight);
    EXPECT_EQ(bar->geometry().width(), 35 * cw);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->pageStep(), 5);
    const QImage before = form->grab().toImage();
    const QImage shownBar = before.copy(bar->geometry());
    // What a person sees: the bar drawn over the screen there, as the bar
    // draws itself but for a few pixels.
    const QImage alone = bar->grab().toImage().convertToFormat(shownBar.format());
    ASSERT_EQ(alone.size(), shownBar.size());
    int same = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            same += shownBar.pixel(x, y) == alone.pixel(x, y) ? 1 : 0;
    EXPECT_GE(same * 10, alone.width() * alone.height() * 9);
    EXPECT_EQ(Cells(screen, 4, 66, 68), "列1"_sj);

    const int waits = screen.InputWaits.Count();
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(ProcessEventsUntil([&] { return screen.InputWaits.Count() > waits; }, Wait));
    EXPECT_EQ(bar->value(), 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Cells(screen, 4, 66 + 7 * i, 68 + 7 * i), "列"_sj + std::to_string(i + 4)) << i;
        EXPECT_EQ(Cells(screen, 5, 66 + 7 * i, 71 + 7 * i), "     " + std::to_string(i + 4)) << i;
    }
    const QRect titles(65 * cw, 3 * screen.LineHeight, 35 * cw, screen.LineHeight);
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->grab().toImage().copy(titles) != before.copy(titles); }, Wait));
}

} // namespace
