#pragma once
// The windows of the update command: the notice of a new major version and
// the progress window of a download. Their decisions are the update
// command's (shell/startup/Update.h).
#include "shell/startup/Update.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// 「新バージョンの通知」: the new major version was found; the three check
// boxes choose what OK does.
class TFoundNewMajorVersionForm : public QDialog {
    Q_OBJECT

public:
    explicit TFoundNewMajorVersionForm(QWidget* parent = nullptr);

    // The choices as the window closed (ok: closed with OK).
    sorvi::update::NewMajorChoice Choice() const;

    QLabel* Label1 = nullptr;
    QCheckBox* CheckBoxOpenPage = nullptr;
    QCheckBox* CheckBoxDownload = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
};

// 「アップデートファイルのダウンロード」: stays on top and keeps the other
// windows from input while the download runs; 「中 止」 asks and cancels.
class TDownLoadUpdateForm : public QDialog, public sorvi::update::DownloadProgress {
    Q_OBJECT

public:
    explicit TDownLoadUpdateForm(QWidget* parent = nullptr);

    void Start(std::uint64_t length) override;
    void Show(std::uint64_t received, std::uint64_t length) override;
    bool Cancelled() override { return cancelled_; }
    void DisableCancel() override;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    void BitBtn1Click();

    bool cancelled_ = false;
};
