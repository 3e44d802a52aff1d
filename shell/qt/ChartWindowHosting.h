#pragma once
// The chart window of the charts module (shell/qt/charts) as the main
// window opens it: the host that answers the window from the program's
// chart model, settings and icons, and the opening of the module.
#include "shell/qt/charts/ChartWindow.h"

#include <memory>

namespace sorvi::platform {
class LoadableModule;
}

namespace sorvi::shellqt {

// The window's host over the main window's chart model.
std::unique_ptr<ChartWindowHost> MakeChartWindowHost(dialogs::ChartModel& model);

// A new chart window from the charts module beside the program; null after
// a message saying so when the module cannot be opened.
std::unique_ptr<ChartWindow> OpenChartWindow(ChartWindowHost& host, QWidget* parent);
// The same from another module (the tests' module that is missing).
std::unique_ptr<ChartWindow> OpenChartWindow(platform::LoadableModule& module, ChartWindowHost& host, QWidget* parent);

} // namespace sorvi::shellqt
