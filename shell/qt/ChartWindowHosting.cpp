/*
 * Adapts the program's chart model to the chart window that the charts module builds, and opens
 * that window from the loaded module. ModelChartWindowHost passes the window's page, scroll and
 * close requests to the model's click handlers. It answers text, fonts, icons and window placement
 * with the program's own helpers. OpenChartWindow looks up the module's factory function and hands
 * it this host; when the lookup fails, it reports the failure and returns null.
 */
#include "shell/qt/ChartWindowHosting.h"

#include "shell/qt/QtMainActions.h"
#include "shell/dialogs/ChartModel.h"
#include "platform/LoadableModule.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacementOf.h"
#include "common/canvas/FontSubstitution.h"
#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <string>

namespace sorvi::shellqt {
namespace {

using dialogs::ChartPage;

// Holds only a reference to the model, so the model must outlive this host and any window that
// uses it.
class ModelChartWindowHost final : public ChartWindowHost {
public:
    explicit ModelChartWindowHost(dialogs::ChartModel& model) : model_(model) {}

    const dialogs::ChartModel& Model() const override { return model_; }
    // Each page goes to the click handler of its own button: Pie to PieChartClick, Compare to
    // BarChartClick, Profit to BarChart2Click; a value outside these three does nothing.
    void ShowPage(ChartPage page) override
    {
        switch (page) {
        case ChartPage::Pie: model_.PieChartClick(); break;
        case ChartPage::Compare: model_.BarChartClick(); break;
        case ChartPage::Profit: model_.BarChart2Click(); break;
        }
    }
    void Scroll(ChartPage page, bool left) override
    {
        if (left)
            model_.LeftScrollClick(page);
        else
            model_.RightScrollClick(page);
    }
    void Close() override { model_.Close(); }
    const dialogs::ChartAxis& BottomAxis(ChartPage page) const override { return model_.BottomAxis(page); }
    bool LeftScrollEnabled(ChartPage page) const override { return model_.LeftScrollEnabled(page); }
    bool RightScrollEnabled(ChartPage page) const override { return model_.RightScrollEnabled(page); }
    QString Text(const std::string& cp932) const override { return platform::qt::ToQString(cp932); }
    QString FontFamily(const std::string& cp932Face) const override
    {
        return QString::fromStdString(canvas::FontFamilyFor(cp932Face));
    }
    // Uses the icons of the main window's commands that open each page; a value outside the three
    // pages gets an empty icon.
    QIcon PageIcon(ChartPage page) const override
    {
        switch (page) {
        case ChartPage::Pie: return ActionIcon(commands::Action::ShowPieChart);
        case ChartPage::Compare: return ActionIcon(commands::Action::ShowBarChart);
        case ChartPage::Profit: return ActionIcon(commands::Action::ShowBarChart2);
        }
        return {};
    }
    std::optional<startup::WindowPlacement> LoadPlacement(std::string_view name) const override
    {
        return startup::LoadWindowPlacement(name);
    }
    bool SavePlacement(std::string_view name, const startup::WindowPlacement& placement) override
    {
        return startup::SaveWindowPlacement(name, placement);
    }
    startup::WindowPlacement PlacementOf(const QWidget& window) const override { return WindowPlacementOf(window); }
    void PlaceOnScreen(QWidget& window, const startup::WindowPlacement& placement) const override
    {
        ::PlaceOnScreen(window, placement);
    }

private:
    dialogs::ChartModel& model_;
};

// Built on the first call and kept for the program's life, so every opening after the first reuses
// the same module.
platform::LoadableModule& ChartsModule()
{
    static platform::LoadableModule module(kChartsModuleFile);
    return module;
}

} // namespace

std::unique_ptr<ChartWindowHost> MakeChartWindowHost(dialogs::ChartModel& model)
{
    return std::make_unique<ModelChartWindowHost>(model);
}

std::unique_ptr<ChartWindow> OpenChartWindow(ChartWindowHost& host, QWidget* parent)
{
    return OpenChartWindow(ChartsModule(), host, parent);
}

std::unique_ptr<ChartWindow> OpenChartWindow(platform::LoadableModule& module, ChartWindowHost& host, QWidget* parent)
{
    // A null function means the module or its factory symbol could not be loaded.
    auto* make = platform::ModuleFunction<NewChartWindowFunction>(module, kNewChartWindowSymbol);
    if (make)
        return std::unique_ptr<ChartWindow>(make(host, parent));
    // The loader's reason goes to stderr, while the user sees a message box naming the module
    // file.
    std::fprintf(stderr, "%s\n", module.Error().c_str());
    const std::string text = std::string("グラフ機能のモジュール ("_sj) + module.FileName() +
                             ") を読み込めませんでした.\nプログラムを入れ直してください."_sj;
    ::MsgError(text.c_str());
    return nullptr;
}

} // namespace sorvi::shellqt
