/*
 * The designer's main window builds actions from the action table, a page canvas in a scroll area
 * with two rulers and eight handles, four toolbars with combo boxes and location edits, the menus
 * and the reusable dialogs. Input from these widgets goes to DesignerController, and most handlers
 * then call Sync. Sync pulls the controller's state back into the widgets: canvas size, dirty
 * rects, handles, ruler marks, in-place editor, boxes, location, action states, cursor and
 * caption. The window also serves the controller's DesignerUi calls for dialogs, file choosers,
 * the printer and timing. It writes test witness lines whenever the state or caption changes.
 */
#include "layout/designer/QzLayoutMainForm.h"

#include "common/io/TestWitness.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer-core/LayoutHelp.h"
#include "layout/designer-core/LayoutVersion.h"
#include "layout/designer/ArrangeInsertDataForm.h"
#include "layout/designer/ArrangeLineForm.h"
#include "layout/designer/DesignerDialogParts.h"
#include "layout/designer/LayoutColorChoice.h"
#include "layout/designer/LayoutFontDialog.h"
#include "layout/designer/LayoutVersionInfoForm.h"
#include "layout/designer/MoveAllDataForm.h"
#include "layout/designer/SetLineStyleForm.h"
#include "layout/designer/SetLineWidthForm.h"
#include "layout/designer/SetPaintColorForm.h"
#include "layout/designer/SetPaperInformForm.h"
#include "common/system/ExeFileVersion.h"
#include "layout/model/InsertDataCatalogue.h"
#include "platform/Help.h"
#include "platform/Services.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/ExComboBox.h"
#include "platform/qt/QPainterCanvas.h"
#include "platform/qt/print/QtPrintDevice.h"
#include "platform/qt/ModulePrinter.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ToolBarPlacement.h"
#include "platform/qt/ToolBarRows.h"
#include "platform/qt/WindowPlacementOf.h"
#include "shell/startup/Placement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

using sorvi::shellqt::Cp932Of;
using sorvi::shellqt::ShownText;
using Combo = DesignerController::Combo;

