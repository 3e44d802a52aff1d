/*
 * Builds the splash window and the version dialog from shared helpers. PictureLabel turns a
 * decoded RGBA bitmap into a pixmap. CentreOnScreen sizes a window and centres it on the primary
 * screen. StartupText converts CP932 texts for display. LinkLabel draws itself navy, blue under
 * the pointer, and calls its function on a left click released inside it; the version dialog's
 * three labels are such links, each with its own action.
 */
#include "shell/qt/StartupWindows.h"

#include "shell/startup/ProgramPicture.h"
#include "shell/startup/VersionTexts.h"
#include "shell/startup/WebLinks.h"
#include "common/system/ExeFileVersion.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QColor kTeal(0, 128, 128);
const QColor kNavy(0, 0, 128);
const QColor kLinkHover(0, 0, 255);
// The version dialog's panel, 15658734 in the form's colour notation.
const QColor kPanelGrey(0xEE, 0xEE, 0xEE);

// A label of the picture, empty where there is none.
QLabel* PictureLabel(QWidget* parent, const std::optional<sorvi::image::DecodedBitmap>& picture)
{
    auto* label = new QLabel(parent);
    if (picture) {
        // The QImage wraps the bitmap's bytes with a row stride of width × 4 (a 200-pixel row is
        // 800 bytes). copy() gives an image that owns its pixels, apart from the caller's buffer.
        const QImage image(picture->rgba.data(), picture->width, picture->height, picture->width * 4,
                           QImage::Format_RGBA8888);
        label->setPixmap(QPixmap::fromImage(image.copy()));
    }
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void CentreOnScreen(QWidget* window)
{
    // adjustSize comes first so that the frame geometry has its final size. Without a primary
    // screen the window stays where it is.
    window->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace

QString StartupText(std::string_view cp932)
{
    // Only the converted .text is used. fromStdString reads it as UTF-8.
    return QString::fromStdString(sorvi::sjis::ToUtf8(cp932).text);
}

LinkLabel::LinkLabel(const QString& text, const QString& hint, std::function<void()> click, QWidget* parent)
    : QLabel(text, parent), click_(std::move(click))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    setAlignment(Qt::AlignHCenter);
    SetColour(kNavy);
}

void LinkLabel::SetColour(const QColor& colour)
{
    // QLabel draws its text in the palette's WindowText colour, so changing that role recolours
    // the link.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    SetColour(kLinkHover);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    SetColour(kNavy);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The call happens only when the left button is released inside the label, so pressing, then
    // dragging out and releasing does nothing. An empty click_ is skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && click_)
        click_();
    QLabel::mouseReleaseEvent(event);
}

TOpeningSplashForm::TOpeningSplashForm(const TExeFileVersion& version,
                                       const std::optional<sorvi::image::DecodedBitmap>& picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("OpeningSplashForm");
    // With delete-on-close off, closing only hides the window; its owner still holds the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without auto-fill the white Window colour would not be painted.
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* frame = new QFrame(this);
    frame->setObjectName("Shape1");
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    // A QFrame draws its box line in WindowText, so this colours the border teal.
    QPalette teal = frame->palette();
    teal.setColor(QPalette::WindowText, kTeal);
    frame->setPalette(teal);
    outer->addWidget(frame);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(16, 16, 16, 10);
    inner->addWidget(PictureLabel(frame, picture), 1);
    auto* copyright = new QLabel(StartupText(sorvi::startup::SplashText(version)), frame);
    copyright->setObjectName("Label1");
    copyright->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    inner->addWidget(copyright);
    // The minimum size is set before centring, so adjustSize respects it.
    setMinimumSize(360, 220);
    CentreOnScreen(this);
}

TVersionInfoForm::TVersionInfoForm(const TExeFileVersion& version, QWidget* parent) : QDialog(parent)
{
    setObjectName("VersionInfoForm");
    setWindowTitle(StartupText("Sorviのバージョン情報"_sj));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The version texts are built from the version block and the build date.
    const auto texts = sorvi::startup::MakeVersionDialogTexts(version, sorvi::startup::BuildDate());
    auto* layout = new QVBoxLayout(this);
    auto* panel2 = new QFrame(this);
    panel2->setFrameShape(QFrame::Panel);
    panel2->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(panel2);
    // The picture is read again each time a version dialog is made.
    row->addWidget(PictureLabel(panel2, sorvi::startup::ReadProgramPicture()));

    auto* panel1 = new QFrame(panel2);
    panel1->setObjectName("Panel1");
    // Auto-fill is needed for the grey Window colour to be painted behind the links.
    panel1->setAutoFillBackground(true);
    QPalette grey = panel1->palette();
    grey.setColor(QPalette::Window, kPanelGrey);
    panel1->setPalette(grey);
    panel1->setFrameShape(QFrame::StyledPanel);
    auto* links = new QVBoxLayout(panel1);
    StaticTextAppName = new LinkLabel(StartupText(texts.appName), StartupText("Sorvimaxのページ"_sj),
                                      sorvi::startup::OpenHomePage, panel1);
    StaticTextVersion = new LinkLabel(StartupText(texts.version), StartupText("最新版のダウンロード"_sj),
                                      sorvi::startup::CheckForUpdate, panel1);
    StaticTextCompany = new LinkLabel(StartupText(texts.company), StartupText("メーカーのホームページ"_sj),
                                      sorvi::startup::OpenMakerSite, panel1);
    StaticTextAppName->setObjectName("StaticTextAppName");
    StaticTextVersion->setObjectName("StaticTextVersion");
    StaticTextCompany->setObjectName("StaticTextCompany");
    QFont big = StaticTextAppName->font();
    // Six points larger than the label's current font, and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    StaticTextAppName->setFont(big);
    // A stretch above and below centres the three links vertically.
    links->addStretch();
    links->addWidget(StaticTextAppName);
    links->addWidget(StaticTextVersion);
    links->addWidget(StaticTextCompany);
    links->addStretch();
    row->addWidget(panel1, 1);
    layout->addWidget(panel2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("BitBtn1");
    // Only accepted is connected; Esc still closes the window through QDialog's own reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    CentreOnScreen(this);
}
