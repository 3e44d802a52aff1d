#pragma once
// The main window's two toolbars share the top row while both fit in the
// window's width; when together they are wider, the second takes a row of
// its own below the first, so that no button hides behind the toolbar's
// extension button. The rows are worked out again whenever the window's
// width, a toolbar's contents (the item-master box's names), or a
// toolbar's visibility or docking changes. A toolbar that is hidden or
// floats leaves the other alone in the row.
#include <QObject>

#include <string>
#include <vector>

class QMainWindow;
class QToolBar;

namespace sorvi::shellqt {

class ToolBarRows final : public QObject {
    Q_OBJECT

public:
    // first and second are docked in the same area of window, second after
    // first. The object must go before the window takes its toolbars
    // down.
    ToolBarRows(QMainWindow& window, QToolBar& first, QToolBar& second);

    // Puts the second toolbar in the first's row or in its own, as the
    // width asks. Runs by itself on the changes above.
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the rows and the buttons that do not show to the test log
    // once the toolbars are laid out, when that changed.
    void ScheduleWitness();
    void WriteWitness();

    QMainWindow& window_;
    QToolBar& first_;
    QToolBar& second_;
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
