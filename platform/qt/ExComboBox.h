#pragma once
// A combo box that tells its owner when its drop-down list closes, so that
// the owner can give the focus back to the document after a choice. The
// signal comes once for every close (with or without a choice, by key or
// by mouse), before the combo box's own handling of the close; opening the
// list signals nothing.
#include <QComboBox>

class TExComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TExComboBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    void OnDropDownClose(TExComboBox* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* popup_ = nullptr;
};
