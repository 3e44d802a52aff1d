/*
 * Builds the two windows of the update command. The notice of a new major version is shown and
 * closed by the caller, which then reads its OK and three check boxes through Choice. The download
 * window implements DownloadProgress: the update command calls Start once, then Show as data
 * arrive, polls Cancelled, and may call DisableCancel. Start and Show both pump the event loop
 * themselves, so the window paints and the stop button answers between those calls without the
 * caller going back to the event loop.
 */
#include "shell/qt/UpdateForms.h"

#include "common/text/SjisLiteral.h"
#include "platform/Services.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

using sorvi::platform::qt::ToQString;

TFoundNewMajorVersionForm::TFoundNewMajorVersionForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("FoundNewMajorVersionForm");
    setWindowTitle(ToQString("新バージョンの通知"_sj));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(ToQString("新しいメジャーバージョンが見つかりました。"_sj), this);
    CheckBoxOpenPage = new QCheckBox(ToQString("説明のページを開く"_sj), this);
    CheckBoxDownload = new QCheckBox(ToQString("ダウンロードする"_sj), this);
    CheckBox1 = new QCheckBox(ToQString("次回からこのウィンドウを開かない"_sj), this);
    // Opening the page and downloading start chosen; not showing the window again starts clear.
    CheckBoxOpenPage->setChecked(true);
    CheckBoxDownload->setChecked(true);
    auto* buttons = new QDialogButtonBox(this);
    ButtonOk = buttons->addButton(QDialogButtonBox::Ok);
    ButtonCancel = buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QWidget* widget :
         {static_cast<QWidget*>(Label1), static_cast<QWidget*>(CheckBoxOpenPage),
          static_cast<QWidget*>(CheckBoxDownload), static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(buttons)})
        layout->addWidget(widget);
}

sorvi::update::NewMajorChoice TFoundNewMajorVersionForm::Choice() const
{
    // result() is Accepted only after OK; Cancel or any other close leaves it Rejected, so the
    // first field tells OK apart from every other way out.
    return {result() == QDialog::Accepted, CheckBoxOpenPage->isChecked(), CheckBoxDownload->isChecked(),
            CheckBox1->isChecked()};
}

TDownLoadUpdateForm::TDownLoadUpdateForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("DownLoadUpdateForm");
    setWindowTitle(ToQString("アップデートファイルのダウンロード"_sj));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // With no close button the title bar offers no way out; the stop button asks before it
    // cancels.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(ToQString("ダウンロード中...."_sj), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setMinimumWidth(320);
    BitBtn1 = new QPushButton(ToQString("中 止"_sj), this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BitBtn1);
    row->addStretch();
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(row);
}

void TDownLoadUpdateForm::Start(std::uint64_t length)
{
    // Without a length the bar only shows that something is going on.
    ProgressBar1->setRange(0, static_cast<int>(std::min<std::uint64_t>(length, INT_MAX)));
    ProgressBar1->setValue(0);
    // Cleared at each start, so a form reused for a second download does not report the earlier
    // stop.
    cancelled_ = false;
    show();
    QCoreApplication::processEvents();
}

void TDownLoadUpdateForm::Show(std::uint64_t received, std::uint64_t length)
{
    Label1->setText(ToQString(sorvi::update::ProgressLabel(received, length)));
    setWindowTitle(ToQString(sorvi::update::ProgressCaption(received, length)));
    if (length != 0)
        ProgressBar1->setValue(static_cast<int>(std::min<std::uint64_t>(received, INT_MAX)));
    QCoreApplication::processEvents();
}

void TDownLoadUpdateForm::DisableCancel()
{
    // After this a click on the stop button can no longer set the cancelled flag.
    BitBtn1->setEnabled(false);
}

void TDownLoadUpdateForm::BitBtn1Click()
{
    const auto answer = sorvi::platform::CurrentMessageBoxes()->Show({sorvi::platform::MessageIcon::Information,
                                                                      sorvi::platform::MessageButtons::YesNo,
                                                                      "処理を中止しますか?"_sj, "ダウンロード"_sj});
    // Any answer but Yes leaves the download running and the flag unchanged.
    if (answer != sorvi::platform::MessageAnswer::Yes)
        return;
    // The update command learns of the stop only through Cancelled(); the flag is set before the
    // window closes.
    cancelled_ = true;
    close();
}
