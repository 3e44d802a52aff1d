#pragma once
// The preview's choice of the pages to print: the page on display, or a
// range of pages (SetPrintPageModel).
#include "printing/dialogs/SetPrintPageModel.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

class TSetPrintPageForm final : public QDialog {
    Q_OBJECT

public:
    explicit TSetPrintPageForm(QWidget* parent = nullptr);

    // Readies the choice for a preview of pageCount pages.
    void Prepare(int pageCount);
    // After OK: {0, 0} for the page on display, else the range.
    sorvi::printing::PageRange GetRange() const { return model_.GetRange(); }

    QRadioButton* RadioButton1 = nullptr; // the page on display
    QRadioButton* RadioButton2 = nullptr; // the range
    QSpinBox* UpDown1 = nullptr;
    QSpinBox* UpDown2 = nullptr;

    void accept() override;

private:
    void ShowChoice();

    sorvi::printing::SetPrintPageModel model_;
};
