#pragma once
// The progress window of a running print job: modeless, always on top,
// without a close box; a title line, two text lines and Abort, which asks
// first and then tells the job to cancel (ProgressModel).
#include "printing/dialogs/ProgressModel.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TPrintingInformationForm final : public QDialog {
    Q_OBJECT

public:
    explicit TPrintingInformationForm(QWidget* parent = nullptr);

    // The job whose progress is shown (not owned).
    void SetJob(PrinterManager* job) { model_.Attach(job); }
    void SetCaption(std::string_view text);
    void SetTitle(std::string_view text);
    void SetText(std::string_view text);
    void SetText3(std::string_view text);
    // Shows the window centred on the screen, without taking the focus
    // from the window the user works in.
    void ShowProgress();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* BitBtn1 = nullptr; // Abort

private:
    sorvi::printing::ProgressModel model_;
};
