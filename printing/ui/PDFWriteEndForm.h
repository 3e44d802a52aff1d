#pragma once
// The notice after the estimate print wrote a PDF file (caption 「PDF保存」):
// the file's path and 「を出力しました.」, and two check boxes, whether the
// file is then handed to the mail program and whether it is opened. Made
// once with the main window's print windows: it reads the boxes' setting
// when it is made and writes it when it is destroyed at program end. OK
// answers 1, Esc or the close box 0; either way the boxes keep what the user
// set, and the estimate print reads them (CurrentPdfWriteEndParams) after
// an OK.
#include "printing/estimprint/PdfWriteEndParams.h"

#include <QDialog>

#include <filesystem>

class QCheckBox;
class QLabel;
class QPushButton;

class TPDFWriteEndForm final : public QDialog {
    Q_OBJECT

public:
    explicit TPDFWriteEndForm(QWidget* parent = nullptr);
    ~TPDFWriteEndForm() override;

    // Shows the file's path and the notice modally: 1 OK, 0 otherwise.
    int ShowNotice(const std::filesystem::path& pdf);

    QLabel* Label1 = nullptr; // the PDF file's path
    QLabel* Label2 = nullptr; // 「を出力しました.」
    QLabel* Image1 = nullptr;
    QCheckBox* CheckBoxMailer = nullptr;
    QCheckBox* CheckBoxAcrobat = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK

    void done(int result) override;

private:
    sorvi::estimprint::PdfWriteEndParams Params() const;
};
