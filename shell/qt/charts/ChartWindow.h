#pragma once
// The chart window as the program holds it. The window needs Qt Charts (and
// through it Qt's OpenGL libraries), so it lives in a module of its own,
// "libsorvi_charts.so", which the program opens when a chart is first asked
// for. The module holds no state of the program's: the window reads the
// chart model's data and asks the program, through ChartWindowHost, for
// everything else (the model's commands, texts, fonts, icons, placement).
#include "shell/startup/Placement.h"

#include <QIcon>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace sorvi::dialogs {
class ChartModel;
struct ChartAxis;
enum class ChartPage;
} // namespace sorvi::dialogs

namespace sorvi::shellqt {

// What the chart window asks of the program.
class ChartWindowHost {
public:
    virtual ~ChartWindowHost() = default;
    // The model whose data the window shows; only its data is read here.
    virtual const dialogs::ChartModel& Model() const = 0;
    // The model's commands: a page chosen, a bar page scrolled, the close.
    virtual void ShowPage(dialogs::ChartPage page) = 0;
    virtual void Scroll(dialogs::ChartPage page, bool left) = 0;
    virtual void Close() = 0;
    virtual const dialogs::ChartAxis& BottomAxis(dialogs::ChartPage page) const = 0;
    virtual bool LeftScrollEnabled(dialogs::ChartPage page) const = 0;
    virtual bool RightScrollEnabled(dialogs::ChartPage page) const = 0;
    // A CP932 text as shown; the family a CP932 font face is drawn with.
    virtual QString Text(const std::string& cp932) const = 0;
    virtual QString FontFamily(const std::string& cp932Face) const = 0;
    // The main window's toolbar icon of the page's command.
    virtual QIcon PageIcon(dialogs::ChartPage page) const = 0;
    // The window's stored placement, by window name.
    virtual std::optional<startup::WindowPlacement> LoadPlacement(std::string_view name) const = 0;
    virtual bool SavePlacement(std::string_view name, const startup::WindowPlacement& placement) = 0;
    virtual startup::WindowPlacement PlacementOf(const QWidget& window) const = 0;
    // Puts the window on a stored placement's rectangle, wholly on a screen.
    virtual void PlaceOnScreen(QWidget& window, const startup::WindowPlacement& placement) const = 0;
};

// The chart window, made once and shown again at each chart command.
class ChartWindow {
public:
    virtual ~ChartWindow() = default;
    // Shows what the model holds, modally; returns when the window closed.
    virtual void ShowModal() = 0;
};

inline constexpr char kChartsModuleFile[] = "libsorvi_charts.so";
inline constexpr char kNewChartWindowSymbol[] = "SorviNewChartWindow";

// The module's factory: a new chart window owned by the caller, over the
// host (which must outlive it), with the parent window given.
using NewChartWindowFunction = ChartWindow*(ChartWindowHost& host, QWidget* parent);

} // namespace sorvi::shellqt
