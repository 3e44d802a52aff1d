#pragma once
// The print preview: the pages of a finished preview job, one at a time,
// fitted to the window or enlarged up to 200 %, paged with the buttons or
// Page Up / Page Down, and printed whole, as a range or the page on display
// (PreviewModel). Made once; each preview attaches its job and shows it
// modally. The window keeps its zoom and placement from one preview and
// one run to the next.
#include "printing/dialogs/PreviewModel.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class TSetPrintPageForm;

class TPreviewForm final : public QDialog {
    Q_OBJECT

public:
    // pages: the page choice of the print button (not owned; lives as long
    // as this window).
    TPreviewForm(TSetPrintPageForm& pages, QWidget* parent = nullptr);

    // Attaches the job and shows its first page.
    void SetJob(PrinterManager* job);
    // Shows the window modally: where it was left at its first show, else
    // maximised.
    int ShowModal();

    sorvi::printing::PreviewModel& Model() { return model_; }
    QWidget* PaintBox() const { return paintBox_; }

    QPushButton* PrevButton = nullptr;
    QPushButton* NextButton = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // print
    QPushButton* CloseButton = nullptr;
    QPushButton* ZoomDownBtn = nullptr;
    QPushButton* ZoomUpBtn = nullptr;
    QLabel* ZoomRateText = nullptr;
    QScrollArea* ScrollBox1 = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The room for the window on the screen it opens on: the screen's work
    // area less the frame that its owner has around it.
    QRect Room() const;
    void ShowPage();
    void ApplyZoom();
    void UpdateZoomButtons();
    void PrintClick();

    sorvi::printing::PreviewModel model_;
    TSetPrintPageForm& pages_;
    QWidget* paintBox_ = nullptr;
};
