#pragma once
// 「Sorvi システム情報の登録」: the system settings on four pages and the
// labour-rate grid. The model loads the values before each showing and
// carries out the OK; the window shows them and hands back what the user
// set.
#include "shell/dialogs/SystemSettingsModel.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;

class TSystemInformationForm : public QDialog {
    Q_OBJECT

public:
    TSystemInformationForm(sorvi::dialogs::SystemSettingsModel& model, QWidget* parent = nullptr);

    // Before each showing: the model's values into the controls.
    void LoadSettings();

    QTabWidget* Pages() const { return pages_; }
    QTableWidget* Grid() const { return grid_; }
    QSpinBox* FontSize() const { return fontSize_; }
    QSpinBox* LabourColumns() const { return labourColumns_; }
    QLabel* LayoutFolderLabel() const { return layoutFolder_; }
    QLabel* DornaFolderLabel() const { return dornaFolder_; }
    QCheckBox* UseDorna() const { return useDorna_; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The four pages, in the order of their tabs.
    void AddBasicPage();
    void AddRoundingPage();
    void AddNewProjectPage();
    void AddLabourRatePage();
    void UseDornaClick();
    void GridEdited(int row, int column);
    void ShowFolders();

    sorvi::dialogs::SystemSettingsModel& model_;
    QTabWidget* pages_ = nullptr;
    QSpinBox* fontSize_ = nullptr;
    QSpinBox* screenRows_ = nullptr;
    QSpinBox* labourColumns_ = nullptr;
    QLabel* layoutFolder_ = nullptr;
    QLabel* dornaFolder_ = nullptr;
    QToolButton* dornaButton_ = nullptr;
    QCheckBox* useDorna_ = nullptr;
    QRadioButton* selUnderItems_ = nullptr;
    QRadioButton* notSelUnderItems_ = nullptr;
    QSpinBox* quantityDecimals_ = nullptr;
    QSpinBox* unitPriceDecimals_ = nullptr;
    QButtonGroup* rounding_ = nullptr;
    QButtonGroup* amountUnit_ = nullptr;
    QButtonGroup* adjustUnit_ = nullptr;
    QSpinBox* costRate_ = nullptr;
    QSpinBox* adjustRate_ = nullptr;
    QSpinBox* taxRate_ = nullptr;
    QRadioButton* fromEstim_ = nullptr;
    QRadioButton* fromYosan_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};
