// The designer's window offscreen: the mouse selects and moves a rectangle
// and the handles follow; the rulers at 40 %; the in-place editor's CP932
// text; the toolbars' and the window's placements kept under the
// designer's settings key. The grabbed windows are kept beside the build's
// test artefacts.
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer/QzLayoutMainForm.h"
#include "platform/qt/ExComboBox.h"
#include "platform/qt/ToolBarRows.h"
#include "platform/Services.h"
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/support/qt/LayoutSettle.h"
#include "tests/support/qt/QtWait.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the event loop until the window's toolbars stand still over one
// more round of events.
void SettleToolBars(TQzLayoutMainForm& form)
{
    auto state = [&] {
        std::vector<std::pair<QRect, std::vector<std::string>>> bars;
        for (int i = 0; i < 4; ++i)
            bars.emplace_back(form.ToolBar(i)->geometry(), sorvi::shellqt::HiddenItems(*form.ToolBar(i)));
        return bars;
    };
    if (!sorvi::test::Settled(state))
        ADD_FAILURE() << "the toolbars did not settle";
}

// The designer's settings key for the length of a test.
class DesignerWindowTest : public sorvi::test::SettingsTestEnvironment {
protected:
    DesignerWindowTest() { sorvi::settings::UseLayoutDesignerKey(true); }
    ~DesignerWindowTest() override { sorvi::settings::UseLayoutDesignerKey(false); }

    static void Keep(QWidget& widget, const char* name)
    {
        const QString folder = QStringLiteral(SORVI_ARTEFACT_DIR "/qt");
        QDir().mkpath(folder);
        widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

    // Black pixels of a handle's size at the handle's place on the canvas.
    static bool HandleDrawnAt(const QImage& canvas, QPoint at)
    {
        for (int dy = 0; dy < kHandleSize; ++dy)
            for (int dx = 0; dx < kHandleSize; ++dx)
                if (canvas.pixelColor(at + QPoint(dx, dy)) != Qt::black)
                    return false;
        return true;
    }

    sorvi::platform::ScopedRecordingServices services_;
};

TEST_F(DesignerWindowTest, MouseSelectsAndMovesARectangleAndTheHandlesFollow)
{
    TQzLayoutMainForm form(std::nullopt);
    form.resize(1000, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, sorvi::test::Wait));
    DesignerController& c = form.Controller();
    int id = -1;
    {
        LayoutDocument& doc = c.Document();
        id = doc.NewObject();
        EstimFormData& rect = *doc.Object(id);
        rect.kind = LayoutObjectKind::Rectangle;
        rect.SetBounds({200, 200, 600, 400}); // canvas pixels 100,100 - 300,200
    }
    QWidget* canvas = form.Canvas();
    // A click on the edge selects; moving it by 40 pixels in five steps
    // moves it by 80 units.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 150));
    for (int step = 1; step <= 5; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(100 + 8 * step, 150),
                         canvas->mapToGlobal(QPointF(100 + 8 * step, 150)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(140, 150));
    ASSERT_EQ(c.Selected(), id);
    EXPECT_EQ(c.Document().Object(id)->left, 280);
    EXPECT_EQ(c.Document().Object(id)->right, 680);
    EXPECT_TRUE(c.Document().modified);

    QImage shown = canvas->grab().toImage();
    Keep(form, "designer-selected");
    int drawn = 0;
    for (int code = 0; code < 8; ++code) {
        QWidget* handle = form.Handle(code);
        ASSERT_TRUE(handle->isVisible()) << code;
        drawn += HandleDrawnAt(shown, handle->pos()) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 8);

    // The page box picks the breakdown page: the selection and its handles go.
    TExComboBox* pages = form.PageTypeComboBox();
    pages->setCurrentIndex(1);
    emit pages->activated(1);
    EXPECT_EQ(c.PageIndex(), 1);
    EXPECT_EQ(c.Selected(), -1);
    shown = canvas->grab().toImage();
    Keep(form, "designer-breakdown-page");
    for (int code = 0; code < 8; ++code)
        EXPECT_FALSE(form.Handle(code)->isVisible()) << code;
    EXPECT_EQ(pages->currentText(), QString::fromUtf16(u"\u5185\u8A33\u66F8"));
}

TEST_F(DesignerWindowTest, RulersAtFortyPercentLabelEveryFiveCentimetres)
{
    TQzLayoutMainForm form(std::nullopt);
    form.resize(1000, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, sorvi::test::Wait));
    form.Action(DesignerAction::Zoom40)->trigger();
    const RulerData& rulers = form.Controller().Rulers();
    ASSERT_EQ(rulers.divisor, 5);
    std::vector<std::pair<int, std::string>> labels;
    for (const RulerText& t : rulers.horizontal)
        if (t.at.x < 250)
            labels.emplace_back(t.at.x - 3, t.text);
    EXPECT_EQ(labels, (std::vector<std::pair<int, std::string>>{{0, "0"}, {100, "5"}, {200, "10"}}));
    // The labels are painted: dark pixels just right of positions 100 and
    // 200 of the horizontal ruler (its image starts after the 20-pixel
    // corner), none between them.
    const QImage ruler = form.Ruler(false)->grab().toImage();
    Keep(*form.Ruler(false), "designer-ruler-40");
    const auto inkAt = [&](int from) {
        int ink = 0;
        for (int x = from; x < from + 12; ++x)
            for (int y = 2; y < 10; ++y)
                ink += qGray(ruler.pixel(20 + x, y)) < 100 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkAt(103), 0);
    EXPECT_GT(inkAt(203), 0);
    EXPECT_EQ(inkAt(150), 0);
    EXPECT_TRUE(form.Action(DesignerAction::Zoom40)->isChecked());
}

