#pragma once
// The paper dialog "用紙の設定": the paper, the left and top margins and the
// titles of the four sheets.
#include "layout/designer-core/DesignerUi.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;

class TSetPaperInformForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMarginLength = 5; // characters
    static constexpr int kTitleBytes = 30;  // CP932 bytes
    explicit TSetPaperInformForm(QWidget* parent = nullptr);

    void SetPaper(const PaperChoice& paper);
    PaperChoice Paper() const;

    QComboBox* PaperTypeComboBox = nullptr;
    QLineEdit* LeftMarginEdit = nullptr;
    QLineEdit* TopMarginEdit = nullptr;
    // SokatuTitleEdit, SokatuMeisaiTitleEdit, UtiwakeTitleEdit, DaikaTitleEdit
    std::array<QLineEdit*, 4> TitleEdits{};
};