namespace sorvi::designer {

namespace {

// Thickness in pixels of both rulers. It is also the width of the corner the horizontal ruler
// leaves blank above the vertical one, since that ruler's image is drawn from this x.
constexpr int kRulerSize = 20;

// The toolbars' text buttons with a narrower margin beside their text: the
// style gives a text button a blank and a margin on each side, and with
// them the standard toolbar's seventeen buttons, page box and help button
// are wider than a window 853 pixels wide (a 1280-pixel screen at a scale
// of 1.5), so that its last buttons would hide behind its extension
// button even in a row of its own.
class CompactTextButtonStyle final : public QProxyStyle {
public:
    // Proxies the application's current style by name, so every metric except the trimmed width
    // stays that style's. The parent owns the style object.
    explicit CompactTextButtonStyle(QObject* parent) : QProxyStyle(QApplication::style()->name()) { setParent(parent); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // The base hint comes first. Only text-only tool buttons are narrowed, and never below
        // their height: a 30x22 hint becomes 22x22, not 18x22.
        QSize hint = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (type == CT_ToolButton && button != nullptr && button->toolButtonStyle == Qt::ToolButtonTextOnly)
            hint.setWidth(std::max(hint.width() - kTrim, hint.height()));
        return hint;
    }

private:
    // Of about twenty pixels around the text, a third stays.
    static constexpr int kTrim = 12;
};
// Object name of the window and the key under which its placement is loaded and saved.
constexpr const char* kFormName = "QzLayoutMainForm";

// Canvas rects have exclusive right and bottom edges, while QRect's two-point form is inclusive,
// so one is taken off. For example, {0,0,10,5} becomes a 10x5 QRect from (0,0) to (9,4).
QRect ToQRect(const sorvi::canvas::Rect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The tool cursors, drawn here: a cross with the tool's mark beside it.
QCursor ToolCursor(DesignerCursor kind)
{
    // Default gets the system arrow; the other kinds get the drawn pixmap below.
    if (kind == DesignerCursor::Default)
        return QCursor(Qt::ArrowCursor);
    // A transparent 32x32 pixmap, so only the drawn strokes show.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // The cross meets at (8,8), the hotspot passed to QCursor at the end, so the click point is
    // where its lines cross.
    p.drawLine(8, 0, 8, 16);
    p.drawLine(0, 8, 16, 8);
    // Each tool's mark sits below and to the right of the cross, clear of the hotspot.
    switch (kind) {
    case DesignerCursor::StringTool:
        p.drawLine(14, 24, 18, 12);
        p.drawLine(18, 12, 22, 24);
        p.drawLine(16, 19, 20, 19);
        break;
    case DesignerCursor::LineTool: p.drawRect(13, 13, 10, 8); break;
    case DesignerCursor::InsertDataTool:
        p.drawRect(13, 13, 14, 9);
        p.drawLine(15, 17, 25, 17);
        break;
    case DesignerCursor::Default: break;
    }
    // Painting is finished before the pixmap is copied into the cursor.
    p.end();
    return QCursor(pixmap, 8, 8);
}

} // namespace

// The page: painted by the controller through QPainterCanvas; the mouse
// goes in as canvas pixels.
class DesignerCanvas final : public QWidget {
public:
    // Mouse tracking sends moves with no button held to CanvasMouseMove as well. Strong focus and
    // the input-method flag let the canvas take keys and composed text.
    DesignerCanvas(TQzLayoutMainForm& form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setObjectName("PaintBox1");
        setAutoFillBackground(false);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled, true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        sorvi::platform::qt::QPainterCanvas canvas(painter);
        const QRect r = event->rect();
        // The controller paints only the area the event asks for. The inclusive QRect is turned
        // back into an exclusive-edge canvas rect, the reverse of ToQRect.
        form_.Controller().Paint(canvas, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        // Every button other than right and middle, extra buttons included, counts as left.
        const MouseButton button = event->button() == Qt::RightButton    ? MouseButton::Right
                                   : event->button() == Qt::MiddleButton ? MouseButton::Middle
                                                                         : MouseButton::Left;
        form_.Controller().CanvasMouseDown(button, p.x(), p.y());
        // After the press, keyboard focus follows the focus the controller now records. A press
        // that leaves another focus does not take it.
        if (form_.Controller().Focus() == DesignerFocus::Canvas)
            setFocus(Qt::MouseFocusReason);
        // Sync runs before the popup, so the shared actions' enabled and checked states match the
        // selection this right press just made.
        form_.Sync();
        if (button == MouseButton::Right)
            form_.ShowPopup(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        form_.Controller().CanvasMouseMove(p.x(), p.y());
        form_.Sync();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A right press opens the popup in mousePressEvent, so its release is not passed to the
        // controller.
        if (event->button() == Qt::RightButton)
            return;
        const QPoint p = event->position().toPoint();
        form_.Controller().CanvasMouseUp(p.x(), p.y());
        form_.Sync();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The press of a double click counts as a press too.
        mousePressEvent(event);
        // The controller sees the press and then the double click, each followed by its own Sync.
        form_.Controller().CanvasDblClick();
        form_.Sync();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only Delete is handled here. The controller's focus is set to Canvas first, so
        // MainFormKeyDown treats the key as meant for the page.
        if (event->key() == Qt::Key_Delete) {
            form_.Controller().SetFocus(DesignerFocus::Canvas);
            form_.Controller().MainFormKeyDown(kDeleteKey);
            form_.Sync();
            return;
        }
        // Other keys go to the base class, which passes them on.
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // Keeps the controller's record of focus in step when the canvas gains focus by click, tab
        // or code.
        form_.Controller().SetFocus(DesignerFocus::Canvas);
        QWidget::focusInEvent(event);
    }

private:
    TQzLayoutMainForm& form_;
};

// A ruler beside the canvas: its image built once per zoom, shifted by the
// scroll position, with the mouse's mark as a yellow line over it.
class RulerWidget final : public QWidget {
public:
    // Only the thickness is fixed here; the length comes from the panel's grid layout.
    RulerWidget(TQzLayoutMainForm& form, bool vertical, QWidget* parent)
        : QWidget(parent), form_(form), vertical_(vertical)
    {
        setObjectName(vertical ? "VertRulerPaintBox" : "HorRulerPaintBox");
        if (vertical)
            setFixedWidth(kRulerSize);
        else
            setFixedHeight(kRulerSize);
    }
    // Repaints only when the value changes, since the scroll handler may call this on every scroll
    // bar step.
    void SetScroll(int scroll)
    {
        if (scroll != scroll_) {
            scroll_ = scroll;
            update();
        }
    }
    // Sync calls this on every pass, so an unchanged mark must not repaint.
    void SetMark(int mark)
    {
        if (mark != mark_) {
            mark_ = mark;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const RulerData& rulers = form_.Controller().Rulers();
        // builtFor_ holds the divisor of the last build, so a zoom change rebuilds the image and
        // other paints reuse it.
        if (rulers.divisor != builtFor_)
            Build(rulers);
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        // The horizontal ruler starts after the corner above the vertical
        // one; both show the part of their image under the canvas.
        if (vertical_)
            p.drawImage(QPoint(0, 0), image_, QRect(0, scroll_, kRulerSize, height()));
        else
            p.drawImage(QPoint(kRulerSize, 0), image_, QRect(scroll_, 0, width() - kRulerSize, kRulerSize));
        // A negative mark, such as the starting -1, draws no line. The mark is in canvas pixels,
        // so the scroll is subtracted, and the horizontal one is also shifted by the corner: mark
        // 100 at scroll 40 is drawn at x 80.
        if (mark_ >= 0) {
            p.setPen(QPen(QColor(Qt::yellow), 1));
            if (vertical_)
                p.drawLine(0, mark_ - scroll_, kRulerSize, mark_ - scroll_);
            else
                p.drawLine(kRulerSize + mark_ - scroll_, 0, kRulerSize + mark_ - scroll_, kRulerSize);
        }
    }

private:
    void Build(const RulerData& rulers)
    {
        builtFor_ = rulers.divisor;
        // One full-length image of kRulerLength pixels along the ruler, so scrolling only moves
        // the source rect.
        image_ = vertical_ ? QImage(kRulerSize, kRulerLength, QImage::Format_RGB32)
                           : QImage(kRulerLength, kRulerSize, QImage::Format_RGB32);
        image_.fill(palette().button().color());
        QPainter p(&image_);
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        // ticks holds one length per pixel along the ruler, and zero means no tick at that pixel.
        // Each line grows inward from the edge next to the canvas, the right edge on the vertical
        // ruler and the bottom edge on the horizontal one.
        for (int i = 0; i < kRulerLength; ++i) {
            const int tick = rulers.ticks[static_cast<std::size_t>(i)];
            if (tick == 0)
                continue;
            if (vertical_)
                p.drawLine(kRulerSize - tick, i, kRulerSize - 1, i);
            else
                p.drawLine(i, kRulerSize - tick, i, kRulerSize - 1);
        }
        // Each label goes in a 20x12 box whose top is 4 pixels above its point, shifted 8 pixels
        // left on the vertical ruler. The text is read as Latin-1.
        for (const RulerText& t : vertical_ ? rulers.vertical : rulers.horizontal)
            p.drawText(QRect(t.at.x - (vertical_ ? 8 : 0), t.at.y - 4, 20, 12), Qt::AlignLeft | Qt::AlignTop,
                       QString::fromLatin1(t.text.c_str()));
    }

    TQzLayoutMainForm& form_;
    bool vertical_;
    int scroll_ = 0;
    int mark_ = -1;
    std::int32_t builtFor_ = 0;
    QImage image_;
};

// One of the eight black handles; its mouse drags the selection's edge.
class HandleWidget final : public QWidget {
public:
    // code is 0 to 7 and indexes the names in the order NW, N, NE, W, E, SW, S, SE. The cursor
    // matches: 0 and 7 share one diagonal, 2 and 5 the other, 1 and 6 are vertical, and 3 and 4
    // horizontal.
    HandleWidget(TQzLayoutMainForm& form, int code, QWidget* parent) : QWidget(parent), form_(form), code_(code)
    {
        static const char* const names[] = {"HandleNW", "HandleN",  "HandleNE", "HandleW",
                                            "HandleE",  "HandleSW", "HandleS",  "HandleSE"};
        setObjectName(names[code]);
        setFixedSize(kHandleSize, kHandleSize);
        // The black square comes from the palette's window colour with autofill on. The handle
        // starts hidden until Sync shows it.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
        setCursor(code == 0 || code == 7   ? Qt::SizeFDiagCursor
                  : code == 2 || code == 5 ? Qt::SizeBDiagCursor
                  : code == 1 || code == 6 ? Qt::SizeVerCursor
                                           : Qt::SizeHorCursor);
        hide();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Points are mapped into the parent canvas, so the controller gets canvas pixels, the same
        // as from the canvas's own events.
        const QPoint p = mapToParent(event->position().toPoint());
        form_.Controller().ShapeHandleMouseDown(code_, p.x(), p.y());
        form_.Sync();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Only drags with the left button held move the edge.
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint p = mapToParent(event->position().toPoint());
        form_.Controller().ShapeHandleMouseMove(p.x(), p.y());
        form_.Sync();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPoint p = mapToParent(event->position().toPoint());
        form_.Controller().ShapeHandleMouseUp(p.x(), p.y());
        form_.Sync();
    }

private:
    TQzLayoutMainForm& form_;
    int code_;
};

// A layout file dialog that closes only on a name its check accepts.
class CheckedFileDialog final : public QFileDialog {
public:
    CheckedFileDialog(QWidget* parent, const sorvi::platform::FileDialogRequest& request, bool save,
                      const LayoutNameCheck& check)
        : QFileDialog(parent), check_(check)
    {
        // Non-native, so that the accept override below is actually called and can refuse a name.
        // The dialog itself asks nothing about overwriting.
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
        setWindowTitle(ShownText(request.title));
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The request's filter alternates caption and pattern, separated by '|': "A|*.x|B|*.y"
        // gives "A (*.x)" and "B (*.y)". An unpaired last part is dropped.
        const QStringList parts = ShownText(request.filter).split(QLatin1Char('|'));
        QStringList filters;
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        setNameFilters(filters);
        // A folder that does not convert to a QString leaves the dialog's default directory.
        if (auto folder = sorvi::platform::qt::PathToQString(request.initialFolder))
            setDirectory(*folder);
        if (!request.fileName.empty())
            selectFile(ShownText(request.fileName));
        // The check decides about missing files too.
        if (!save)
            setFileMode(QFileDialog::AnyFile);
    }
    // Empty until accept has passed a name through the check.
    std::optional<std::filesystem::path> Chosen() const { return chosen_; }

    void accept() override
    {
        // Only the first selected file counts. An empty selection, or a name that does not convert
        // to a path, keeps the dialog open silently.
        const QStringList files = selectedFiles();
        if (files.isEmpty())
            return;
        std::optional<std::filesystem::path> name = sorvi::platform::qt::PathFromQString(files.front());
        if (!name)
            return;
        if (!check_(*name))
            return; // the dialog stays open; the check has said why
        chosen_ = *name;
        QFileDialog::accept();
    }

private:
    // Held by reference, so the check must outlive the dialog. OpenLayout and SaveLayout keep it
    // alive by running the dialog inside the call that received it.
    const LayoutNameCheck& check_;
    std::optional<std::filesystem::path> chosen_;
};

} // namespace sorvi::designer

using sorvi::designer::DesignerCanvas;
using sorvi::designer::HandleWidget;
using sorvi::designer::RulerWidget;

TQzLayoutMainForm::TQzLayoutMainForm(std::optional<std::filesystem::path> argument, QWidget* parent)
    : QMainWindow(parent)
{
    // The measuring painter stays active on measureImage_ for the window's whole life. The
    // controller measures text through the canvas built on it, so both must exist before the
    // controller.
    setObjectName(sorvi::designer::kFormName);
    measurePainter_.begin(&measureImage_);
    measureCanvas_ = std::make_unique<sorvi::platform::qt::QPainterCanvas>(measurePainter_);
    // The controller is made before the Build steps, because BuildToolBars reads its FaceNames and
    // BuildDialogs hands them to the font dialog.
    controller_ = std::make_unique<DesignerController>(static_cast<DesignerUi&>(*this), *measureCanvas_,
                                                       sorvi::platform::qt::DesignerFaceNames());
    BuildActions();
    BuildCanvas();
    BuildToolBars();
    BuildMenus();
    BuildDialogs();
    // File drops are taken by dragEnterEvent and dropEvent.
    setAcceptDrops(true);
    // The custom colours loaded here are written back in closeEvent.
    sorvi::designer::LoadDialogCustomColours(sorvi::designer::CustomColourPath());

    // The stored placement; a window left minimised opens normal.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024x768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const sorvi::startup::StartGeometry g = sorvi::startup::StartGeometryFor(
        sorvi::startup::LoadWindowPlacement(sorvi::designer::kFormName), area.width(), area.height());
    // Wholly on the screen it was on (else this one), whatever was stored.
    PlaceOnScreen(*this, g.left, g.top, g.width, g.height);
    // Maximising comes after the normal geometry is placed, so restoring the window gives back the
    // stored size.
    if (g.maximised)
        setWindowState(Qt::WindowMaximized);

    // The starting file, if any, goes to the controller only after every widget exists.
    controller_->OpenAtStart(argument);
    // Stored placements are read under ToolBar1 to ToolBar4, the same keys closeEvent saves under.
    for (int i = 0; i < 4; ++i)
        ApplyToolBarPlacement(*toolBars_[static_cast<std::size_t>(i)],
                              sorvi::startup::LoadToolBarPlacement("ToolBar" + std::to_string(i + 1)));
    // ToolBarRows gets the four bars in order, after their placements are applied.
    toolBarRows_ = std::make_unique<sorvi::shellqt::ToolBarRows>(
        *this, std::initializer_list<QToolBar*>{toolBars_[0], toolBars_[1], toolBars_[2], toolBars_[3]});
    // One Sync brings every widget in line with the document just opened.
    Sync();
}

// The ruled order is: ToolBarRows first, then the canvas before its painter ends, and the painter
// before measureImage_ is destroyed with the other members.
TQzLayoutMainForm::~TQzLayoutMainForm()
{
    // Before the window takes its toolbars down.
    toolBarRows_.reset();
    measureCanvas_.reset();
    measurePainter_.end();
}

QWidget* TQzLayoutMainForm::Canvas() const
{
    return canvas_;
}

QWidget* TQzLayoutMainForm::Ruler(bool vertical) const
{
    // Ruler(true) gives the vertical ruler and Ruler(false) the horizontal one.
    return vertical ? static_cast<QWidget*>(vertRuler_) : static_cast<QWidget*>(horRuler_);
}

// Makes one QAction per table row, stored at its DesignerAction's index, so Action looks up by
// enum. Each trigger runs Trigger with that action. A row with an empty shortcut gets none; the
// others are read as Latin-1 key text.
void TQzLayoutMainForm::BuildActions()
{
    for (const DesignerActionDef& def : DesignerActionTable()) {
        auto* action = new QAction(ShownText(def.caption), this);
        action->setObjectName(def.name);
        if (def.shortcut[0] != '\0')
            action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        action->setCheckable(def.checkable);
        const DesignerAction which = def.action;
        connect(action, &QAction::triggered, this, [this, which] { Trigger(which); });
        actions_[static_cast<std::size_t>(def.action)] = action;
    }
    // Only the three file actions get standard icons; the rest show their captions.
    const auto icon = [this](DesignerAction a, QStyle::StandardPixmap pixmap) {
        Action(a)->setIcon(style()->standardIcon(pixmap));
    };
    icon(DesignerAction::FileNew, QStyle::SP_FileIcon);
    icon(DesignerAction::FileOpen, QStyle::SP_DialogOpenButton);
    icon(DesignerAction::FileSave, QStyle::SP_DialogSaveButton);
}

void TQzLayoutMainForm::BuildMenus()
{
    // Each menu lists the table rows of its DesignerMenu in table order. A separator goes before
    // each of the seven actions named below, so each of them starts a group.
    const auto menuOf = [this](DesignerMenu which, const char* caption) {
        QMenu* menu = menuBar()->addMenu(ShownText(caption));
        for (const DesignerActionDef& def : DesignerActionTable()) {
            if (def.menu != which)
                continue;
            if (def.action == DesignerAction::FileExit || def.action == DesignerAction::ShowToolBar1 ||
                def.action == DesignerAction::FilePrint || def.action == DesignerAction::SetPaper ||
                def.action == DesignerAction::FigureFront || def.action == DesignerAction::InsertDataAutoArrange ||
                def.action == DesignerAction::About)
                menu->addSeparator();
            menu->addAction(Action(def.action));
        }
        return menu;
    };
    menuOf(DesignerMenu::File, "ファイル(&F)"_sj)->setObjectName("FileMenu");
    menuOf(DesignerMenu::Edit, "編集(&E)"_sj)->setObjectName("EditMenu");
    menuOf(DesignerMenu::Tool, "ツール(&T)"_sj)->setObjectName("ToolMenu");
    QMenu* settings = menuOf(DesignerMenu::Settings, "設定(&L)"_sj);
    settings->setObjectName("SettingMenu");
    settings->addSeparator();
    // The format commands of the format toolbar, also from the keyboard.
    for (DesignerAction a : {DesignerAction::FontSizeUp, DesignerAction::FontSizeDown, DesignerAction::FontBold,
                             DesignerAction::FontItalic, DesignerAction::FontUnderline, DesignerAction::AlignLeft,
                             DesignerAction::AlignCenter, DesignerAction::AlignRight})
        settings->addAction(Action(a));
    menuOf(DesignerMenu::View, "表示(&V)"_sj)->setObjectName("ViewMenu");
    menuOf(DesignerMenu::Help, "ヘルプ(&H)"_sj)->setObjectName("HelpMenu");
}

// Each button shows the short text from the list, while its tooltip keeps the table caption. Front
// and back then get their own tooltips. widgetForAction only finds a button after addAction, so
// the style is set inside the loop.
void TQzLayoutMainForm::AddShapeButtons(QToolBar& bar)
{
    // The line colour, paint, width and style, front and back buttons.
    const std::pair<DesignerAction, const char*> shapeButtons[] = {
        {DesignerAction::SetLineColor, "線色"_sj}, {DesignerAction::SetPaintColor, "塗り"_sj},
        {DesignerAction::SetLineWidth, "太さ"_sj}, {DesignerAction::SetLineStyle, "線種"_sj},
        {DesignerAction::FigureFront, "手前"_sj},  {DesignerAction::FigureBack, "後方"_sj}};
    for (const auto& [a, text] : shapeButtons) {
        bar.addAction(Action(a));
        Action(a)->setIconText(ShownText(text));
        Action(a)->setToolTip(ShownText(Def(a).caption));
        if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(Action(a))))
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    Action(DesignerAction::FigureFront)->setToolTip(ShownText("図形を手前に"_sj));
    Action(DesignerAction::FigureBack)->setToolTip(ShownText("図形を後方へ"_sj));
}

void TQzLayoutMainForm::BuildToolBars()
{
    const char* const titles[] = {"標準"_sj, "差込データ指定"_sj, "書式指定"_sj, "図形調整"_sj};
    // All four bars start text-only. The standard bar then follows the style, so its file buttons
    // can be set to icons below.
    for (int i = 0; i < 4; ++i) {
        auto* bar = new QToolBar(ShownText(titles[i]), this);
        bar->setObjectName(QStringLiteral("ToolBar%1").arg(i + 1));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        addToolBar(Qt::TopToolBarArea, bar);
        toolBars_[static_cast<std::size_t>(i)] = bar;
    }
    QToolBar* standard = toolBars_[0];
    standard->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    for (DesignerAction a : {DesignerAction::FileNew, DesignerAction::FileOpen, DesignerAction::FileSave})
        standard->addAction(Action(a));
    standard->addSeparator();
    for (DesignerAction a : {DesignerAction::ToolSelect, DesignerAction::ToolString, DesignerAction::ToolLine,
                             DesignerAction::ToolRect, DesignerAction::ToolRoundRect, DesignerAction::ToolInsertData})
        standard->addAction(Action(a));
    // Buttons whose action is at or below FileSave in the enum order are icon-only; the others are
    // text-only.
    for (DesignerAction a : {DesignerAction::ToolSelect, DesignerAction::ToolString, DesignerAction::ToolLine,
                             DesignerAction::ToolRect, DesignerAction::ToolRoundRect, DesignerAction::ToolInsertData,
                             DesignerAction::FileNew, DesignerAction::FileOpen, DesignerAction::FileSave})
        if (auto* button = qobject_cast<QToolButton*>(standard->widgetForAction(Action(a))))
            button->setToolButtonStyle(a <= DesignerAction::FileSave ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    standard->addSeparator();
    standard->addAction(Action(DesignerAction::EditCut));
    standard->addSeparator();
    AddShapeButtons(*standard);
    // Two page types. A choice goes to PageTypeChange, and then focus returns to the canvas.
    pageBox_ = new TExComboBox(standard);
    pageBox_->setObjectName("PageTypeComboBox");
    pageBox_->addItems({ShownText("表紙"_sj), ShownText("内訳書"_sj)});
    standard->addWidget(pageBox_);
    standard->addAction(Action(DesignerAction::HelpTopics));
    if (auto* help = qobject_cast<QToolButton*>(standard->widgetForAction(Action(DesignerAction::HelpTopics)))) {
        help->setToolButtonStyle(Qt::ToolButtonTextOnly);
        help->setText(ShownText("ヘルプ"_sj));
    }
    // activated fires only on a user's choice, not on the setCurrentIndex calls SyncBoxes makes.
    connect(pageBox_, &QComboBox::activated, this, [this](int index) {
        controller_->PageTypeChange(index);
        canvas_->setFocus();
        Sync();
    });

    insertTypeBox_ = new TExComboBox(toolBars_[1]);
    insertTypeBox_->setObjectName("InsertDataTypeComboBox");
    // One item per catalogue type in catalogue order, so an item index is a type number. The
    // format box is left empty here and filled by SyncBoxes.
    for (int type = 0; type < InsertDataCatalogue::TypeCount; ++type)
        insertTypeBox_->addItem(ShownText(InsertDataCatalogue::Row(type).name));
    insertTypeBox_->setMaxVisibleItems(20);
    formatBox_ = new TExComboBox(toolBars_[1]);
    formatBox_->setObjectName("InsertDataType2ComboBox");
    formatBox_->setMinimumContentsLength(14);
    toolBars_[1]->addWidget(insertTypeBox_);
    toolBars_[1]->addWidget(formatBox_);
    connect(insertTypeBox_, &QComboBox::activated, this, [this](int index) {
        controller_->InsertDataTypeChange(index);
        Sync();
    });
    connect(formatBox_, &QComboBox::activated, this, [this](int index) {
        controller_->InsertDataType2Change(index);
        Sync();
    });

    // Faces are added in FaceNames order, and the activated index indexes FaceNames directly, so
    // the two must keep the same order and length.
    faceBox_ = new TExComboBox(toolBars_[2]);
    faceBox_->setObjectName("FontNameComboBox");
    for (const std::string& face : controller_->FaceNames())
        faceBox_->addItem(ShownText(face));
    faceBox_->setMinimumContentsLength(12);
    sizeBox_ = new TExComboBox(toolBars_[2]);
    sizeBox_->setObjectName("FontSizeComboBox");
    // Editable, so sizes outside the list can be typed; the input method starts closed for digit
    // entry.
    sizeBox_->setEditable(true);
    for (int size : {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32})
        sizeBox_->addItem(QString::number(size));
    sizeBox_->setMinimumContentsLength(4);
    sorvi::shellqt::SetInputMethodOpen(*sizeBox_, false);
    toolBars_[2]->addWidget(faceBox_);
    toolBars_[2]->addWidget(sizeBox_);
    for (DesignerAction a : {DesignerAction::FontSizeUp, DesignerAction::FontSizeDown, DesignerAction::FontBold,
                             DesignerAction::FontItalic, DesignerAction::FontUnderline, DesignerAction::AlignLeft,
                             DesignerAction::AlignCenter, DesignerAction::AlignRight})
        toolBars_[2]->addAction(Action(a));
    toolBars_[2]->addAction(Action(DesignerAction::FontColor));
    Action(DesignerAction::FontColor)->setIconText(ShownText("文字色"_sj));
    Action(DesignerAction::FontSizeUp)->setIconText(QStringLiteral("A+"));
    Action(DesignerAction::FontSizeDown)->setIconText(QStringLiteral("A-"));
    Action(DesignerAction::FontBold)->setIconText(QStringLiteral("B"));
    Action(DesignerAction::FontItalic)->setIconText(QStringLiteral("I"));
    Action(DesignerAction::FontUnderline)->setIconText(QStringLiteral("U"));
    Action(DesignerAction::AlignLeft)->setIconText(ShownText("左"_sj));
    Action(DesignerAction::AlignCenter)->setIconText(ShownText("中"_sj));
    Action(DesignerAction::AlignRight)->setIconText(ShownText("右"_sj));
    connect(faceBox_, &QComboBox::activated, this, [this](int index) {
        controller_->FontNameChange(controller_->FaceNames()[static_cast<std::size_t>(index)]);
        Sync();
    });
    // A typed size is sent when editing finishes and a picked size on activation. Both send the
    // box's current text, not an index.
    connect(sizeBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        controller_->FontSizeChange(Cp932Of(sizeBox_->currentText()));
        Sync();
    });
    connect(sizeBox_, &QComboBox::activated, this, [this](int) {
        controller_->FontSizeChange(Cp932Of(sizeBox_->currentText()));
        Sync();
    });

    QToolBar* shape = toolBars_[3];
    kindEdit_ = new QLineEdit(shape);
    kindEdit_->setObjectName("EditDataType");
    kindEdit_->setReadOnly(true);
    // Wide enough for six full-width characters plus a 12-pixel margin.
    kindEdit_->setFixedWidth(kindEdit_->fontMetrics().horizontalAdvance(QString(6, QChar(0x3042))) + 12);
    shape->addWidget(kindEdit_);
    const char* const labels[] = {"X:", "Y:", "W:", "H:"};
    const char* const names[] = {"EditObjectX", "EditObjectY", "EditObjectW", "EditObjectH"};
    // Four edits in LocationField order X, Y, W, H. Each keystroke only updates the controller's
    // text, without Sync; Enter commits through EditObjectLocationKeyPress and then syncs.
    for (int i = 0; i < 4; ++i) {
        shape->addWidget(new QLabel(QString::fromLatin1(labels[i]), shape));
        auto* edit = new QLineEdit(shape);
        edit->setObjectName(names[i]);
        // Each edit fits the text 0000.0mm plus a 12-pixel margin.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.0mm")) + 12);
        sorvi::shellqt::SetInputMethodOpen(*edit, false);
        const auto field = static_cast<LocationField>(i);
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { controller_->SetLocationText(field, Cp932Of(text)); });
        connect(edit, &QLineEdit::returnPressed, this, [this, field] {
            controller_->EditObjectLocationKeyPress(field, kEnterKey);
            Sync();
        });
        shape->addWidget(edit);
        locationEdits_[static_cast<std::size_t>(i)] = edit;
    }
    // The compact style goes on each bar's direct tool buttons except the extension button. It is
    // applied after every button above has been added.
    auto* compact = new sorvi::designer::CompactTextButtonStyle(this);
    for (QToolBar* bar : toolBars_)
        for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (!button->inherits("QToolBarExtension"))
                button->setStyle(compact);