TEST_F(DesignerWindowTest, InPlaceEditorStoresCp932AndRefusesWhatItCannotHold)
{
    TQzLayoutMainForm form(std::nullopt);
    form.resize(1000, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, sorvi::test::Wait));
    form.Action(DesignerAction::ToolString)->trigger();
    QTest::mouseClick(form.Canvas(), Qt::LeftButton, {}, QPoint(100, 300));
    QLineEdit* editor = form.EditStringText();
    ASSERT_TRUE(editor->isVisible());
    // Text comes as the input method commits it.
    const auto commit = [editor](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editor, &event);
    };
    commit(QString::fromUtf16(u"\u898B\u7A4D\u66F8"));
    commit(QString::fromUtf16(u"\U0001F600"));
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"\u898B\u7A4D\u66F8"));
    Keep(form, "designer-editor");
    QTest::keyClick(editor, Qt::Key_Return);
    const LayoutDocument& doc = form.Controller().Document();
    ASSERT_EQ(doc.SlotCount(), 1);
    EXPECT_EQ(doc.Object(0)->Text(), std::string("\x8C\xA9\x90\xCF\x8F\x91"));
    EXPECT_FALSE(editor->isVisible());

    // Selected, then double-clicked: the editor opens on the string as wide
    // as the scroll box's client area allows, less 20 pixels.
    QTest::mouseClick(form.Canvas(), Qt::LeftButton, {}, QPoint(105, 305));
    ASSERT_EQ(form.Controller().Selected(), 0);
    QTest::mouseDClick(form.Canvas(), Qt::LeftButton, {}, QPoint(105, 305));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"\u898B\u7A4D\u66F8"));
    EXPECT_EQ(editor->geometry().right() + 1, form.ScrollBox()->viewport()->width() - 20);
}

