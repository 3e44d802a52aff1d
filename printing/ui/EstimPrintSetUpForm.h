#pragma once
// The estimate print's set-up dialog: the layout, the printer, the sheets,
// how rows are chosen and numbered, what is left blank, the copies and the
// button that chooses the output. Made once and shown by the main window
// for the print-conditions request; the decisions are
// EstimPrintSetUpModel's.
#include "printing/estimprint/EstimPrintSetUpModel.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TEstimPrintSetUpForm final : public QDialog {
    Q_OBJECT

public:
    // The dialog's results: the buttons' modal results.
    static constexpr int kPrintResult = 1;
    static constexpr int kPdfResult = 5;
    static constexpr int kPreviewResult = 6;

    explicit TEstimPrintSetUpForm(QWidget* parent = nullptr);

    // The request's PDF flag: only 「PDF保存」 and 「キャンセル」 close the
    // dialog and 「PDF保存」 is the default button; otherwise 「印刷(&P)」 is.
    void SetPdfOnly(bool pdf);
    // Fills the dialog for the printer device; false (the error shown) when
    // it cannot be shown.
    bool Prepare(sorvi::canvas::PrintDevice& device);

    sorvi::estimprint::EstimPrintSetUpModel& Model() { return model_; }

    QComboBox* ComboBoxLayoutFile = nullptr;
    QPushButton* PrinterButton = nullptr;
    QLabel* LabelPrinterName = nullptr;
    // The check boxes by their index in the record (null for the others).
    std::array<QCheckBox*, sorvi::estimprint::EstimPrintParam::kCount> CheckBoxes{};
    QSpinBox* UpDownSyukeiLevel = nullptr;
    QSpinBox* UpDownBusuu = nullptr;
    std::array<QComboBox*, sorvi::estimprint::EstimPrintParam::kLevels> RowNumberBoxes{};
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnPDF = nullptr;
    QPushButton* BtnPreview = nullptr;
    QPushButton* BitBtn3 = nullptr; // キャンセル
    QPushButton* BitBtn4 = nullptr; // ヘルプ(&H)

    void reject() override;

private:
    void Press(sorvi::estimprint::SetUpButton button, int result);
    void ShowControls();
    void GatherControls();
    void RunPrinterDialog();

    sorvi::estimprint::EstimPrintSetUpModel model_;
    sorvi::canvas::PrintDevice* device_ = nullptr;
};
