// The charts module's factory, the one symbol it exports.
#include "shell/qt/charts/ChartWindow.h"
#include "shell/qt/charts/SorviChartForm.h"

extern "C" __attribute__((visibility("default"))) sorvi::shellqt::ChartWindow*
SorviNewChartWindow(sorvi::shellqt::ChartWindowHost& host, QWidget* parent)
{
    return new TSorviChart(host, parent);
}
