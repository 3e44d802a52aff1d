#pragma once
// The dialog "全体の一括移動": how far the page moves, across and down.
#include "layout/designer-core/DesignerUi.h"

#include <QDialog>

class QLineEdit;

class TMoveAllDataForm final : public QDialog {
    Q_OBJECT

public:
    explicit TMoveAllDataForm(QWidget* parent = nullptr);
    void SetMove(const MoveAllChoice& move);
    MoveAllChoice Move() const;

    QLineEdit* XMoveEdit = nullptr;
    QLineEdit* YMoveEdit = nullptr;
};
