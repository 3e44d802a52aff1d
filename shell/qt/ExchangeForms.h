#pragma once
// The two dialogs before an exchange: the BCS.CSV amount choice and the
// Pelto transfer's folder and level. Their models keep the choices and the
// settings; the windows show them.
#include "shell/dialogs/ExchangeModels.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TSelectBCSTypeForm : public QDialog {
    Q_OBJECT

public:
    TSelectBCSTypeForm(sorvi::dialogs::BcsTypeModel& model, QWidget* parent = nullptr);

    QRadioButton* Budget() const { return budget_; }
    QRadioButton* Estimate() const { return estimate_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    sorvi::dialogs::BcsTypeModel& model_;
    QRadioButton* budget_;
    QRadioButton* estimate_;
};

class TSendPeltoForm : public QDialog {
    Q_OBJECT

public:
    TSendPeltoForm(sorvi::dialogs::PeltoTransferModel& model, QWidget* parent = nullptr);

    // The document's transfer, set before each showing.
    void SetTransfer(sorvi::dialogs::PeltoTransferModel::Transfer transfer) { transfer_ = std::move(transfer); }

    QLabel* FolderLabel() const { return folder_; }
    QSpinBox* Level() const { return level_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFolder();

    sorvi::dialogs::PeltoTransferModel& model_;
    sorvi::dialogs::PeltoTransferModel::Transfer transfer_;
    QLabel* folder_;
    QSpinBox* level_;
    QPushButton* ok_;
};