    // Each box reports the close of its drop-down with its own Combo tag, which is routed to
    // ComboClosed.
    const std::pair<TExComboBox*, Combo> boxes[] = {{pageBox_, Combo::Page},
                                                    {insertTypeBox_, Combo::InsertType},
                                                    {formatBox_, Combo::Format},
                                                    {faceBox_, Combo::Face},
                                                    {sizeBox_, Combo::Size}};
    for (const auto& [box, combo] : boxes) {
        // A plain copy, since a lambda cannot capture a structured binding before C++20.
        const Combo which = combo;
        connect(box, &TExComboBox::OnDropDownClose, this,
                [this, which](TExComboBox* sender) { ComboClosed(which, sender); });
    }
}

void TQzLayoutMainForm::BuildCanvas()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    // The horizontal ruler spans both columns of row 0; the vertical ruler and the scroll area
    // share row 1.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    horRuler_ = new RulerWidget(*this, false, panel);
    vertRuler_ = new RulerWidget(*this, true, panel);
    scrollBox_ = new QScrollArea(panel);
    scrollBox_->setObjectName("ScrollBox1");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    // White shows behind the page wherever the canvas is smaller than the viewport.
    QPalette white = scrollBox_->palette();
    white.setColor(QPalette::Window, Qt::white);
    scrollBox_->setPalette(white);
    scrollBox_->setBackgroundRole(QPalette::Window);
    scrollBox_->viewport()->setPalette(white);
    scrollBox_->viewport()->setAutoFillBackground(true);
    canvas_ = new DesignerCanvas(*this, scrollBox_);
    scrollBox_->setWidget(canvas_);
    // Not resizable: Sync sets the canvas size from the controller, and the scroll bars follow
    // that size.
    scrollBox_->setWidgetResizable(false);
    grid->addWidget(horRuler_, 0, 0, 1, 2);
    grid->addWidget(vertRuler_, 1, 0);
    grid->addWidget(scrollBox_, 1, 1);
    setCentralWidget(panel);

