#pragma once
// 「工事情報の設定」: the project header of the active estimate in its
// controls. The model fills them and decides what the OK stores; the
// window shows the pick lists each time it comes up and hands the typed
// texts back to the model when it closes with OK.
#include "shell/dialogs/KojiInformationModel.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sorvi::shellqt {
class UpDownEdit;
}

class TKojiInformationForm : public QDialog {
    Q_OBJECT

public:
    TKojiInformationForm(sorvi::dialogs::KojiInformationModel& model, QWidget* parent = nullptr);

    // The controls of a text (a combo box's line edit for the five lists).
    QLineEdit* TextEdit(sorvi::dialogs::KojiText text) const;
    QComboBox* ListBox(std::size_t list) const { return lists_[list]; }
    QLineEdit* DateEdit(sorvi::dialogs::KojiDate date) const { return dates_[static_cast<std::size_t>(date)]; }
    sorvi::shellqt::UpDownEdit* RateEdit(sorvi::dialogs::KojiRate rate) const
    {
        return rates_[static_cast<std::size_t>(rate)];
    }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();

    sorvi::dialogs::KojiInformationModel& model_;
    std::array<QWidget*, sorvi::dialogs::kKojiTextCount> texts_{};
    std::array<QComboBox*, sorvi::dialogs::kKojiPickListCount> lists_{};
    std::array<QLineEdit*, sorvi::dialogs::kKojiDateCount> dates_{};
    std::array<sorvi::shellqt::UpDownEdit*, sorvi::dialogs::kKojiRateCount> rates_{};
    QRadioButton* fromEstim_ = nullptr;
    QRadioButton* fromYosan_ = nullptr;
    QPushButton* ok_ = nullptr;
};
