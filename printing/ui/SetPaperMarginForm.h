#pragma once
// The margin dialog of the output-target dialogs: the top and left margins
// in whole millimetres, 0 to 100. It has no logic of its own: the caller
// sets the two positions, shows it and reads them after OK.
#include <QDialog>

class QSpinBox;

class TSetPaperMarginForm final : public QDialog {
    Q_OBJECT

public:
    explicit TSetPaperMarginForm(QWidget* parent = nullptr);

    void SetMargins(int topMm, int leftMm);
    int TopMargin() const;
    int LeftMargin() const;

    QSpinBox* UpDownTopMargin = nullptr;
    QSpinBox* UpDownLeftMargin = nullptr;
};
