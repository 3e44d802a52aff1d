#pragma once
// The column-order dialog of the explorer "表示順序の設定": the ten column
// captions in the current order, two arrow buttons that move the selected
// caption up or down, OK, Cancel and help. Its decisions are
// ColumnOrderChoice's (explorer/core); OK leaves the new order in Result().
#include "explorer/core/ColumnOrderChoice.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QToolButton;

class TSetExplorerColumnOrderForm final : public QDialog {
    Q_OBJECT

public:
    explicit TSetExplorerColumnOrderForm(const sorvi::explorer::ExplorerColumnOrder& order, QWidget* parent = nullptr);

    void MoveUpBtnClick();
    void MoveDownBtnClick();
    // The order the list shows: the field at each position.
    const sorvi::explorer::ExplorerColumnOrder& Result() const { return choice_.Result(); }

    QListWidget* ListBox1 = nullptr;
    QToolButton* MoveUpBtn = nullptr;
    QToolButton* MoveDownBtn = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowChoice();

    sorvi::explorer::ColumnOrderChoice choice_;
};
