// The chart window as the main window opens it: from the charts module
// beside the program, over the program's chart model and settings, and a
// module that cannot be opened.
#include "shell/qt/ChartWindowHosting.h"
#include "shell/dialogs/ChartModel.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "platform/LoadableModule.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"
#include "common/text/SjisLiteral.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace sorvi::dialogs;
using sorvi::platform::qt::ToQString;

class ChartWindowHostingTest : public sorvi::test::SettingsTestEnvironment {
protected:
    ChartWindowHostingTest()
    {
        source_.lastInputScreen = 0;
        for (int i = 0; i < 3; ++i)
            source_.rows.push_back({"工事項目"_sj + std::to_string(i + 1), fixed::FromUnits(80000 + 1000 * i),
                                    fixed::FromUnits(90000 + 1000 * i), fixed::FromUnits(100000 + 1000 * i)});
    }

    ChartSource source_;
    ChartModel model_;
    std::unique_ptr<sorvi::shellqt::ChartWindowHost> host_ = sorvi::shellqt::MakeChartWindowHost(model_);
};

TEST_F(ChartWindowHostingTest, TheModulesWindowShowsTheModelAndItsCloseEmptiesIt)
{
    sorvi::platform::ScopedRecordingServices services;
    const auto window = sorvi::shellqt::OpenChartWindow(*host_, nullptr);
    ASSERT_NE(window, nullptr);
    model_.FillPieChart(&source_);
    QString title;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        // The window is modal: it is the active modal widget while shown.
        QTimer* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = shown->windowTitle();
                shown->reject();
                closed = true;
                poll->deleteLater();
            }
        });
        poll->start(10);
    });
    window->ShowModal();
    EXPECT_TRUE(closed);
    EXPECT_EQ(title, ToQString(model_.Caption().empty() ? std::string() : model_.Caption()));
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(model_.HasSource()); // the close went to the program's model
    // The placement went to the program's settings.
    EXPECT_TRUE(sorvi::startup::LoadWindowPlacement("SorviChart"));
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(ChartWindowHostingTest, AMissingModuleGivesNoWindowAfterAMessage)
{
    sorvi::platform::ScopedRecordingServices services;
    sorvi::platform::LoadableModule missing("libsorvi_missing_charts.so");
    EXPECT_EQ(sorvi::shellqt::OpenChartWindow(missing, *host_, nullptr), nullptr);
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].text,
              std::string("グラフ機能のモジュール (libsorvi_missing_charts.so) を読み込めませんでした.\n"_sj) +
                  "プログラムを入れ直してください."_sj);
}

} // namespace
