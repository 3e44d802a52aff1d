#pragma once
// The designer's version dialog "QzLayoutのﾊﾞｰｼﾞｮﾝ情報": the product and
// its version, the copyright, a fixed line and the program's picture, drawn
// here. It stays on top of the other windows.
#include <QDialog>

class QLabel;
class TExeFileVersion;

namespace sorvi::designer {

class TVersionInfoForm final : public QDialog {
    Q_OBJECT

public:
    // Filled from a version block (the designer's own at start).
    explicit TVersionInfoForm(const TExeFileVersion& version, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // "QzLayout   Ver.3.0.0"
    QLabel* Label2 = nullptr; // the copyright
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr;
};

} // namespace sorvi::designer
