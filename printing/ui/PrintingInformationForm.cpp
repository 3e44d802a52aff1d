/*
 * Builds the progress window and keeps it in step with ProgressModel. Each setter hands its text
 * to the model first and then shows what the model returns, so the model decides what each label
 * and the title read. Abort closes the window only when the model's Abort returns true.
 * ShowProgress places and shows the window only while it is hidden.
 */
#include "printing/ui/PrintingInformationForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using sorvi::platform::qt::ToQString;

TPrintingInformationForm::TPrintingInformationForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName("PrintingInformationForm");
    setModal(false);
    setFixedSize(322, 126);
    // Every text label is centred and named, so it can be found by its object name.
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    Label1 = label("Label1");
    // The bold font starts from the label's own font, so only the weight changes and family and
    // size stay.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = label("Label2");
    Label3 = label("Label3");
    BitBtn1 = new QPushButton(ToQString("中止"_sj), this);
    BitBtn1->setObjectName("BitBtn1");
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Label2);
    column->addWidget(Label3);
    column->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    // When Abort returns false the window stays open and nothing else happens.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (model_.Abort())
            close();
    });
}

void TPrintingInformationForm::SetCaption(std::string_view text)
{
    // The title shows the model's caption, not the text as passed in.
    model_.SetCaption(text);
    setWindowTitle(ToQString(model_.Caption()));
}

void TPrintingInformationForm::SetTitle(std::string_view text)
{
    model_.SetTitle(text);
    Label1->setText(ToQString(model_.Line1()));
}

void TPrintingInformationForm::SetText(std::string_view text)
{
    model_.SetText(text);
    Label2->setText(ToQString(model_.Line2()));
}

void TPrintingInformationForm::SetText3(std::string_view text)
{
    model_.SetText3(text);
    Label3->setText(ToQString(model_.Line3()));
}

void TPrintingInformationForm::ShowProgress()
{
    // A window that is already visible is neither moved nor shown again, so a place the user
    // dragged it to is kept.
    if (isVisible())
        return;
    // Without a primary screen the window is shown wherever it already is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The rect starts at the window's size, and its centre is set to the centre of the area
        // not taken by panels, so the top-left lands about half the window's width and height up
        // and left of that centre.
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    show();
}
