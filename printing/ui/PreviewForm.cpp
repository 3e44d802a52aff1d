/*
 * Builds the print preview window around PreviewModel: a tool row of paging, print, close and zoom
 * buttons above a scroll area that holds a paint box in which the model draws the current page.
 * The buttons and Page Up/Page Down ask the model to move or zoom. When the model reports a
 * change, ShowPage or ApplyZoom refreshes the labels, the enabled states and the painting.
 * ApplyZoom either lets the paint box follow the scroll area (zoom 0) or sizes it from the window
 * and the zoom factor. The placement is loaded at construction, applied at the first ShowModal and
 * saved on every close in done.
 */
#include "printing/ui/PreviewForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/qt/QPainterCanvas.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacementOf.h"
#include "printing/ui/SetPrintPageForm.h"

#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using sorvi::platform::qt::ToQString;
using sorvi::printing::PreviewKey;
using sorvi::printing::PreviewPlacement;

namespace {

// The page on display, painted by the model over a white ground.
class PreviewPaintBox final : public QWidget {
public:
    // The callback receives the painter and the box's current width and height; the box fills
    // itself white before each paint.
    PreviewPaintBox(std::function<void(QPainter&, int, int)> paint, QWidget* parent)
        : QWidget(parent), paint_(std::move(paint))
    {
        setObjectName("PaintBox1");
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint_(painter, width(), height());
    }

private:
    std::function<void(QPainter&, int, int)> paint_;
};

// Tab focus only, so clicking a tool button leaves keyboard focus where it was; no auto-default,
// so Return never presses it. A null hint means no tool tip.
QPushButton* ToolButton(const char* name, const QString& text, const char* hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (hint != nullptr)
        button->setToolTip(ToQString(hint));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* Bevel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

TPreviewForm::TPreviewForm(TSetPrintPageForm& pages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      pages_(pages)
{
    setObjectName("PreviewForm");
    // The window's normal size, no larger than the screen: a window that is
    // no longer maximised shows its edges and its title bar.
    resize(QSize(1036, 706).boundedTo(Room().size()));
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(34);
    PrevButton = ToolButton("PrevButton", ToQString("←"_sj), "前のﾍﾟｰｼﾞを表示(PageUp)"_sj, panel);
    NextButton = ToolButton("NextButton", ToQString("→"_sj), "次のﾍﾟｰｼﾞを表示(PageDown)"_sj, panel);
    Label1 = Bevel("Label1", panel);
    BitBtn1 = ToolButton("BitBtn1", ToQString("印刷(&P)"_sj), nullptr, panel);
    CloseButton = ToolButton("CloseButton", ToQString("閉じる"_sj), nullptr, panel);
    ZoomDownBtn = ToolButton("ZoomDownBtn", ToQString("縮小"_sj), "表示縮小"_sj, panel);
    ZoomUpBtn = ToolButton("ZoomUpBtn", ToQString("拡大"_sj), "表示拡大"_sj, panel);
    ZoomRateText = Bevel("ZoomRateText", panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{PrevButton, NextButton, Label1, BitBtn1, CloseButton, ZoomDownBtn,
                                                      ZoomUpBtn, ZoomRateText})
        row->addWidget(w);
    row->addStretch();

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    paintBox_ = new PreviewPaintBox(
        [this](QPainter& painter, int width, int height) {
            // With no job attached, or while the window is hidden, nothing is drawn over the white
            // ground.
            if (model_.Job() == nullptr || !isVisible())
                return;
            sorvi::platform::qt::QPainterCanvas canvas(painter);
            model_.Paint(canvas, width, height);
        },
        ScrollBox1);
    ScrollBox1->setWidget(paintBox_);
    // Starts in the fit mode; ApplyZoom switches to a fixed size for any other zoom.
    ScrollBox1->setWidgetResizable(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(panel);
    column->addWidget(ScrollBox1, 1);

    connect(PrevButton, &QPushButton::clicked, this, [this] {
        if (model_.Prev())
            ShowPage();
    });
    connect(NextButton, &QPushButton::clicked, this, [this] {
        if (model_.Next())
            ShowPage();
    });
    // The enabled states are refreshed even when the model refuses, so a button at its limit turns
    // grey.
    connect(ZoomUpBtn, &QPushButton::clicked, this, [this] {
        if (model_.ZoomUp())
            ApplyZoom();
        UpdateZoomButtons();
    });
    connect(ZoomDownBtn, &QPushButton::clicked, this, [this] {
        if (model_.ZoomDown())
            ApplyZoom();
        UpdateZoomButtons();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TPreviewForm::PrintClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    // Page Up and Page Down page the preview whichever control has the
    // focus (the scroll box would scroll with them).
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // With no stored placement the window opens maximised; otherwise ShowModal applies the stored
    // one.
    model_.LoadPlacement();
    if (!model_.PlacementToRestore())
        setWindowState(Qt::WindowMaximized);
    // Sets the zoom label and paint box size before any job is attached.
    ApplyZoom();
    UpdateZoomButtons();
}

void TPreviewForm::SetJob(PrinterManager* job)
{
    model_.SetJob(job);
    // The zoom is applied before the page is shown, so the paint box has its final size when the
    // first page paints.
    ApplyZoom();
    UpdateZoomButtons();
    ShowPage();
}

int TPreviewForm::ShowModal()
{
    // A stored placement is applied once: after PlacementRestored the model no longer offers it,
    // so later shows keep the window where it was left.
    if (const auto& stored = model_.PlacementToRestore()) {
        // Normal state first, so the stored rectangle applies to the unmaximised window, which is
        // maximised again afterwards if that was the stored state.
        setWindowState(Qt::WindowNoState);
        PlaceOnScreen(*this, stored->left, stored->top, stored->width, stored->height);
        if (stored->state == PreviewPlacement::kMaximised)
            setWindowState(Qt::WindowMaximized);
        model_.PlacementRestored();
        // The window's size may have changed, and a fixed zoom sizes the paint box from it.
        ApplyZoom();
    }
    // Shown over the program's other windows, the explorer's among them
    // (the explorer's list print asks for it), also on a display whose
    // windows no window manager raises.
    QTimer::singleShot(0, this, [this] { raise(); });
    return exec();
}

QRect TPreviewForm::Room() const
{
    // The owner is the parent's top-level window; without a parent the primary screen is used.
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the window's default size at the origin is returned.
    if (screen == nullptr)
        return QRect(0, 0, 1036, 706);
    QRect room = screen->availableGeometry();
    if (owner != nullptr && owner->isVisible()) {
        const QRect frame = owner->frameGeometry();
        const QRect client = owner->geometry();
        // Shrinks the work area by the owner's frame on each side. With the frame's left at 0 and
        // the client's at 8, the left edge moves in by 8; with the frame's right at 1007 and the
        // client's at 999, the right edge moves in by 8.
        room.adjust(client.left() - frame.left(), client.top() - frame.top(), client.right() - frame.right(),
                    client.bottom() - frame.bottom());
    }
    return room;
}

void TPreviewForm::ShowPage()
{
    Label1->setText(QString::fromLatin1(model_.PageLabel().c_str()));
    PrevButton->setEnabled(model_.PrevEnabled());
    NextButton->setEnabled(model_.NextEnabled());
    paintBox_->update();
}

void TPreviewForm::ApplyZoom()
{
    ZoomRateText->setText(QString::fromLatin1(model_.ZoomLabel().c_str()));
    // Zoom 0 lets the paint box fill the scroll area; any other zoom fixes its size, and scroll
    // bars appear when it is larger than the view.
    if (model_.Zoom() == 0) {
        ScrollBox1->setWidgetResizable(true);
    } else {
        ScrollBox1->setWidgetResizable(false);
        const double factor = model_.ZoomFactor();
        // Scaled from the whole window's size, not the viewport: at factor 1.5 a 1000×700 window
        // gives a 1500×1050 box, truncated toward zero.
        paintBox_->resize(static_cast<int>(std::trunc(factor * width())),
                          static_cast<int>(std::trunc(factor * height())));
    }
    ShowPage();
}

void TPreviewForm::UpdateZoomButtons()
{
    ZoomUpBtn->setEnabled(model_.ZoomUpEnabled());
    ZoomDownBtn->setEnabled(model_.ZoomDownEnabled());
}

void TPreviewForm::PrintClick()
{
    // The page dialog gets the job's page count; the job is printed only when that dialog is
    // accepted, with the range it returns.
    pages_.Prepare(model_.PageCount());
    if (pages_.exec() != QDialog::Accepted)
        return;
    model_.Print(pages_.GetRange());
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // Page keys are always consumed, even when the model does not move, so the scroll area
            // never scrolls with them.
            if (model_.HandleKey(key == Qt::Key_PageUp ? PreviewKey::PageUp : PreviewKey::PageDown))
                ShowPage();
            return true;
        }
    }
    // A fixed zoom depends on the window's size, so each resize of the window recomputes the box;
    // in fit mode the box follows the scroll area by itself.
    if (event->type() == QEvent::Resize && watched == this && model_.Zoom() != 0)
        ApplyZoom();
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::done(int result)
{
    PreviewPlacement placement;
    placement.state = isMinimized()   ? PreviewPlacement::kMinimised
                      : isMaximized() ? PreviewPlacement::kMaximised
                                      : PreviewPlacement::kNormal;
    // The saved rectangle is the window's geometry at closing, whatever the state.
    const QRect shown = geometry();
    placement.left = shown.left();
    placement.top = shown.top();
    placement.width = shown.width();
    placement.height = shown.height();
    // Saved before QDialog::done, so every close, by the close button or by Esc, stores the
    // placement along with WindowPlacementOf's data.
    placement.window = WindowPlacementOf(*this);
    model_.SavePlacement(placement);
    QDialog::done(result);
}
