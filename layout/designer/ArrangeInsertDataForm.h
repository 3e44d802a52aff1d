#pragma once
// The dialog "差込データの自動整列": the row type to line up, the start
// point, the interval and whether the font and format are unified.
#include "layout/designer-core/DesignerUi.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TArrangeInsertDataForm final : public QDialog {
    Q_OBJECT

public:
    explicit TArrangeInsertDataForm(QWidget* parent = nullptr);
    void SetArrange(const ArrangeInsertChoice& arrange);
    ArrangeInsertChoice Arrange() const;

    QComboBox* InsertDataTypeComboBox = nullptr;
    QLineEdit* XPosEdit = nullptr;
    QLineEdit* YPosEdit = nullptr;
    QLineEdit* IntervalEdit = nullptr;
    QCheckBox* ArrangeAttributesCheckBox = nullptr;

private:
    std::vector<std::string> names_;
};