    // The handles are children of the canvas, so the HandleState rects place them in canvas pixels
    // and they scroll with the page.
    for (int code = 0; code < 8; ++code)
        handles_[static_cast<std::size_t>(code)] = new HandleWidget(*this, code, canvas_);

    editor_ = new QLineEdit(canvas_);
    editor_->setObjectName("EditStringText");
    editor_->setFrame(false);
    // The validator takes at most 99 bytes as it counts them, and a refused keystroke beeps. The
    // editor starts hidden and is shown by SyncEditor.
    editor_->setValidator(new sorvi::shellqt::ByteLimitValidator(99, editor_));
    sorvi::shellqt::BeepOnRefusal(*editor_);
    sorvi::shellqt::SetInputMethodOpen(*editor_, true);
    editor_->hide();
    // Each edit reaches the controller without Sync. Enter ends editing, returns focus to the
    // canvas and syncs.
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_->EditorTextChanged(Cp932Of(text)); });
    connect(editor_, &QLineEdit::returnPressed, this, [this] {
        controller_->EditKeyPress(kEnterKey);
        canvas_->setFocus();
        Sync();
    });

    // Both scroll bars give the controller the scroll position and shift the rulers. No Sync
    // follows, and the rulers repaint only when their value changes.
    const auto scrolled = [this] {
        const QPoint scroll(scrollBox_->horizontalScrollBar()->value(), scrollBox_->verticalScrollBar()->value());
        controller_->SetScrollPosition({scroll.x(), scroll.y()});
        horRuler_->SetScroll(scroll.x());
        vertRuler_->SetScroll(scroll.y());
    };
    // The scroll box's client size, for the width of the in-place editor.
    scrollBox_->viewport()->installEventFilter(this);
    connect(scrollBox_->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(scrollBox_->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

// Toolbar actions toggle the bar indexed by the row's tag, help opens the contents, and every
// other action runs through RunDesignerAction. Focus returns to the canvas only when the
// controller keeps it there and no in-place editor is shown, so a command that starts editing
// leaves the caret in the editor.
void TQzLayoutMainForm::Trigger(DesignerAction action)
{
    const DesignerActionDef& def = Def(action);
    switch (WindowPartOf(action)) {
    case DesignerWindowPart::ToolBar: {
        QToolBar* bar = toolBars_[static_cast<std::size_t>(def.tag)];
        // setVisible(isHidden()) flips the bar: hidden becomes shown, and shown becomes hidden.
        bar->setVisible(bar->isHidden());
        break;
    }
    case DesignerWindowPart::Help: ShowLayoutHelp(sorvi::platform::kHelpDisplayToc, 0); break;
    case DesignerWindowPart::None:
        RunDesignerAction(action, *controller_);
        if (controller_->Focus() == DesignerFocus::Canvas && !controller_->Editor().visible)
            canvas_->setFocus();
        break;
    }
    Sync();
}

void TQzLayoutMainForm::ComboClosed(Combo combo, TExComboBox* box)
{
    // The drop-down view's current row is read when the box has a view, else the box's own index.
    // A row below 0 still goes to the controller but is not set on the box.
    const int chosen = box->view() ? box->view()->currentIndex().row() : box->currentIndex();
    controller_->ComboBoxExit(combo, chosen);
    if (chosen >= 0)
        box->setCurrentIndex(chosen);
    canvas_->setFocus();
    Sync();
}

void TQzLayoutMainForm::ShowPopup(const QPoint& global)
{
    // The controller's popup kind picks a place bit, NoSelect if none matches. The menu lists, in
    // table order, each action whose places include that bit. The actions are shared with the
    // menus, so their states are those the last Sync set.
    std::uint16_t place = kPlaceNoSelectPopup;
    switch (controller_->Popup()) {
    case DesignerPopup::NoSelect: place = kPlaceNoSelectPopup; break;
    case DesignerPopup::StringSelect: place = kPlaceStringPopup; break;
    case DesignerPopup::SelectLine: place = kPlaceLinePopup; break;
    case DesignerPopup::SelectRect: place = kPlaceRectPopup; break;
    case DesignerPopup::SelectInsertData: place = kPlaceInsertDataPopup; break;
    }
    QMenu menu(this);
    menu.setObjectName("PopupMenu");
    for (const DesignerActionDef& def : DesignerActionTable())
        if ((def.places & place) != 0)
            menu.addAction(Action(def.action));
    menu.exec(global);
}

void TQzLayoutMainForm::Sync()
{
    DesignerController& c = *controller_;
    const sorvi::canvas::Point size = c.SizeControlPosition();
    // The canvas is 10 pixels larger than the size control position both ways: a position of (800,
    // 1130) gives an 810x1140 canvas.
    const QSize canvasSize(size.x + 10, size.y + 10);
    if (canvas_->size() != canvasSize)
        canvas_->resize(canvasSize);
    // Only the rects the controller reports are repainted, converted to inclusive QRects.
    for (const sorvi::canvas::Rect& r : c.TakeInvalidated())
        canvas_->update(sorvi::designer::ToQRect(r));

    const HandleState& handles = c.Handles();
    // Shown handles are moved to their rect's top-left and raised above their siblings, the editor
    // included. The others are hidden.
    for (std::size_t i = 0; i < 8; ++i) {
        QWidget* handle = handles_[i];
        if (handles.visible[i]) {
            handle->move(handles.rects[i].left, handles.rects[i].top);
            handle->show();
            handle->raise();
        } else {
            handle->hide();
        }
    }
    const sorvi::canvas::Point marks = c.RulerMarks();
    horRuler_->SetMark(marks.x);
    vertRuler_->SetMark(marks.y);
    // The editor, the boxes and the location edits follow, in that order.
    SyncEditor();
    SyncBoxes();
    SyncLocation();

    // The four bars' visibility goes with the idle state to StateOf for every action.
    const std::array<bool, 4> visible{!toolBars_[0]->isHidden(), !toolBars_[1]->isHidden(), !toolBars_[2]->isHidden(),
                                      !toolBars_[3]->isHidden()};
    const DesignerIdleState idle = c.Idle();
    for (const DesignerActionDef& def : DesignerActionTable()) {
        const DesignerActionState state = StateOf(def.action, idle, visible);
        QAction* action = Action(def.action);
        action->setEnabled(state.enabled);
        // Only checkable actions get a checked state.
        if (def.checkable)
            action->setChecked(state.checked);
    }
    canvas_->setCursor(sorvi::designer::ToolCursor(c.Cursor()));

    // The journeys wait for what the designer did: the layout's state as a
    // line of the test log at each change.
    int live = 0;
    // Counts the live slots. When nothing is selected, or the selection has no text, the size in
    // the line is the document default. The line is written only when its text changes, for
    // example "state modified=1 objects=3 selected=2 tool=0 editor=0 size=10".
    for (int id = 0; id < c.Document().SlotCount(); ++id)
        live += c.Document().Object(id)->live != 0 ? 1 : 0;
    const EstimFormData* selected = c.Document().Object(c.Selected());
    const std::string state =
        "state modified=" + std::to_string(c.Document().modified ? 1 : 0) + " objects=" + std::to_string(live) +
        " selected=" + std::to_string(c.Selected()) + " tool=" + std::to_string(c.CurrentTool()) +
        " editor=" + std::to_string(c.Editor().visible ? 1 : 0) + " size=" +
        std::to_string(selected != nullptr && selected->HasText() ? selected->fontSize
                                                                  : c.Document().defaults.fontSize);
    if (state != state_) {
        state_ = state;
        sorvi::io::WriteTestWitness(state);
    }

    // caption_ keeps the last caption, so the title is set and logged only on a change.
    const std::string caption = c.Caption();
    if (caption != caption_) {
        caption_ = caption;
        setWindowTitle(ShownText(caption));
        sorvi::io::WriteTestWitness("caption " + sorvi::sjis::ToDisplayUtf8(caption));
    }
}

// editorShown_ records whether the editor was last shown, so hiding and the first-show setup run
// once per editing session. Position and font follow the controller on every pass. On first show,
// the editor is cleared, shown, raised, focused and given the controller's text, and the
// controller is told the editor has focus. Later passes leave the typed text alone.
void TQzLayoutMainForm::SyncEditor()
{
    const InPlaceEditor& e = controller_->Editor();
    if (!e.visible) {
        if (editorShown_) {
            editorShown_ = false;
            editor_->hide();
        }
        return;
    }
    editor_->setGeometry(sorvi::designer::ToQRect(e.rect));
    editor_->setFont(sorvi::platform::qt::CanvasFont(e.font));
    if (!editorShown_) {
        editorShown_ = true;
        editor_->clear();
        editor_->show();
        editor_->raise();
        editor_->setFocus();
        editor_->setText(ShownText(e.text));
        controller_->SetFocus(DesignerFocus::Editor);
    }
}

void TQzLayoutMainForm::SyncBoxes()
{
    const FormatBoxes& boxes = controller_->Boxes();
    // Signals are blocked while the boxes are set, so none of these changes calls back into the
    // controller.
    const QSignalBlocker b1(faceBox_), b2(sizeBox_), b3(insertTypeBox_), b4(formatBox_), b5(pageBox_);
    faceBox_->setCurrentIndex(boxes.faceIndex);
    // The size text is left alone while its edit has focus, so a Sync during typing does not
    // overwrite it.
    if (!sizeBox_->lineEdit()->hasFocus())
        sizeBox_->setEditText(ShownText(boxes.sizeText));
    insertTypeBox_->setCurrentIndex(boxes.insertType);
    QStringList labels;
    for (const std::string& label : boxes.formatLabels)
        labels << ShownText(label);
    QStringList shown;
    for (int i = 0; i < formatBox_->count(); ++i)
        shown << formatBox_->itemText(i);
    // The format list is rebuilt only when its labels differ from those shown, and the index is
    // set afterwards either way.
    if (shown != labels) {
        formatBox_->clear();
        formatBox_->addItems(labels);
    }
    formatBox_->setCurrentIndex(boxes.formatIndex);
    pageBox_->setCurrentIndex(controller_->PageIndex());
}

void TQzLayoutMainForm::SyncLocation()
{
    // An edit that has focus and whose field the controller marks modified keeps the user's text.
    // The others take the controller's text, set only when it differs, so an unchanged edit keeps
    // its caret.
    const LocationPanel& location = controller_->Location();
    kindEdit_->setText(ShownText(location.kind));
    for (std::size_t i = 0; i < 4; ++i) {
        QLineEdit* edit = locationEdits_[i];
        if (edit->hasFocus() && location.modified[i])
            continue;
        const QString text = ShownText(location.texts[i]);
        if (edit->text() != text)
            edit->setText(text);
    }
}

// --- DesignerUi

std::optional<std::filesystem::path> TQzLayoutMainForm::ChoosePicture(const sorvi::platform::FileDialogRequest& request)
{
    // Picture files go through the platform's file dialogs, not the checked layout dialog.
    return sorvi::platform::CurrentFileDialogs()->OpenFile(request);
}

std::uint64_t TQzLayoutMainForm::TickCount()
{
    // Milliseconds since the first call: the static timer starts then, so the first result is 0 or
    // close to it.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<std::uint64_t>(clock.elapsed());
}

void TQzLayoutMainForm::CloseInputMethod()
{
    // The composition under way becomes text of the editor first.
    QGuiApplication::inputMethod()->commit();
}

void TQzLayoutMainForm::DropDownInsertTypeBox()
{
    // Nothing happens while the insert data bar is hidden. Otherwise the popup opens on a zero
    // timer, after the current event returns.
    if (!toolBars_[1]->isHidden())
        QTimer::singleShot(0, insertTypeBox_, [box = insertTypeBox_] { box->showPopup(); });
}

std::optional<std::filesystem::path> TQzLayoutMainForm::OpenLayout(const sorvi::platform::FileDialogRequest& request,
                                                                   const LayoutNameCheck& check)
{
    sorvi::designer::CheckedFileDialog dialog(this, request, false, check);
    dialog.setObjectName("OpenDialog1");
    // A modal run: cancel gives nullopt, and accept gives the name the check passed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

std::optional<std::filesystem::path> TQzLayoutMainForm::SaveLayout(const sorvi::platform::FileDialogRequest& request,
                                                                   const LayoutNameCheck& check)
{
    sorvi::designer::CheckedFileDialog dialog(this, request, true, check);
    dialog.setObjectName("SaveDialog1");
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

void TQzLayoutMainForm::ActivateWindow()
{
    raise();
    activateWindow();
}

void TQzLayoutMainForm::CloseWindow()
{
    // Queued, so the controller's call returns before closeEvent and its close query run.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TQzLayoutMainForm::BuildDialogs()
{
    // Each dialog is made once, parented to the window and reused on every call. The paint form
    // and the font dialog share this colour chooser.
    const auto colour = [this](std::uint32_t c) { return sorvi::designer::ChooseColour(this, c); };
    paintForm_ = new TSetPaintColorForm(colour, this);
    widthForm_ = new TSetLineWidthForm(this);
    styleForm_ = new TSetLineStyleForm(this);
    paperForm_ = new TSetPaperInformForm(this);
    moveForm_ = new TMoveAllDataForm(this);
    arrangeInsertForm_ = new TArrangeInsertDataForm(this);
    arrangeLineForm_ = new TArrangeLineForm(this);
    versionForm_ = new sorvi::designer::TVersionInfoForm(TExeFileVersion(LayoutVersionBlock()), this);
    fontDialog_ = new TLayoutFontDialog(controller_->FaceNames(), colour, this);
}

std::optional<std::uint32_t> TQzLayoutMainForm::ChooseColor(std::uint32_t colour)
{
    return sorvi::designer::ChooseColour(this, colour);
}

// Each Choose or Edit method loads its dialog, places it, runs it modally, and returns its value
// only on accept; any other result gives nullopt.
std::optional<FontChoice> TQzLayoutMainForm::ChooseFont(const FontChoice& font)
{
    fontDialog_->SetChoice(font);
    sorvi::designer::CentreOnScreen(*fontDialog_);
    if (fontDialog_->exec() != QDialog::Accepted)
        return std::nullopt;
    return fontDialog_->Choice();
}

std::optional<PaintChoice> TQzLayoutMainForm::ChoosePaint(const PaintChoice& paint)
{
    paintForm_->SetTarget(paint);
    // The small setting dialogs open at the cursor, while the font, paper and version dialogs are
    // centred on the screen.
    sorvi::designer::PlaceAtCursor(*paintForm_);
    if (paintForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return paintForm_->Target();
}

std::optional<int> TQzLayoutMainForm::ChooseLineWidth(int index)
{
    // The width edit gets focus with all its text selected before the dialog opens.
    widthForm_->SetPosition(index);
    widthForm_->MaskEdit1->setFocus();
    widthForm_->MaskEdit1->selectAll();
    sorvi::designer::PlaceAtCursor(*widthForm_);
    if (widthForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return widthForm_->Position();
}

std::optional<int> TQzLayoutMainForm::ChooseLineStyle(int index)
{
    // The form is cleared before the current style is set on it.
    styleForm_->ClearStyle();
    styleForm_->SetStyle(index);
    sorvi::designer::PlaceAtCursor(*styleForm_);
    if (styleForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return styleForm_->Style();
}

std::optional<PaperChoice> TQzLayoutMainForm::EditPaper(const PaperChoice& paper)
{
    paperForm_->SetPaper(paper);
    sorvi::designer::CentreOnScreen(*paperForm_);
    if (paperForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return paperForm_->Paper();
}

std::optional<MoveAllChoice> TQzLayoutMainForm::EditMoveAll(const MoveAllChoice& move)
{
    moveForm_->SetMove(move);
    sorvi::designer::PlaceAtCursor(*moveForm_);
    if (moveForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return moveForm_->Move();
}

std::optional<ArrangeInsertChoice> TQzLayoutMainForm::EditArrangeInsert(const ArrangeInsertChoice& arrange)
{
    arrangeInsertForm_->SetArrange(arrange);
    sorvi::designer::PlaceAtCursor(*arrangeInsertForm_);
    if (arrangeInsertForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return arrangeInsertForm_->Arrange();
}

std::optional<ArrangeLineChoice> TQzLayoutMainForm::EditArrangeLine(const ArrangeLineChoice& arrange)
{
    arrangeLineForm_->SetArrange(arrange);
    sorvi::designer::PlaceAtCursor(*arrangeLineForm_);
    if (arrangeLineForm_->exec() != QDialog::Accepted)
        return std::nullopt;
    return arrangeLineForm_->Arrange();
}

sorvi::canvas::PrintDevice& TQzLayoutMainForm::Printer()
{
    // Made on first use and kept afterwards. Full-page mode puts the origin at the paper's corner
    // rather than at the printable area.
    if (!printer_) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setFullPage(true);
        // The journeys' hook: the printer starts on PDF output to a file
        // (the print dialog still shows).
        if (const char* file = std::getenv("QZLAYOUT_PRINT_FILE"); file != nullptr && file[0] != '\0') {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromLocal8Bit(file));
        }
        printer_ = std::make_unique<sorvi::platform::qt::QtPrintDevice>(std::move(printer),
                                                                        sorvi::platform::qt::PainterPrintHost());
    }
    return *printer_;
}

std::optional<PrintPagesChoice> TQzLayoutMainForm::ChoosePrintPages(const PrintPagesChoice& pages)
{
    // Uses printer_ directly, so Printer must have been called before this.
    QPrinter& printer = printer_->Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("PrintDialog1");
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(pages.minPage, pages.maxPage);
    dialog.setFromTo(pages.fromPage, pages.toPage);
    dialog.setPrintRange(pages.allPages ? QAbstractPrintDialog::AllPages : QAbstractPrintDialog::PageRange);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The copy count goes back to 1, whatever the dialog chose.
    printer.setCopyCount(1);
    PrintPagesChoice chosen = pages;
    // A page range whose from page is 0 counts as all pages. Otherwise the printer's from and to
    // pages replace the request's, and every other field keeps the request's value.
    chosen.allPages = dialog.printRange() != QAbstractPrintDialog::PageRange || printer.fromPage() == 0;
    if (!chosen.allPages) {
        chosen.fromPage = printer.fromPage();
        chosen.toPage = printer.toPage();
    }
    return chosen;
}

void TQzLayoutMainForm::ShowVersion()
{
    sorvi::designer::CentreOnScreen(*versionForm_);
    versionForm_->exec();
}

// --- window events

bool TQzLayoutMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Every viewport resize passes the new client size to the controller, and the event then goes
    // on to the base filter.
    if (watched == scrollBox_->viewport() && event->type() == QEvent::Resize) {
        const QSize client = scrollBox_->viewport()->size();
        controller_->SetClientSize(client.width(), client.height());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TQzLayoutMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Every show gives the canvas focus. The widget list is written once, on a zero timer after
    // the first show returns.
    canvas_->setFocus();
    controller_->FocusCanvas();
    if (!witnessed_)
        QTimer::singleShot(0, this, [this] { WitnessWidgets(); });
}

void TQzLayoutMainForm::WitnessWidgets()
{
    // Guards against a second queued call and against a window hidden before the timer fires.
    if (witnessed_ || !isVisible())
        return;
    witnessed_ = true;
    // Each line holds the name, the global top-left, the width and the height. Null or invisible
    // widgets are skipped.
    const auto witness = [](const QWidget* w, const QString& name) {
        if (w == nullptr || !w->isVisible())
            return;
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        sorvi::io::WriteTestWitness("widget " + name.toStdString() + ' ' + std::to_string(at.x()) + ' ' +
                                    std::to_string(at.y()) + ' ' + std::to_string(w->width()) + ' ' +
                                    std::to_string(w->height()));
    };
    // Toolbar actions with a name are logged through their button, under the action's name.
    for (QToolBar* bar : toolBars_)
        for (QAction* action : bar->actions())
            if (!action->objectName().isEmpty())
                witness(bar->widgetForAction(action), action->objectName());
    for (QWidget* box :
         std::initializer_list<QWidget*>{pageBox_, insertTypeBox_, formatBox_, faceBox_, sizeBox_, kindEdit_,
                                         locationEdits_[0], locationEdits_[1], locationEdits_[2], locationEdits_[3]})
        witness(box, box->objectName());
    // The viewport is logged under the canvas's name.
    witness(scrollBox_->viewport(), QStringLiteral("PaintBox1"));
    sorvi::io::WriteTestWitness("caption " + sorvi::sjis::ToDisplayUtf8(caption_));
}

void TQzLayoutMainForm::StorePlacement()
{
    // Saved under kFormName, the key the constructor loads.
    sorvi::startup::SaveWindowPlacement(sorvi::designer::kFormName, WindowPlacementOf(*this));
}

void TQzLayoutMainForm::closeEvent(QCloseEvent* event)
{
    // closing_ lets a later close pass straight through once the first has been allowed and has
    // saved.
    if (closing_) {
        event->accept();
        return;
    }
    // A refusal keeps the window open, and Sync shows whatever the query changed.
    if (!controller_->FormCloseQuery()) {
        event->ignore();
        Sync();
        return;
    }
    // Saved in the order ToolBar1 to ToolBar4, under the keys the constructor loads.
    for (int i = 0; i < 4; ++i)
        sorvi::startup::SaveToolBarPlacement("ToolBar" + std::to_string(i + 1),
                                             ToolBarPlacementOf(*toolBars_[static_cast<std::size_t>(i)]));
    StorePlacement();
    // The colour dialog's custom colours; a file that cannot be written is
    // skipped.
    sorvi::designer::SaveDialogCustomColours(sorvi::designer::CustomColourPath());
    closing_ = true;
    event->accept();
}

void TQzLayoutMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted here; non-local ones are filtered out at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TQzLayoutMainForm::dropEvent(QDropEvent* event)
{
    // Only local files whose paths convert are kept. The drop is accepted even when none remain,
    // and the controller then gets an empty list.
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            if (auto path = sorvi::platform::qt::PathFromQString(url.toLocalFile()))
                files.push_back(*path);
    event->acceptProposedAction();
    controller_->DropFiles(files);
    Sync();
}
