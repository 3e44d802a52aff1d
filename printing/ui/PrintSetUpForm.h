#pragma once
// The output-target dialogs of the list prints: TPrintSetUp, and
// TPrintSetUp2 with the total level. Each is made once and shown for every
// report that asks for it; Execute readies it for the asking job, after
// which the caller captions it and shows it modally. The decisions are
// PrintSetUpModel's.
#include "printing/dialogs/PrintSetUpModel.h"

#include <QDialog>

class PrinterManager;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TPrintSetUp : public QDialog {
    Q_OBJECT

public:
    explicit TPrintSetUp(QWidget* parent = nullptr) : TPrintSetUp(parent, false) {}

    // Readies the dialog for job (see PrintSetUpModel::Execute): 1 when it
    // may be shown, 0 when the printer cannot be read (the error was shown).
    int Execute(PrinterManager& job);

    sorvi::printing::PrintSetUpModel& Model() { return model_; }

    QPushButton* setPrinterButton = nullptr;  // the printer dialog
    QPushButton* setPrinterButton2 = nullptr; // the paper dialog
    QLabel* PrinterNameLabel = nullptr;
    QLabel* PaperTypeLabel = nullptr;
    QRadioButton* PrinterRadioButton = nullptr;
    QRadioButton* PreviewRadioButton = nullptr;
    QRadioButton* ClipBoardRadioButton = nullptr;
    QPushButton* SetMarginButton = nullptr;
    QPushButton* OkBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;
    // Only in the dialog with the total level.
    QLabel* LabelSetLevel = nullptr;
    QSpinBox* UpDownSetLevel = nullptr;

    void accept() override;

protected:
    TPrintSetUp(QWidget* parent, bool withLevel);

private:
    // The printer's (paper false) or the paper's (paper true) dialog of
    // the job's printer; on OK the labels are read again.
    void RunPrinterDialog(bool paper);
    void ShowLabels();
    void SetMarginButtonClick();

    sorvi::printing::PrintSetUpModel model_;
    PrinterManager* job_ = nullptr;
};

class TPrintSetUp2 final : public TPrintSetUp {
    Q_OBJECT

public:
    explicit TPrintSetUp2(QWidget* parent = nullptr) : TPrintSetUp(parent, true) {}
};
