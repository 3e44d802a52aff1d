#pragma once
// The search-text dialog the main window shows for a document's string
// search: the prompt 「文 字 列」 with an editable combo box, and OK /
// 「キャンセル」 (Enter is OK, Esc is Cancel). The caption is set by each
// request. The dialog is made once with the main window and only hidden
// between requests, so the last text stays in the box for the next search.
// Its drop-down holds the search history, read when the dialog is made and
// written when it goes at program end, only when it changed.
#include "shell/dialogs/SearchHistory.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QPushButton;

class TSetFindStringForm : public QDialog {
    Q_OBJECT

public:
    // history: the search history, loaded here (by default the data
    // folder's).
    explicit TSetFindStringForm(QWidget* parent = nullptr,
                                sorvi::dialogs::SearchHistory history = sorvi::dialogs::SearchHistory::OfDataFolder());
    ~TSetFindStringForm() override;

    // The box's text as CP932 (the box refuses what CP932 cannot hold; a
    // text set around it gives none).
    std::optional<std::string> SearchText() const;

    // The OK: none for an empty text (the caller warns and shows the dialog
    // again); otherwise the text to search for, put first in the history
    // (a listed text that differs only in letter case keeps its stored
    // case) and shown in the box.
    std::optional<std::string> ConfirmText();

    const sorvi::dialogs::SearchHistory& History() const { return history_; }

    QComboBox* ComboBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void ShowHistory();

    sorvi::dialogs::SearchHistory history_;
};
