#pragma once
// The dialog "直線の自動整列": the start point, the interval and the width
// of the lines lined up.
#include "layout/designer-core/DesignerUi.h"

#include <QDialog>

class QLineEdit;

class TArrangeLineForm final : public QDialog {
    Q_OBJECT

public:
    explicit TArrangeLineForm(QWidget* parent = nullptr);
    void SetArrange(const ArrangeLineChoice& arrange);
    ArrangeLineChoice Arrange() const;

    QLineEdit* XPosEdit = nullptr;
    QLineEdit* YPosEdit = nullptr;
    QLineEdit* IntervalEdit = nullptr;
    QLineEdit* WidthEdit = nullptr;
};
