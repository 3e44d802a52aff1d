/*
 * Builds the notice shown after a PDF is written and keeps its two check boxes in step with the
 * stored PdfWriteEndParams. The constructor loads the stored setting into the boxes and publishes
 * it as current. Every close through done publishes the boxes again, and the destructor stores
 * them. ShowNotice fills in the path, fetches the icon on first use and runs the dialog modally.
 */
#include "printing/ui/PDFWriteEndForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using sorvi::estimprint::PdfWriteEndParams;
using sorvi::platform::qt::ToQString;

TPDFWriteEndForm::TPDFWriteEndForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("PDFWriteEndForm");
    setWindowTitle(ToQString("PDF保存"_sj));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    // Plain text that the mouse can select, so the path shows literally and can be copied.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label2 = new QLabel(ToQString("を出力しました."_sj), this);
    Label2->setObjectName("Label2");
    CheckBoxMailer = new QCheckBox(ToQString("メーラーを起動する"_sj), this);
    CheckBoxMailer->setObjectName("CheckBoxMailer");
    CheckBoxAcrobat = new QCheckBox(ToQString("AcrobatReaderを起動する"_sj), this);
    CheckBoxAcrobat->setObjectName("CheckBoxAcrobat");
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addSpacing(8);
    texts->addWidget(CheckBoxMailer);
    texts->addWidget(CheckBoxAcrobat);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(texts, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    // A fixed size follows the contents, so a long path widens the window.
    column->setSizeConstraint(QLayout::SetFixedSize);

    const PdfWriteEndParams params = sorvi::estimprint::LoadPdfWriteEndParams();
    CheckBoxMailer->setChecked(params.mailer);
    CheckBoxAcrobat->setChecked(params.reader);
    // Published at once, so a reader of the current setting sees the stored one before any notice
    // is shown.
    sorvi::estimprint::SetPdfWriteEndParams(params);
}

TPDFWriteEndForm::~TPDFWriteEndForm()
{
    // The boxes' state at destruction is what the next run loads.
    sorvi::estimprint::StorePdfWriteEndParams(Params());
}

PdfWriteEndParams TPDFWriteEndForm::Params() const
{
    return {.mailer = CheckBoxMailer->isChecked(), .reader = CheckBoxAcrobat->isChecked()};
}

int TPDFWriteEndForm::ShowNotice(const std::filesystem::path& pdf)
{
    // A name whose bytes are not UTF-8 shows them as replacement marks.
    Label1->setText(sorvi::platform::qt::PathToQString(pdf).value_or(QString::fromUtf8(pdf.native())));
    // The information icon comes from the icon theme, which takes a while to
    // look up: it is fetched when the notice is first shown, so that the
    // program's start, which makes the notice, does not wait for it.
    if (Image1->pixmap().isNull()) {
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(side, side));
    }
    BitBtn1->setFocus();
    // Only an accepted dialog, the OK button, answers 1; Esc and the close box reject and answer
    // 0.
    return exec() == QDialog::Accepted ? 1 : 0;
}

void TPDFWriteEndForm::done(int result)
{
    // Every close, accepted or rejected, publishes the boxes first, so the current setting follows
    // the user's clicks even after Esc.
    sorvi::estimprint::SetPdfWriteEndParams(Params());
    QDialog::done(result);
}
