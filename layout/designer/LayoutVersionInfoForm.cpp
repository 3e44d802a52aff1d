#include "layout/designer/LayoutVersionInfoForm.h"

#include "common/system/ExeFileVersion.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer-core/LayoutVersion.h"
#include "layout/designer/DesignerDialogParts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace sorvi::designer {

namespace {

// The program's picture: a sheet of a layout with its ruled lines, a
// title and a field.
QPixmap ProgramPicture()
{
    // The picture is painted in code at 64 x 64 on a transparent fill, so no image file is read.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    // All coordinates are in the 64-pixel square: the sheet spans x 10-54 and y 4-60, and the
    // title bar, ruled lines and field all sit inside it.
    p.drawRect(10, 4, 44, 56);
    p.setBrush(QColor(0x20, 0x50, 0xA0));
    p.setPen(Qt::NoPen);
    p.drawRect(18, 10, 28, 6);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    // Five ruled lines run at y 24, 31, 38, 45 and 52, split by a vertical line at x 34.
    for (int y = 24; y <= 52; y += 7)
        p.drawLine(16, y, 48, y);
    p.drawLine(34, 24, 34, 52);
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2));
    p.drawRect(36, 40, 10, 5);
    return pixmap;
}

} // namespace

TVersionInfoForm::TVersionInfoForm(const TExeFileVersion& version, QWidget* parent) : QDialog(parent)
{
    setObjectName("VersionInfoForm");
    setWindowTitle(Shown("QzLayoutのﾊﾞｰｼﾞｮﾝ情報"_sj));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(ProgramPicture());
    row->addWidget(Image1, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    const std::string line = LayoutVersionLine(version);
    Label1 = new QLabel(line.empty() ? QStringLiteral("QzLayout") : Shown(line), this);
    Label1->setObjectName("Label1");
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    Label1->setFont(big);
    Label2 = new QLabel(Shown(version.GetValue("LegalCopyright")), this);
    Label2->setObjectName("Label2");
    Label3 = new QLabel(Shown("Sorvi見積書レイアウト作成プログラム"_sj), this);
    Label3->setObjectName("Label3");
    texts->addWidget(Label1);
    texts->addWidget(Label3);
    texts->addWidget(Label2);
    texts->addStretch();
    row->addLayout(texts, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("OKButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

} // namespace sorvi::designer