TEST_F(DesignerWindowTest, EveryToolbarButtonShowsInRowsOnSmallScreensAndAtAScaleOfOneAndAHalf)
{
    struct Case {
        int width;
        int height;
        const char* what;
    };
    // Narrow and wide by turns: the rows are worked out again each time.
    const Case cases[] = {
        {1024, 740, "a 1024x768 screen, maximised"},
        {974, 718, "a 1024x768 screen, the first start's window"},
        {1920, 1000, "a wide screen"},
        {853, 683, "a 1280x1024 screen at a scale of 1.5, maximised"},
        {803, 633, "a 1280x1024 screen at a scale of 1.5, the first start's window"},
        {1280, 1000, "a 1280-pixel screen"},
    };
    // The program's windows take their fonts for Japanese text; the test's
    // process may not, so the window is tried in both.
    std::vector<QFont> fonts{QApplication::font()};
    if (QFontDatabase::hasFamily(QStringLiteral("IPAGothic")))
        fonts.emplace_back(QStringLiteral("IPAGothic"), QApplication::font().pointSize());
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.family().toStdString());
        TQzLayoutMainForm form(std::nullopt);
        form.setFont(font);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, sorvi::test::Wait));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            form.resize(c.width, c.height);
            SettleToolBars(form);
            int rows = 0;
            int rowEnd = 0;
            for (int i = 0; i < 4; ++i) {
                QToolBar& bar = *form.ToolBar(i);
                SCOPED_TRACE(bar.windowTitle().toStdString());
                EXPECT_EQ(sorvi::test::Joined(sorvi::shellqt::HiddenItems(bar)), "");
                for (QAction* action : bar.actions()) {
                    if (!action->isSeparator()) {
                        EXPECT_TRUE(bar.widgetForAction(action)->isVisible()) << action->objectName().toStdString();
                    }
                }
                EXPECT_LE(bar.geometry().right(), form.width() - 1);
                // A toolbar takes a row of its own only when it does not fit
                // beside those before it.
                const bool ownRow = i == 0 || form.toolBarBreak(&bar);
                if (ownRow) {
                    if (i > 0) {
                        EXPECT_GT(rowEnd + sorvi::shellqt::FullWidth(bar), form.width());
                        EXPECT_GE(bar.geometry().top(), form.ToolBar(i - 1)->geometry().bottom());
                    }
                    ++rows;
                    rowEnd = 0;
                } else {
                    EXPECT_EQ(bar.geometry().top(), form.ToolBar(i - 1)->geometry().top());
                }
                rowEnd += sorvi::shellqt::FullWidth(bar);
            }
            // The canvas keeps most of the window.
            EXPECT_GT(form.ScrollBox()->viewport()->height(), c.height / 2) << rows << " rows";
        }
        Keep(form, font == QApplication::font() ? "designer-toolbar-rows" : "designer-toolbar-rows-japanese");
    }
}

TEST_F(DesignerWindowTest, PlacementsAreKeptUnderTheDesignersKey)
{
    {
        TQzLayoutMainForm form(std::nullopt);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, sorvi::test::Wait));
        form.Action(DesignerAction::ShowToolBar2)->trigger();
        EXPECT_TRUE(form.ToolBar(1)->isHidden());
        EXPECT_FALSE(form.Action(DesignerAction::ShowToolBar2)->isChecked());
        EXPECT_TRUE(form.close());
    }
    std::array<char, 44> window{};
    EXPECT_TRUE(RegReadBinary("QzLayoutMainFormPlacement", window.data(), window.size()));
    for (const char* bar : {"ToolBar1", "ToolBar2", "ToolBar3", "ToolBar4"}) {
        std::array<char, 24> placement{};
        EXPECT_TRUE(RegReadBinary(bar, placement.data(), placement.size())) << bar;
    }
    // Not under the estimating program's key.
    sorvi::settings::UseLayoutDesignerKey(false);
    std::array<char, 24> other{};
    EXPECT_FALSE(RegReadBinary("ToolBar3", other.data(), other.size()));
    sorvi::settings::UseLayoutDesignerKey(true);

    // A restart keeps the hidden toolbar hidden.
    TQzLayoutMainForm again(std::nullopt);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again, sorvi::test::Wait));
    EXPECT_TRUE(again.ToolBar(1)->isHidden());
    EXPECT_FALSE(again.ToolBar(0)->isHidden());
    EXPECT_FALSE(again.Action(DesignerAction::ShowToolBar2)->isChecked());
    Keep(again, "designer-restarted");
}

} // namespace
