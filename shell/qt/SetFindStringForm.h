#pragma once
// The search-text dialog the main window shows for a document's string
// search: an editable combo box and OK / Cancel. The caption is set by each
// request. The dialog is made once with the main window and only hidden
// between requests, so the last text stays in the box for the next search.
#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QPushButton;

class TSetFindStringForm : public QDialog {
    Q_OBJECT

public:
    explicit TSetFindStringForm(QWidget* parent = nullptr);

    // The box's text as CP932 (the box refuses what CP932 cannot hold; a
    // text set around it gives none).
    std::optional<std::string> SearchText() const;

    QComboBox* ComboBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
