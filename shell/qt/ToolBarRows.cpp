#include "shell/qt/ToolBarRows.h"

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

ToolBarRows::ToolBarRows(QMainWindow& window, QToolBar& first, QToolBar& second)
    : window_(window), first_(first), second_(second)
{
    window_.installEventFilter(this);
    first_.installEventFilter(this);
    second_.installEventFilter(this);
    for (QToolBar* toolBar : {&first_, &second_})
        connect(toolBar, &QToolBar::topLevelChanged, this, &ToolBarRows::Fit);
    Fit();
}

void ToolBarRows::Fit()
{
    const auto docked = [this](const QToolBar& toolBar) {
        return !toolBar.isHidden() && !toolBar.isWindow() && window_.toolBarArea(&toolBar) != Qt::NoToolBarArea;
    };
    const bool sameArea = window_.toolBarArea(&first_) == window_.toolBarArea(&second_);
    bool ownRow = false;
    if (docked(first_) && docked(second_) && sameArea) {
        const Qt::ToolBarArea area = window_.toolBarArea(&first_);
        // The top and bottom rows run across the whole window; a toolbar
        // docked at a side is laid out as a column and needs no row.
        if (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea) {
            const QMargins margins = window_.layout() != nullptr ? window_.layout()->contentsMargins() : QMargins();
            const int room = window_.width() - margins.left() - margins.right();
            ownRow = FullWidth(first_) + FullWidth(second_) > room;
        }
    }
    if (ownRow != window_.toolBarBreak(&second_)) {
        if (ownRow)
            window_.insertToolBarBreak(&second_);
        else
            window_.removeToolBarBreak(&second_);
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
    std::string line = std::string("tool bars: rows ") + (window_.toolBarBreak(&second_) ? "2" : "1");
    std::vector<std::string> hidden = HiddenItems(first_);
    for (std::string& name : HiddenItems(second_))
        hidden.push_back(std::move(name));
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
