#include "platform/qt/ToolBarRows.h"

#include "common/io/TestWitness.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QToolButton>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

namespace sorvi::shellqt {

int FullWidth(const QToolBar& toolBar)
{
    // The toolbar's layout hints the size of all its items in one line,
    // the handle and the margins included.
    return toolBar.sizeHint().width();
}

std::vector<std::string> HiddenItems(const QToolBar& toolBar)
{
    std::vector<std::string> hidden;
    if (toolBar.isHidden())
        return hidden;
    for (QAction* action : toolBar.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QWidget* widget = toolBar.widgetForAction(action);
        if (widget != nullptr && widget->isVisibleTo(&toolBar))
            continue;
        // A widget's item (the open button, the item-master box) goes by
        // the widget's name.
        QString name = action->objectName();
        if (name.isEmpty() && widget != nullptr)
            name = widget->objectName();
        hidden.push_back(name.toStdString());
    }
    // The extension button is a child of the toolbar's own.
    for (const QToolButton* button : toolBar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if ((button->inherits("QToolBarExtension") || button->objectName() == QLatin1String("qt_toolbar_ext_button")) &&
            button->isVisibleTo(&toolBar))
            hidden.emplace_back("extension");
    return hidden;
}

ToolBarRows::ToolBarRows(QMainWindow& window, std::initializer_list<QToolBar*> toolBars)
    : window_(window), toolBars_(toolBars)
{
    window_.installEventFilter(this);
    for (QToolBar* toolBar : toolBars_) {
        toolBar->installEventFilter(this);
        connect(toolBar, &QToolBar::topLevelChanged, this, &ToolBarRows::Fit);
    }
    Fit();
}

void ToolBarRows::Fit()
{
    const QMargins margins = window_.layout() != nullptr ? window_.layout()->contentsMargins() : QMargins();
    const int room = window_.width() - margins.left() - margins.right();
    // The width taken so far in the last row of the top and of the bottom
    // area; 0 before the area's first toolbar.
    int taken[2] = {0, 0};
    for (QToolBar* toolBar : toolBars_) {
        const Qt::ToolBarArea area = window_.toolBarArea(toolBar);
        // The top and bottom rows run across the whole window; a toolbar
        // docked at a side is laid out as a column and needs no row.
        const bool inRow = !toolBar->isHidden() && !toolBar->isWindow() &&
                           (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea);
        bool ownRow = false;
        if (inRow) {
            int& row = taken[area == Qt::TopToolBarArea ? 0 : 1];
            const int width = FullWidth(*toolBar);
            ownRow = row > 0 && row + width > room;
            row = ownRow ? width : row + width;
        }
        if (ownRow != window_.toolBarBreak(toolBar)) {
            if (ownRow)
                window_.insertToolBarBreak(toolBar);
            else
                window_.removeToolBarBreak(toolBar);
        }
    }
    ScheduleWitness();
}

void ToolBarRows::ScheduleWitness()
{
    if (witnessScheduled_)
        return;
    witnessScheduled_ = true;
    // After the layouts that the change asked for have run.
    QTimer::singleShot(0, this, &ToolBarRows::WriteWitness);
}

void ToolBarRows::WriteWitness()
{
    witnessScheduled_ = false;
    if (!window_.isVisible())
        return;
    // The end-to-end tests read from this line whether every button shows.
    int rows = 1;
    std::vector<std::string> hidden;
    for (QToolBar* toolBar : toolBars_) {
        if (toolBar != toolBars_.front() && window_.toolBarBreak(toolBar))
            ++rows;
        for (std::string& name : HiddenItems(*toolBar))
            hidden.push_back(std::move(name));
    }
    std::string line = "tool bars: rows " + std::to_string(rows);
    line += ", hidden " + std::to_string(hidden.size());
    for (const std::string& name : hidden)
        line += ' ' + name;
    if (line == lastWitness_)
        return;
    lastWitness_ = line;
    sorvi::io::WriteTestWitness(line);
}

bool ToolBarRows::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == &window_)
            Fit();
        else
            ScheduleWitness();
        break;
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched != &window_)
            Fit();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sorvi::shellqt
