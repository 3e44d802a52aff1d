#pragma once
// The line style dialog "線の種類の設定": five radio buttons without
// caption beside sample lines of the five styles.
#include <QDialog>

#include <array>

class QRadioButton;
class QButtonGroup;

class TSetLineStyleForm final : public QDialog {
    Q_OBJECT

public:
    explicit TSetLineStyleForm(QWidget* parent = nullptr);

    // Checks the button of an index 0 to 4; another index changes nothing.
    void SetStyle(int index);
    // The index of the first checked button, -1 when none is.
    int Style() const;
    // No button checked.
    void ClearStyle();

    QWidget* PaintBox1 = nullptr;
    std::array<QRadioButton*, 5> RadioButtons{}; // RadioButton1 to RadioButton5

private:
    QButtonGroup* group_ = nullptr;
};
