#pragma once
// A main window's toolbars share a row while they fit in the window's
// width; a toolbar that does not fit beside those before it starts a row
// of its own below them, so that no button hides behind a toolbar's
// extension button. The rows are worked out again whenever the window's
// width, a toolbar's contents (a combo box's names), or a toolbar's
// visibility or docking changes. A toolbar that is hidden, floats or is
// docked at a side takes no place in the rows.
#include <QObject>

#include <initializer_list>
#include <string>
#include <vector>

class QMainWindow;
class QToolBar;

namespace sorvi::shellqt {

class ToolBarRows final : public QObject {
    Q_OBJECT

public:
    // The toolbars in the order they stand in window's toolbar areas. The
    // object must go before the window takes its toolbars down.
    ToolBarRows(QMainWindow& window, std::initializer_list<QToolBar*> toolBars);

    // Breaks the toolbars into rows as the width asks. Runs by itself on
    // the changes above.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the rows and the buttons that do not show to the test log
    // once the toolbars are laid out, when that changed.
    void ScheduleWitness();
    void WriteWitness();

    QMainWindow& window_;
    std::vector<QToolBar*> toolBars_;
    bool witnessScheduled_ = false;
    std::string lastWitness_;
};

// The width a docked toolbar takes to show every item without its
// extension button.
int FullWidth(const QToolBar& toolBar);

// The names of a docked toolbar's items that do not show in it (hidden
// behind its extension button), and "extension" when that button shows.
std::vector<std::string> HiddenItems(const QToolBar& toolBar);

} // namespace sorvi::shellqt
