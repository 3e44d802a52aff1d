#pragma once
// The line width dialog "線の太さの設定": an index 0 to 4 in an edit with
// up-down arrows.
#include <QDialog>

namespace sorvi::shellqt {
class UpDownEdit;
}
class QLineEdit;

class TSetLineWidthForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidest = 4;
    explicit TSetLineWidthForm(QWidget* parent = nullptr);

    // The index shown (kept within 0 to 4).
    void SetPosition(int index);
    // The index typed, within 0 to 4; the arrows' position when the edit
    // holds no number.
    int Position() const;

    sorvi::shellqt::UpDownEdit* UpDown1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
};
